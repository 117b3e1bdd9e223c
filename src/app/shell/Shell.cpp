/*
 * Runs the game step by step: taps and the back key are stored as they arrive, then step() offers
 * them to the overlay before the runtime. Pausing reaches the runtime and sink at once. A restart
 * replaces the runtime on the same Platform, so Runtime and Scene pointers from before it must not
 * be kept.
 */
#include "app/shell/Shell.h"

#include "scenes/Scenes.h"

namespace vantorum {

Shell::Shell(Platform& platform, const Services& s, VideoOverlay* overlay, FrameSink* sink)
    : Shell(platform, overlay, sink) {
    // The delegated constructor has already made the runtime, so services are in place only from
    // here on, before start() loads a scene.
    platform.clock = s.clock;
    platform.prefs = s.prefs;
    platform.random = s.random;
    platform.video = s.video;
    platform.notifications = s.notifications;
    platform.device = s.device;
    platform.saveFiles = s.saveFiles;
    platform.textMeasure = s.textMeasure;
}

Shell::Shell(Platform& platform, VideoOverlay* overlay, FrameSink* sink)
    : platform_(&platform), overlay_(overlay), sink_(sink) {
    makeRuntime();
}

void Shell::makeRuntime() {
    runtime_ = std::make_unique<Runtime>(*platform_);
    registerScenes(*runtime_);
}

Shell::~Shell() = default;

bool Shell::start(const std::string& scene) {
    return runtime_->loadScene(scene);
}

void Shell::restart(const std::string& scene) {
    // The game state lives in the scene: the new one starts from fresh values and the
    // saved game, as a new start of the application does.
    runtime_.reset();
    // The Platform outlives the runtime, so an old scene request would otherwise carry over.
    platform_->requestedScene.clear();
    if (onRestart) onRestart();
    makeRuntime();
    (void)runtime_->loadScene(scene);
}

void Shell::restartIfAsked() {
    if (!platform_->restartRequested) return;
    // Cleared first, so a request raised while the new scene loads is kept for the next check.
    platform_->restartRequested = false;
    restart(kGameSceneName);
    loadedScenes_.push_back(kGameSceneName);
}

void Shell::pointerDown(Vec2 at) {
    const bool covered = overlay_ != nullptr && overlay_->showing();
    pointer_.down(at, scene(), platform_->screenWidth, platform_->screenHeight, covered);
}

void Shell::pointerUp(Vec2 at) {
    if (auto t = pointer_.up(at, scene(), platform_->screenHeight)) taps_.push_back(*t);
}

void Shell::pointerCancel() {
    pointer_.cancel(scene());
}

void Shell::tap(Vec2 at) {
    if (overlay_ != nullptr && overlay_->tap(at, fbWidth(), fbHeight())) return;
    if (runtime_) runtime_->tap(at);
}

void Shell::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    runtime_->pause(paused);  // pausing saves the game
    if (sink_ != nullptr) sink_->suspend(paused);
}

void Shell::step(float dt, float seconds) {
    restartIfAsked();  // a file picker answers between steps
    for (const Vec2& t : taps_) tap(t);
    taps_.clear();
    // A flag, not a count: two presses before one step go back once.
    if (backPending_) {
        backPending_ = false;
        if (overlay_ == nullptr || !overlay_->back()) runtime_->back();
    }
    if (overlay_ != nullptr) {
        overlay_->update(dt);
        // Comes before the frame, which then already sees what the callbacks changed.
        overlay_->deliverResults();
    }

    const Scene* before = runtime_->scene();
    const std::string requested = platform_->requestedScene;
    runtime_->frame(dt);
    runtime_->gui();
    ++steps_;
    // A name set before the frame and empty after it counts as a load; otherwise a changed scene
    // pointer does, under the scene's own name.
    if (!requested.empty() && platform_->requestedScene.empty())
        loadedScenes_.push_back(requested);
    else if (runtime_->scene() != before && runtime_->scene() != nullptr)
        loadedScenes_.push_back(runtime_->scene()->name());
    // Done before the sink is called, so sound and picture come from the restarted scene.
    restartIfAsked();

    if (sink_ == nullptr) return;
    if (runtime_->scene() != nullptr) sink_->sound(*runtime_->scene());
    sink_->draw(runtime_->scene(), *platform_, seconds);
}

}  // namespace vantorum
