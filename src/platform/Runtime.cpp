/*
 * Runs one scene at a time: loadScene() replaces it, frame() advances it, and tap(), gui() and
 * pause() deliver events to it. Behaviours are listed first and each is tested with live() just
 * before its callback, since an earlier callback may have switched it off. Objects due for removal
 * are skipped during a frame and flushed near its end, after inside_ has dropped its pointers to
 * them. The view helpers give worldToScreen() and pick() the same camera, so a tap and a projected
 * point agree.
 */
#include "platform/Runtime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/Behaviour.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/TapArea.h"

namespace vantorum {

namespace {
// Float sums of frame times fall a hair short of whole steps (six frames of 1/60 s are
// 0.099999994); without this slack they would lose a step now and then.
constexpr float kStepSlack = 1e-5f;

bool live(const Behaviour* b) {
    const GameObject* o = b->gameObject();
    return b->enabled && b->started() && !o->pendingDestroy() && o->activeInHierarchy();
}

bool present(const GameObject* o) {
    return !o->pendingDestroy() && o->activeInHierarchy();
}

// The behaviours are listed first, since a callback may add components. An object has a
// few: they are listed on the stack.
template <class F>
void eachBehaviourOn(GameObject& o, F&& f) {
    // The ninth behaviour and later ones go to the heap list: index 8 is far[0]. Both loops must
    // use the same split.
    constexpr std::size_t kOnStack = 8;
    std::array<Behaviour*, kOnStack> near{};
    std::vector<Behaviour*> far;
    std::size_t n = 0;
    for (auto& c : o.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (n < kOnStack)
                near[n] = b;
            else
                far.push_back(b);
            ++n;
        }
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = i < kOnStack ? near[i] : far[i - kOnStack];
        if (live(b)) f(*b);
    }
}
}  // namespace

Runtime::Runtime(Platform& platform) : platform_(&platform) {}

Runtime::~Runtime() {
    // The platform may already point at another runtime's scene, which must stay.
    if (platform_->scene == scene_.get()) platform_->scene = nullptr;
}

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Runtime::loadScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        logLine("runtime: no scene named " + name);
        return false;
    }
    // These pairs are raw pointers into the old scene, so they go before it is freed.
    inside_.clear();
    platform_->scene = nullptr;
    scene_.reset();
    accumulator_ = 0.0f;
    platform_->timeSinceLevelLoad = 0.0f;
    scene_ = std::make_unique<Scene>(name, *platform_);
    scene_->setRun(&run_);
    // Set before the builder runs, so that code it calls through the platform finds the new scene.
    platform_->scene = scene_.get();
    it->second(*scene_);
    scene_->runCreation();
    return true;
}

void Runtime::frame(float dt) {
    if (!scene_) {
        ++frames_;
        return;
    }
    Platform& p = *platform_;
    p.timeSinceLevelLoad += dt;
    p.backKeyDown = backPending_;
    backPending_ = false;

    if (scene_->hasPendingCreation()) {
        // A copy: creation steps may add roots. Its room is kept for the next time.
        pendingRoots_.assign(scene_->roots().begin(), scene_->roots().end());
        for (auto* r : pendingRoots_) scene_->runPendingCreation(r);
    }

    accumulator_ += dt;
    int steps = 0;
    // The slack lets a sum just short of a step count as a whole one, which can leave the
    // accumulator slightly below zero; the clamp after the loop removes that.
    while (accumulator_ + kStepSlack >= kFixedStep && steps < kMaxFixedStepsPerFrame) {
        accumulator_ -= kFixedStep;
        ++steps;
        p.deltaTime = kFixedStep;
        fixedStep();
    }
    if (accumulator_ < 0.0f) accumulator_ = 0.0f;
    // Reached when the step limit ended the loop. Whole steps are dropped but the fraction stays:
    // after a frame of 1.21 s, 50 steps use 1.0 s and about 0.01 s of the remaining 0.21 s is
    // kept.
    if (accumulator_ + kStepSlack >= kFixedStep) accumulator_ = std::fmod(accumulator_, kFixedStep);

    p.deltaTime = dt;
    scene_->findAll(behaviours_);
    for (auto* b : behaviours_)
        if (!b->noUpdate() && live(b)) b->update(dt);

    scene_->findAll(effects_);
    for (auto* e : effects_) {
        // Only pending removal is tested here, not whether the object is active.
        if (e->gameObject()->pendingDestroy()) continue;
        e->step(dt, e->gameObject()->position(), [this]() { return effectsRandom_.unit(); });
    }

    // Forget overlaps of objects about to be freed before their addresses go stale.
    std::erase_if(inside_, [](const auto& pair) {
        return pair.first->pendingDestroy() || pair.second->pendingDestroy();
    });
    scene_->flushDestroyed();

    p.backKeyDown = false;
    ++frames_;
    if (!p.requestedScene.empty()) {
        std::string next = std::move(p.requestedScene);
        // Cleared before loading, so a request made while the new scene is being built is kept for
        // the next frame. An unknown name is logged once and the current scene plays on.
        p.requestedScene.clear();
        loadScene(next);
    }
}

