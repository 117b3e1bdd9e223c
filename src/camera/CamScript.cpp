#include "camera/CamScript.h"

#include <algorithm>
#include <cmath>

#include "core/GalaxyState.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Widgets.h"
#include "world/AsteroidScript.h"
#include "world/StationScript.h"

namespace vantorum {

namespace {
// Within a planet's volume (a radius of 8.5) with room to spare.
constexpr float kFarthest = 7.5f;
}  // namespace

GameObject* CamScript::mainCameraObject(const Scene& scene) {
    if (GameObject* cam = view::mainCamera(scene)) return cam;
    return scene.findWithTag("MainCamera");
}

CamScript::CamLevel CamScript::level() const {
    if (currentStation) return CamLevel::Planet;
    if (currentSystem) return CamLevel::StarSystem;
    return CamLevel::Galaxy;
}

void CamScript::awake() {
    GalaxyState::of(*this).cam = this;
}

CamScript::~CamScript() {
    GalaxyState& g = GalaxyState::of(*this);
    if (g.cam == this) g.cam = nullptr;
}

void CamScript::MoveTo(GameObject* target) {
    lastPoint = currentPoint;
    currentPoint = target;
    counter = 0.0f;
}

void CamScript::update(float dt) {
    glide(dt);
    releaseAsteroids(dt);
}

void CamScript::glide(float dt) {
    counter = std::fmin(counter + dt, 1.0f);
    if (!lastPoint || !currentPoint) return;
    const float t = (1.0f - std::cos(counter * 3.1415927f)) * 0.5f;
    Vec3 from, to;
    Quat fromTurn, toTurn;
    restAt(*lastPoint, from, fromTurn);
    restAt(*currentPoint, to, toTurn);
    GameObject* self = gameObject();
    // Applied also at rest, so the camera follows a slot that moves.
    self->setPosition(from + (to - from) * t);
    self->setRotation(nlerp(fromTurn, toTurn, t));
}

void CamScript::restAt(const GameObject& slot, Vec3& at, Quat& turn) const {
    at = restPosition(slot);
    turn = slot.rotation();
    // A held pose stands in for its slot's rest as far as the camera has gone over to it.
    if (poseShare_ > 0.0f && &slot == poseSlot_) {
        at += (pose_.position - at) * poseShare_;
        turn = nlerp(turn, pose_.rotation, poseShare_);
    }
}

CamScript::Pose CamScript::withinVolume(Pose pose) const {
    const GameObject* planet = currentPoint ? currentPoint->parent() : nullptr;
    if (!planet || !planet->get<StationScript>()) return pose;
    const Vec3 off = pose.position - planet->position();
    const float d = length(off);
    if (d > kFarthest) pose.position = planet->position() + off * (kFarthest / d);
    return pose;
}

void CamScript::holdPose(const Pose& pose, float dt) {
    // Taken over afresh when the rig moved on to another slot meanwhile.
    if (poseSlot_ != currentPoint) poseShare_ = 0.0f;
    poseSlot_ = currentPoint;
    pose_ = withinVolume(pose);
    poseShare_ += (1.0f - poseShare_) * (1.0f - std::exp(-POSE_RATE * std::max(0.0f, dt)));
    // Met within a hair: no creeping step after step.
    if (poseShare_ > 0.999f) poseShare_ = 1.0f;
}

void CamScript::releasePose(float dt) {
    if (poseShare_ <= 0.0f) return;
    poseShare_ -= poseShare_ * (1.0f - std::exp(-POSE_RATE * std::max(0.0f, dt)));
    if (poseShare_ < 0.001f) poseShare_ = 0.0f;
}

Vec3 CamScript::restPosition(const GameObject& slot) const {
    const GameObject* planet = slot.parent();
    const Camera* cam = gameObject()->get<Camera>();
    const Platform& p = platform();
    if (!planet || !planet->get<StationScript>() || !cam || p.screenHeight <= 0.0f)
        return slot.position();
    const CanvasLayout c = Canvas::layoutFor(p.screenWidth, p.screenHeight, p.safeArea);
    if (!c.landscape || c.scale <= 0.0f) return slot.position();
    // In reference pixels of the sideways display: the planet's centre from the canvas's
    // left and bottom edges, and a world unit at the planet's distance. The bar ends 280
    // from the left, the buttons start 960 from the right: on a narrower canvas (4:3) the
    // planet keeps between them, clear of the buttons.
    constexpr float kFromLeft = 700.0f, kFromBottom = 250.0f, kUnit = 110.0f;
    constexpr float kBarEnd = 280.0f, kButtonsFromRight = 960.0f;
    const float buttons = c.referenceWidth() - kButtonsFromRight;
    const float fromLeft =
        std::min({kFromLeft, (kBarEnd + buttons) * 0.5f + 80.0f, buttons - 150.0f});
    const float unitPx = kUnit * c.scale;
    const Vec2 centre{c.area.x + fromLeft * c.scale, c.area.y + c.area.h - kFromBottom * c.scale};
    const float tanHalf =
        std::tan(glm::radians(view::verticalFov(*cam, p.screenWidth / p.screenHeight)) * 0.5f);
    const float depth = p.screenHeight * 0.5f / (tanHalf * unitPx);
    // Not too far aside on the widest screens, where the wide angle would stretch the
    // planet: it moves right there, into the room they have.
    constexpr float kFarthestAside = 0.35f;  // of the depth
    const float across =
        std::max(-kFarthestAside * depth, (centre.x - p.screenWidth * 0.5f) / unitPx);
    const float up = (p.screenHeight * 0.5f - centre.y) / unitPx;
    const Quat q = slot.rotation();
    Vec3 offset = rightOf(q) * across + upOf(q) * up + forwardOf(q) * depth;
    // Within the planet's volume, which tells the game the camera is here: nearer along the
    // same line, so the planet keeps its place on the screen and only grows.
    const float distance = length(offset);
    if (distance > kFarthest) offset *= kFarthest / distance;
    return planet->position() - offset;
}

void CamScript::releaseAsteroids(float dt) {
    if (!currentStation || !currentStation->HasStation) return;
    asteroidTimer -= dt;
    if (asteroidTimer >= 0.0f) return;
    asteroidTimer = 1.0f;

    // Draw order, which replays depend on: a, b, c, e, f here; then the copy's awake()
    // draws its spin axis x, y, z; then the speed.
    Random& rng = *platform().random;
    const int a = rng.range(-100, 100);
    const int b = rng.range(-100, 100);
    const Vec3 u = normalized(Vec3(static_cast<float>(a), static_cast<float>(b), 0.0f));
    const int c = rng.range(-100, 100);
    const int e = rng.range(-100, 100);
    const int f = rng.range(10, 100);
    const Vec3 offset =
        Vec3(static_cast<float>(c), static_cast<float>(e), static_cast<float>(f)) / 300.0f;
    const Vec3 dir = normalized(-u + offset);

    GameObject* self = gameObject();
    const Vec3 spawn = self->position() + 0.4f * u + 0.1f * self->forward();
    if (!asteroidPrefab) {
        if (!warnedNoPrefab_) logLine("CamScript: no asteroid template set; none released");
        warnedNoPrefab_ = true;
        return;
    }
    GameObject* copy = scene().instantiate(*asteroidPrefab, spawn, kIdentity);
    AsteroidScript* asteroid = copy ? copy->get<AsteroidScript>() : nullptr;
    const float speed = static_cast<float>(rng.range(5, 10)) * 0.0001f;
    if (!asteroid) {
        logLine("CamScript: asteroid template has no AsteroidScript on its root");
        return;
    }
    asteroid->direction = dir;
    asteroid->speed = speed;
}

}  // namespace vantorum
