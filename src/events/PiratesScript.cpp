#include "events/PiratesScript.h"

#include <algorithm>
#include <cmath>

#include "camera/CamScript.h"
#include "camera/MapLabelsScript.h"
#include "core/GalaxyScript.h"
#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/GameObject.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "ui/FeedbackScript.h"
#include "ui/GuiScript.h"
#include "ui/LocalizationScript.h"
#include "world/MothershipScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {
void show(GameObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void PiratesScript::awake() {
    attackCheckTimer = static_cast<float>(platform().random->range(60, 480));
}

void PiratesScript::fixedUpdate(float dt) {
    show(guiCanvas, !runningFight);
    show(piratesCanvas, runningFight);
    show(pirateShip, runningFight);
    show(mohershipGuns, runningFight);

    if (ms)
        chanceText_.set(text_chance, ms->getGunChangce(), platform(), [&](std::string& out) {
            out += LocalizationScript::ChanceToDefeat(platform());
            out += ": ";
            out += numtext::integer(ms->getGunChangce());
            out += '%';
        });

    if (runningFight) {
        fightStep(dt);
    } else {
        if (CamScript* rig = GalaxyState::of(*this).cam) rig->releasePose(dt);
        raidClock(dt);
    }
}

CamScript::Pose PiratesScript::fightPose() const {
    // Above the middle between the two ships and out towards the side the planet's own
    // camera sees (its day side), turned so that on a tall screen the pirates stand at the
    // top and the mothership at the foot: both about as far from the camera, so both are
    // drawn at about the same size.
    constexpr float kDistance = 4.5f;  // from the middle between the ships
    constexpr float kTilt = 0.75f;     // radians from straight above towards that side
    const Vec3 m = mothership->position();
    Vec3 along = pirateShip->position() - m;
    along.y = 0.0f;
    along = length(along) > 1e-4f ? normalized(along) : Vec3{-1.0f, 0.0f, 0.0f};
    const Vec3 middle = (m + pirateShip->position()) * 0.5f;
    Vec3 side{0.0f, 0.0f, -1.0f};
    if (const StationScript* at = ms ? ms->currentStation : nullptr; at && at->camaraSlot) {
        Vec3 towards = at->camaraSlot->position() - middle;
        towards.y = 0.0f;
        towards -= along * glm::dot(towards, along);
        if (length(towards) > 1e-4f) side = normalized(towards);
    }
    CamScript::Pose pose;
    pose.position = middle + (kWorldUp * std::cos(kTilt) + side * std::sin(kTilt)) * kDistance;
    pose.rotation = lookRotation(middle - pose.position, along);
    return pose;
}

void PiratesScript::frameFight(float dt) {
    GameObject* camObj = CamScript::mainCameraObject(scene());
    Camera* cam = camObj ? camObj->get<Camera>() : nullptr;
    const Platform& p = platform();
    const float w = p.screenWidth, h = p.screenHeight;
    if (!cam || !pirateShip || !mothership || w <= 0.0f || h <= 0.0f) return;
    // Upright the ships side by side would fill only the screen's width: the camera goes
    // over to a view of its own at the fight's planet; the lens is found for where it goes
    // and glides there at the same rate.
    CamScript* rig = GalaxyState::of(*this).cam;
    const StationScript* at = ms ? ms->currentStation : nullptr;
    CamScript::Pose from{camObj->position(), camObj->rotation()};
    if (rig && w < h && at && at->camaraSlot && rig->currentPoint == at->camaraSlot) {
        from = rig->withinVolume(fightPose());
        rig->holdPose(from, dt);
    } else if (rig) {
        rig->releasePose(dt);
    }
    // Where the ships are without a lens: each a sphere of a little more than its hull.
    const glm::mat4 proj = glm::perspective(glm::radians(view::verticalFov(*cam, w / h)), w / h,
                                            cam->nearPlane, cam->farPlane);
    const glm::mat4 look =
        glm::translate(glm::mat4_cast(glm::conjugate(from.rotation)), -from.position);
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    // Upright the two are seen from above, the room round each ship its hull and guns.
    const float hull = w < h ? 0.8f : 1.3f;
    const Vec3 right = rightOf(from.rotation), up = upOf(from.rotation);
    for (const GameObject* ship : {pirateShip, mothership})
        for (const Vec3 d : {right, -right, up, -up}) {
            const glm::vec4 clip = proj * look * glm::vec4(ship->position() + d * hull, 1.0f);
            if (clip.w <= 0.0f) return;
            x0 = std::min(x0, clip.x / clip.w);
            x1 = std::max(x1, clip.x / clip.w);
            y0 = std::min(y0, clip.y / clip.w);
            y1 = std::max(y1, clip.y / clip.w);
        }
    // The room below the fight display's bar, in the same units (-1 to 1, up positive).
    float top = 1.0f;
    if (piratesCanvas)
        if (const GameObject* bar = piratesCanvas->findChild("FightBar")) {
            const Rect r = widgets::screenRect(*bar, w, h);
            top = 1.0f - 2.0f * (r.y + r.h) / h;
        }
    constexpr float kFill = 0.8f;
    const float roomH = top + 1.0f;
    float zoom =
        std::min(2.0f * kFill / std::max(x1 - x0, 1e-3f), roomH * kFill / std::max(y1 - y0, 1e-3f));
    zoom = std::clamp(zoom, 0.35f, 3.0f);
    const Vec2 shift{-zoom * (x0 + x1) * 0.5f, (top - 1.0f) * 0.5f - zoom * (y0 + y1) * 0.5f};
    // Towards it at the pace the map's framing keeps, so the view glides into the fight.
    const float follow = 1.0f - std::exp(-MapLabelsScript::LENS_RATE * std::max(0.0f, dt));
    cam->lensZoom += (zoom - cam->lensZoom) * follow;
    cam->lensShift.x += (shift.x - cam->lensShift.x) * follow;
    cam->lensShift.y += (shift.y - cam->lensShift.y) * follow;
}

void PiratesScript::fightStep(float dt) {
    if (pirateShip && mothership) {
        pirateShip->setPosition(mothership->position() - Vec3(6.0f, 0.0f, 0.0f));
        pirateShip->lookAt(mothership->position(), kWorldUp);
        mothership->lookAt(pirateShip->position(), kWorldUp);
        frameFight(dt);
    }
    if (text_red) text_red->text = numtext::integer(red) + "%";
    if (text_green) text_green->text = numtext::integer(green) + "%";

    timer -= dt;
    if (timer >= 0.0f) return;

    Random& rng = *platform().random;
    const int damage = rng.range(DAMAGE_MIN, DAMAGE_END);
    const int roll = rng.range(0, 100);
    // One side is hit per volley, so a volley never ends the fight for both.
    if (roll < chance)
        red -= damage;
    else
        green -= damage;

    if (red <= 0) {
        runningFight = false;
        if (explosionPrefab && pirateShip)
            scene().instantiate(*explosionPrefab, pirateShip->position(), kIdentity);
        GuiScript* gui = guiCanvas ? guiCanvas->get<GuiScript>() : nullptr;
        if (gui && gui->audio_success) gui->audio_success->play();
        if (FeedbackScript* f = guiCanvas ? guiCanvas->get<FeedbackScript>() : nullptr)
            f->ShowPirateOutcome(true, 0.0);
    } else if (green <= 0) {
        double& points = GalaxyState::of(*this).points;
        const double taken = points;
        points = 0.0;
        runningFight = false;
        if (FeedbackScript* f = guiCanvas ? guiCanvas->get<FeedbackScript>() : nullptr)
            f->ShowPirateOutcome(false, taken);
    }
    timer = 1.0f;
}

void PiratesScript::raidClock(float dt) {
    // Raids come only to a parked mothership.
    if (ms && ms->moving) return;
    attackCheckTimer -= dt;
    if (attackCheckTimer >= 0.0f) return;

    if (GuiScript* gui = guiCanvas ? guiCanvas->get<GuiScript>() : nullptr) gui->showRandomEvent();

    const int upper = raidIntervalEnd(GalaxyState::of(*this).conqueredPlanets);
    attackCheckTimer = static_cast<float>(platform().random->range(RAID_INTERVAL_MIN, upper));
    if (sound_alarm) sound_alarm->play();
}

void PiratesScript::Fight() {
    GuiScript* gui = guiCanvas ? guiCanvas->get<GuiScript>() : nullptr;
    if (gui) {
        gui->CloseDialogs();
        if (gui->audio_click) gui->audio_click->play();
    }
    // Parked outside every station's volume there is no slot to fly to: the camera stays
    // where it is and the fight goes on all the same.
    StationScript* at = ms ? ms->currentStation : nullptr;
    CamScript* rig = GalaxyState::of(*this).cam;
    if (at && at->camaraSlot && rig) rig->MoveTo(at->camaraSlot);

    red = FIGHT_STRENGTH;
    green = FIGHT_STRENGTH;
    chance = ms ? ms->getGunChangce() : chance;
    timer = 1.0f;
    runningFight = true;
}

}  // namespace vantorum
