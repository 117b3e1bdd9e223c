/*
 * Flies the mothership toward its target, keeps its state in the preferences and prices its
 * upgrades. start() restores position and target, and update() carries the flight on from there
 * and sets the flag that IsMoving() reports. The formulas depend on nothing but the level passed
 * in, so CanUpgradeMothership() can price levels not yet owned.
 */
#include "world/MothershipScript.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "core/LevelMath.h"
#include "core/SavedNumber.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/GuiScript.h"
#include "world/ScreenMarker.h"

namespace vantorum {

void MothershipScript::start() {
    // Must come before load(), which uses this target as the fallback for the saved one.
    target = gameObject()->position();
    load();
}

void MothershipScript::update(float dt) {
    GameObject* self = gameObject();
    const Vec3 d = target - self->position();
    if (length(d) > 0.02f) {
        const Vec3 dir = normalized(d);
        self->lookAt(target, kWorldUp);
        // The last step stops on the target. An overshooting step could leave the ship
        // swinging across it for ever (a step just over twice the parking distance, as at
        // 30 frames a second with faster engines) and it would never park.
        const float step = dt * 1.0f * GalaxyState::of(*this).GetSpeedMultiplier();
        // With 0.03 left and a step of 0.05 the ship moves 0.03 and lands; moving turns false only
        // on the next frame.
        self->setLocalPosition(self->localPosition() + dir * std::min(step, length(d)));
        moving = true;
    } else {
        moving = false;
    }
}

void MothershipScript::onGUI() {
    if (GalaxyState::of(*this).HasDialog) return;
    // Whole-number division: a height of 1080 gives 13, not 13.5.
    const float a = static_cast<float>(static_cast<int>(platform().screenHeight) / 80);
    drawScreenMarker(scene(), platform(), gameObject()->position(), tex_Marker, a);
}

void MothershipScript::onTap() {
    logLine("mothership tapped");
}

void MothershipScript::load() {
    const PrefStore& prefs = *platform().prefs;
    transportLevel1 = readSavedInt(prefs, "MS-transportLevel1", 1);
    transportLevel2 = readSavedInt(prefs, "MS-transportLevel2", 0);
    transportLevel3 = readSavedInt(prefs, "MS-transportLevel3", 0);
    gunsLevel = readSavedInt(prefs, "MS-gunsLevel", 1);
    const Vec3 p = gameObject()->position();
    gameObject()->setPosition(Vec3{readSavedFloat(prefs, "MS-x", p.x),
                                   readSavedFloat(prefs, "MS-y", p.y),
                                   readSavedFloat(prefs, "MS-z", p.z)});
    target = Vec3{readSavedFloat(prefs, "MS-target-x", target.x),
                  readSavedFloat(prefs, "MS-target-y", target.y),
                  readSavedFloat(prefs, "MS-target-z", target.z)};
}

void MothershipScript::Save() {
    PrefStore& prefs = *platform().prefs;
    prefs.setInt("MS-transportLevel1", transportLevel1);
    prefs.setInt("MS-transportLevel2", transportLevel2);
    prefs.setInt("MS-transportLevel3", transportLevel3);
    prefs.setInt("MS-gunsLevel", gunsLevel);
    const Vec3 p = gameObject()->position();
    prefs.setFloat("MS-x", p.x);
    prefs.setFloat("MS-y", p.y);
    prefs.setFloat("MS-z", p.z);
    prefs.setFloat("MS-target-x", target.x);
    prefs.setFloat("MS-target-y", target.y);
    prefs.setFloat("MS-target-z", target.z);
}

// One affordable upgrade is enough. With ship levels 1, 0, 0 and guns at 1 the next prices are
// 784, 1500, 1500 and 1000, so 784 points already give true.
bool MothershipScript::CanUpgradeMothership(double p) const {
    if (calcTransportPrice(nextLevel(transportLevel1)) <= p) return true;
    if (calcTransportPrice(nextLevel(transportLevel2)) <= p) return true;
    if (calcTransportPrice(nextLevel(transportLevel3)) <= p) return true;
    return p >= static_cast<double>(calcGunPrice(nextLevel(gunsLevel)));
}

double MothershipScript::calcCargo(std::int64_t level) {
    // Without this test level 0 would carry 4^0 * 45 = 45. Level 1 carries 180, level 2 carries
    // 720.
    if (level <= 0) return 0.0;
    return std::pow(4.0, static_cast<double>(level)) * 45.0;
}

double MothershipScript::calcTransportPrice(std::int64_t level) {
    // The formula would give 196 here. Level 2 follows it with 784, level 3 with 3136.
    if (level == 1) return 1500.0;
    return (std::pow(4.0, static_cast<double>(level) - 1.0) * 2.0) * 98.0;
}

int MothershipScript::calcGunPrice(std::int64_t level) {
    // Converting a float outside the int range is undefined, so the bounds are tested before the
    // cast. Level 1 costs 100; level 9 would cost 10^10 and is held at INT_MAX.
    const float p = std::pow(10.0f, static_cast<float>(level + 1));
    // Too large for an int: the price is held at the int maximum.
    if (std::isnan(p) || p >= 2147483648.0f) return INT_MAX;
    if (p <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(p);
}

int MothershipScript::calcGunChangce(std::int64_t level) {
    // The division drops the fraction: level 1 gives 20, level 2 gives 80 / 9 = 8 and so 28, level
    // 10 gives 100.
    const std::int64_t n = level * 80 - 80;
    return clampToInt(n / 9 + 20);
}

}  // namespace vantorum