void Runtime::fixedStep() {
    scene_->findAll(behaviours_);
    for (auto* b : behaviours_)
        if (!b->noFixedUpdate() && live(b)) b->fixedUpdate(kFixedStep);
    reportTriggers();
}

void Runtime::reportTriggers() {
    // A body hidden during a step and shown again inside the volume therefore counts as entering
    // anew.
    std::erase_if(inside_,
                  [](const auto& pair) { return !present(pair.first) || !present(pair.second); });
    scene_->findAll(volumes_);
    scene_->findAll(bodies_);
    for (auto* v : volumes_) {
        GameObject* vo = v->gameObject();
        // A callback of an earlier volume in this step may have hidden or removed this one.
        if (!present(vo)) continue;
        Vec3 centre = vo->position();
        float radius = v->radius * vo->worldScale();
        std::vector<GameObject*>& left = left_;
        std::vector<GameObject*>& entered = entered_;
        left.clear();
        entered.clear();
        for (auto* b : bodies_) {
            GameObject* bo = b->gameObject();
            if (bo == vo || !present(bo)) continue;
            // The body counts as a point: only the volume has a radius, and a centre exactly on
            // the surface is inside.
            bool inside = distance(centre, bo->position()) <= radius;
            std::pair<const GameObject*, const GameObject*> key{vo, bo};
            auto at = std::find(inside_.begin(), inside_.end(), key);
            bool was = at != inside_.end();
            if (inside && !was) {
                inside_.push_back(key);
                entered.push_back(bo);
            } else if (!inside && was) {
                inside_.erase(at);
                left.push_back(bo);
            }
        }
        // Callbacks wait until every body has been tested, because they may move or remove
        // objects; inside_ is already up to date when they run.
        for (auto* bo : left) eachBehaviourOn(*vo, [&](Behaviour& b) { b.onTriggerExit(*bo); });
        for (auto* bo : entered) eachBehaviourOn(*vo, [&](Behaviour& b) { b.onTriggerEnter(*bo); });
    }
}

void Runtime::gui() {
    platform_->guiDraws.clear();
    if (!scene_) return;
    scene_->findAll(behaviours_);
    for (auto* b : behaviours_)
        if (!b->noGUI() && live(b)) b->onGUI();
}

void Runtime::tap(Vec2 screenPoint) {
    platform_->pointer = screenPoint;
    if (!scene_) return;
    GameObject* picked = pick(screenPoint);
    GameObject* widget = widgets::topInteractiveAt(*scene_, screenPoint, platform_->screenWidth,
                                                   platform_->screenHeight);
    if (picked) eachBehaviourOn(*picked, [](Behaviour& b) { b.onTap(); });
    // onTap() may have hidden or removed the widget found before it ran.
    if (widget && present(widget)) {
        if (auto* button = widget->get<Button>()) {
            if (button->onClick.call) button->onClick.call();
        } else if (auto* toggle = widget->get<Toggle>()) {
            // Flipped before the callback, which therefore reads the new state.
            toggle->isOn = !toggle->isOn;
            if (toggle->onChanged.call) toggle->onChanged.call();
        }
    }
}

void Runtime::pause(bool paused) {
    if (!scene_) return;
    for (auto* b : scene_->findAll<Behaviour>())
        if (live(b)) b->onApplicationPause(paused);
}

Vec3 Runtime::worldToScreen(Vec3 world) const {
    if (!scene_) return Vec3{0.0f};
    GameObject* camObj = view::mainCamera(*scene_);
    if (!camObj) return Vec3{0.0f};
    const float w = platform_->screenWidth, h = platform_->screenHeight;
    glm::vec4 eye = view::viewMatrix(*camObj) * glm::vec4(world, 1.0f);
    glm::vec4 clip = view::projection(*camObj->get<Camera>(), w, h) * eye;
    // The camera looks along negative z in eye space, so points in front get a positive depth.
    float depth = -eye.z;
    // A point in the camera's own plane has no projection; the screen's middle stands in and
    // avoids a division by zero.
    if (std::fabs(clip.w) < 1e-12f) return Vec3{w * 0.5f, h * 0.5f, depth};
    float nx = clip.x / clip.w, ny = clip.y / clip.w;
    // Maps -1..1 to the screen: nx = 0.5 on a width of 800 gives 600. Behind the camera w is
    // negative and x and y come out mirrored, so callers must check the sign of z.
    return Vec3{(nx * 0.5f + 0.5f) * w, (ny * 0.5f + 0.5f) * h, depth};
}

