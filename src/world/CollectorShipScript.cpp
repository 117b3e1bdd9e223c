#include "world/CollectorShipScript.h"

#include <algorithm>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/FeedbackScript.h"
#include "ui/GuiScript.h"
#include "world/MothershipScript.h"
#include "world/ScreenMarker.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {

Vec3 dockOf(const StationScript* s) {
    return s->miningStation ? s->miningStation->position() : s->gameObject()->position();
}

}  // namespace

Vec3 CollectorShipScript::homePosition() const {
    return mothership ? mothership->gameObject()->position() : gameObject()->position();
}

void CollectorShipScript::start() {
    target = homePosition();
    lasttarget = target;
    isInSpace = false;
}

int CollectorShipScript::getLevel() const {
    if (!mothership) return 0;
    switch (shipNumber) {
        case 1:
            return mothership->transportLevel1;
        case 2:
            return mothership->transportLevel2;
        case 3:
            return mothership->transportLevel3;
        default:
            return 0;
    }
}

void CollectorShipScript::SetTarget(StationScript* station) {
    if (goHome || !station) return;
    targetStation = station;
    target = dockOf(station);
}

void CollectorShipScript::SendHome() {
    goHome = true;
    target = homePosition();
    visitedStations.clear();
}

void CollectorShipScript::update(float dt) {
    GameObject* self = gameObject();
    if (textMesh && textMesh->gameObject()) textMesh->gameObject()->setPosition(self->position());

    const Vec3 home = homePosition();
    if (!isInSpace) {
        self->setPosition(home);
        lasttarget = home;
        return;
    }

    const Vec3 pos = self->position();
    const float dT = distance(pos, target);
    const float dL = distance(pos, lasttarget);
    const Vec3 dir = normalized(target - pos);
    self->lookAt(target, kWorldUp);

    // Following a flying mothership home, the ship never slows to a crawl.
    const bool chasing = goHome && mothership && mothership->moving;
    const float e = chasing ? 0.3f * dT + 0.3f : 0.3f * dT;
    const float m = std::min(e, 0.3f * dL);
    const GalaxyState& g = GalaxyState::of(*this);
    const float v = std::min(37.5f * g.GetSpeedMultiplier(), (m * SHIPSPEED) * 0.3f);
    constexpr float kMinSpeed = SHIPSPEED * 0.01f;
    const float speed =
        ((v + kMinSpeed) * g.boost) * (1.0f + 0.01f * static_cast<float>(shipNumber));
    // At a low frame rate (12 frames a second with boost, 5 without) a step could carry a
    // homebound ship across the mothership and out of the docking distance on the far side,
    // frame after frame, so its cargo never came home. Such a step stops on the target; from
    // 30 frames a second up no step lands that far beyond, so the flight there is unchanged.
    if (goHome && !chasing && dt * speed - dT >= kHomeDockDistance)
        self->setLocalPosition(self->localPosition() + dir * dT);
    else
        self->setLocalPosition(self->localPosition() + dir * dt * speed);

    // Departure delay after the first launch: ship n waits 2n seconds at the mothership.
    if (timer < 2.0f * static_cast<float>(shipNumber)) {
        timer += dt;
        self->setPosition(home);
    }
}

void CollectorShipScript::fixedUpdate(float /*dt*/) {
    if (textMesh) {
        const Culture c = platform().culture();
        if (cargo != shownCargo_ || c.decimalSeparator != shownCulture_.decimalSeparator ||
            c.groupSeparator != shownCulture_.groupSeparator) {
            if (cargo != 0.0)
                textMesh->text = "★ " + numtext::n0(cargo, c);
            else
                textMesh->text.clear();
            shownCargo_ = cargo;
            shownCulture_ = c;
        }
    }

    const Vec3 pos = gameObject()->position();
    if (!isInSpace) {
        if (getLevel() == 0) return;
        targetStation = nextStation();
        if (!targetStation) return;
        isInSpace = true;
        target = dockOf(targetStation);
        goHome = false;
    } else if (goHome) {
        const Vec3 home = homePosition();
        target = home;
        if (distance(pos, home) < kHomeDockDistance) {
            GalaxyState& g = GalaxyState::of(*this);
            g.points += cargo;
            // An empty ship (a trip that found nothing) brings nothing to show.
            if (cargo > 0.0 && g.feedback) g.feedback->PopAtWorld(home, cargo);
            cargo = 0.0;
            goHome = false;
            visitedStations.clear();
            targetStation = nextStation();
            if (targetStation) target = dockOf(targetStation);
        }
        return;
    }

    if (!targetStation) {
        // Only after an unloading that found no station; try again now.
        targetStation = nextStation();
        if (!targetStation) return;
        target = dockOf(targetStation);
    }
    if (distance(pos, dockOf(targetStation)) < 0.1f) {
        lasttarget = target;
        const double space = MothershipScript::calcCargo(getLevel()) - cargo;
        cargo += targetStation->Collect(space);
        visitedStations.push_back(targetStation->UniqueID);
        // Compared with the free space on arrival, not with the full capacity.
        if (cargo >= space) {
            SendHome();
            return;
        }
        StationScript* next = nextStation();
        if (!next) {
            SendHome();
            return;
        }
        targetStation = next;
        target = dockOf(next);
    }
}

StationScript* CollectorShipScript::nextStation() const {
    const Vec3 pos = gameObject()->position();
    StationScript* best = nullptr;
    float bestDistance = 100000.0f;
    // Walked in place: a list of the stations would be allocated at every arrival.
    scene().findWithTag("Station", [&](GameObject* o) {
        StationScript* s = o->get<StationScript>();
        if (!s || !s->HasStation) return false;
        if (std::find(visitedStations.begin(), visitedStations.end(), s->UniqueID) !=
            visitedStations.end())
            return false;
        const float d = distance(pos, o->position());
        if (d < bestDistance) {
            best = s;
            bestDistance = d;
        }
        return false;
    });
    return best;
}

void CollectorShipScript::onGUI() {
    if (!isInSpace || GalaxyState::of(*this).HasDialog) return;
    const float a = static_cast<float>(static_cast<int>(platform().screenHeight) / 160);
    drawScreenMarker(scene(), platform(), gameObject()->position(), tex_Marker, a);
}

}  // namespace vantorum
