// The station shuttles: each flies a cycle between the orbital station and the planet dock,
// loads planet cargo at the dock and unloads it at the station.

#include <cmath>

#include "core/GalaxyScript.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Services.h"
#include "world/StationScript.h"

namespace vantorum {

void StationScript::updateShip1(bool visible) {
    updateShip(shuttleSpeedFactor(1), transportLevel1, transportCounter1, transporterCargo1,
               transporer1, transporer_text1, visible);
}

void StationScript::updateShip2(bool visible) {
    updateShip(shuttleSpeedFactor(2), transportLevel2, transportCounter2, transporterCargo2,
               transporer2, transporer_text2, visible);
}

void StationScript::updateShip3(bool visible) {
    updateShip(shuttleSpeedFactor(3), transportLevel3, transportCounter3, transporterCargo3,
               transporer3, transporer_text3, visible);
}

double StationScript::loadShip(int level) {
    const double c = calcCargo(level);
    if (planetCargo >= c) {
        planetCargo -= c;
        return c;
    }
    // The fraction stays behind and is lost; no int limit applies here.
    const double amount = std::trunc(planetCargo);
    planetCargo = 0.0;
    return amount;
}

void StationScript::updateShip(float speedFactor, int level, float& counter, double& cargo,
                               GameObject* model, TextLabel3D* label, bool visible) {
    GameObject* labelObject = label ? label->gameObject() : nullptr;
    auto show = [&](bool on) {
        if (model) model->setActive(on);
        if (labelObject) labelObject->setActive(on);
    };
    if (level == 0) {
        show(false);
        return;
    }

    counter += ((frameDt_ * SHIPRATE) * frameBoost_) * speedFactor;

    if (counter > 1.0f) {
        counter = 0.0f;
        stationCargo += cargo;
        cargo = 0.0;
        if (label) label->text.clear();
    } else if (counter > 0.45f && counter < 0.55f && cargo == 0.0) {
        cargo = loadShip(level);
        if (label) {
            if (cargo != 0.0)
                label->text = "★ " + numtext::n0(cargo, platform().culture());
            else
                label->text.clear();
        }
    }

    show(visible && counter >= 0.0f);
    if (!visible || !model || !miningStation || !planetDock) return;
    // Placed only while someone can see it: the flight follows from the counter alone, and
    // the frame the station's container is shown again places it before it is drawn.
    const bool labelShown = labelObject && labelObject->activeInHierarchy();
    if (!model->activeInHierarchy() && !labelShown) return;

    constexpr float kPi = 3.1415927f;
    const float t = (1.0f - std::cos(counter * kPi * 2.0f)) * 0.5f;
    const Vec3 station = miningStation->position();
    const Vec3 dock = planetDock->position();
    const Vec3 p = lerp(station, dock, t);
    model->setPosition(p);
    if (labelObject) labelObject->setPosition(p);
    model->lookAt(counter >= 0.0f && counter < 0.5f ? dock : station, kWorldUp);
}

}  // namespace vantorum