GameObject* Runtime::pick(Vec2 screenPoint) const {
    if (!scene_) return nullptr;
    GameObject* camObj = view::mainCamera(*scene_);
    if (!camObj) return nullptr;
    const Camera& cam = *camObj->get<Camera>();
    const float w = platform_->screenWidth, h = platform_->screenHeight;
    if (w <= 0.0f || h <= 0.0f) return nullptr;
    // The lens undone first: the ray runs through the point as the projection saw it.
    const float zoom = cam.lensZoom > 0.0f ? cam.lensZoom : 1.0f;
    // The inverse of the lens in view::projection(), which scales first and shifts after. With w =
    // 800, x = 600, shift 0.1 and zoom 2 this gives (1.5 - 1 - 0.1) / 2 = 0.2.
    float nx = (2.0f * screenPoint.x / w - 1.0f - cam.lensShift.x) / zoom;
    float ny = (1.0f - 2.0f * screenPoint.y / h - cam.lensShift.y) / zoom;
    float tanHalf = std::tan(glm::radians(view::verticalFov(cam, w / h)) * 0.5f);
    Vec3 dirCam{nx * tanHalf * (w / h), ny * tanHalf, -1.0f};
    // The unit length matters: the sphere test below leaves out the quadratic's leading factor.
    Vec3 dir = normalized(camObj->rotation() * dirCam);
    Vec3 origin = camObj->position();

    // Centres closer than this on the screen count as one point (a planet's model inside
    // its slot's sphere): then the surface nearer the camera takes the tap.
    constexpr float kSameCentrePx = 0.5f;
    constexpr float kFar = 1e30f;
    GameObject* best = nullptr;
    float bestOff = 0.0f, bestFront = 0.0f;
    for (auto* t : scene_->findAll<Tappable>()) {
        GameObject* o = t->gameObject();
        if (o->pendingDestroy()) continue;
        // Met by the ray through the point: the object's own outline.
        float r = t->radius * o->worldScale();
        // Solves t*t + 2*b*t + c = 0 for the distance along the ray. A sphere of radius 2 centred
        // 10 ahead gives b = -10, c = 96, disc = 4 and a front of 8. When both roots are negative
        // the sphere lies behind and front stays kFar, meaning no hit.
        Vec3 oc = origin - o->position();
        float b = glm::dot(oc, dir);
        float c = glm::dot(oc, oc) - r * r;
        float disc = b * b - c;
        float front = kFar;
        if (disc >= 0.0f) {
            float s = std::sqrt(disc);
            float hit = -b - s;
            if (hit < 0.0f) hit = -b + s;  // the camera is inside the sphere
            if (hit >= 0.0f) front = hit;
        }
        // Or within the tap area around its screen point, however small it looks.
        TapArea area;
        const bool projected = tapAreaOf(*t, *camObj, *platform_, area);
        // An object the ray meets but that has no screen point ranks behind those that have one.
        const float off = projected ? glm::distance(screenPoint, area.centre) : kFar;
        if (front == kFar && !(projected && off <= area.radius)) continue;
        // The ray missed, so the front surface is estimated from the centre's depth for the
        // comparison below.
        if (front == kFar) front = std::max(0.0f, area.depth - r);
        // Where areas overlap, the centre nearer the point wins.
        const bool sameCentre = std::fabs(off - bestOff) <= kSameCentrePx;
        if (!best || (!sameCentre && off < bestOff) || (sameCentre && front < bestFront)) {
            best = o;
            bestOff = off;
            bestFront = front;
        }
    }
    return best;
}

namespace view {

GameObject* mainCamera(const Scene& scene) {
    // The filter matters: callers dereference the Camera without a test of their own.
    return scene.findWithTag("MainCamera", [](GameObject* o) { return o->get<Camera>(); });
}

float verticalFov(const Camera& cam, float aspect) {
    // Written as a negation so that a NaN aspect also returns the camera's own angle.
    if (!(aspect > 1.0f)) return cam.fovYDegrees;
    constexpr float kWidest = 16.0f / 9.0f;
    // Grows linearly from 1 at a square screen to 1.2 at 16:9. A 60 degree camera then gets 2 *
    // atan(0.577 * 1.2), about 69.4 degrees.
    const float grow = 1.0f + 0.2f * std::min(1.0f, (aspect - 1.0f) / (kWidest - 1.0f));
    return glm::degrees(2.0f * std::atan(std::tan(glm::radians(cam.fovYDegrees) * 0.5f) * grow));
}

glm::mat4 projection(const Camera& cam, float screenW, float screenH) {
    float aspect = screenH > 0.0f ? screenW / screenH : 1.0f;
    glm::mat4 lens(1.0f);
    lens[0][0] = lens[1][1] = cam.lensZoom;
    // The fourth column is multiplied by clip w, so after the division the shift is a constant
    // offset at every depth; 0.5 is a quarter of the screen's width.
    lens[3][0] = cam.lensShift.x;
    lens[3][1] = cam.lensShift.y;
    return lens * glm::perspective(glm::radians(verticalFov(cam, aspect)), aspect, cam.nearPlane,
                                   cam.farPlane);
}

glm::mat4 viewMatrix(const GameObject& cameraObject) {
    // The conjugate inverts a rotation only for a unit quaternion. The translation is applied to
    // points first, then the rotation; the object's scale is not used.
    glm::mat4 rot = glm::mat4_cast(glm::conjugate(cameraObject.rotation()));
    return glm::translate(rot, -cameraObject.position());
}

}  // namespace view
}  // namespace vantorum
