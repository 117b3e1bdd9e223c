#pragma once
// The one front-end core: the runtime with the game's scenes, the services wired into the
// Platform, pointer and tap handling, the film over the game and one step. The native game,
// the web game and the sim only turn their events into these calls and run their loop.
//
// Step: a restart the game asked for between steps -> taps and the back key (a film that
// shows takes them first) -> the film advances and hands over its results ->
// Runtime::frame(dt) -> Runtime::gui() -> a newly loaded scene is recorded -> a restart
// asked for during the frame -> sounds -> draw.
//
// Points are framebuffer pixels from the top left, the grid the game lays out on.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/FrameSink.h"
#include "app/shell/PointerInput.h"
#include "app/shell/VideoOverlay.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

namespace vantorum {

class Shell {
  public:
    /// The services a front end hands the game; the shell puts them into the Platform.
    struct Services {
        const Clock* clock = nullptr;
        PrefStore* prefs = nullptr;
        Random* random = nullptr;
        RewardedVideo* video = nullptr;
        Notifications* notifications = nullptr;
        Device* device = nullptr;
        SaveFiles* saveFiles = nullptr;
        const TextMeasure* textMeasure = nullptr;
    };

    /// Makes the runtime with the game's scenes; no scene is loaded yet. `platform` outlives
    /// the shell; `overlay` (the film) and `sink` may be null.
    Shell(Platform& platform, const Services& services, VideoOverlay* overlay, FrameSink* sink);
    /// A platform whose services are in place already (the headless one).
    explicit Shell(Platform& platform, VideoOverlay* overlay = nullptr, FrameSink* sink = nullptr);
    ~Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    /// Loads the first scene; false (the runtime has said why) when there is none of that
    /// name.
    bool start(const std::string& scene);
    /// Starts again as the application does: the old scene goes without saving, with its
    /// game state, then `scene` loads on fresh values. Not recorded as a loaded scene.
    void restart(const std::string& scene);
    /// Runs during every restart, between the old runtime's end and the new one (the sim
    /// reads its store file again there).
    std::function<void()> onRestart;

    Runtime& runtime() const { return *runtime_; }
    Scene* scene() const { return runtime_->scene(); }
    Platform& platform() { return *platform_; }

    // Input, handled by the next step.
    void pointerDown(Vec2 at);
    void pointerUp(Vec2 at);
    void pointerCancel();
    void backKey() { backPending_ = true; }
    /// A tap at once (the sim's commands; pointerUp queues its taps): the film takes it
    /// first, else the runtime gets it.
    void tap(Vec2 at);

    /// The longest step a front end runs: a longer wait (a debugger, a slow start) is not
    /// played as one long frame.
    static constexpr float kMaxStepSeconds = 0.25f;

    /// One step of dt seconds (see the order above); `seconds` since the loop began.
    void step(float dt, float seconds = 0.0f);

    /// The application goes to the background (true) or comes back: the game pauses, which
    /// saves, and the sink's sound stops. Telling the same twice does nothing.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    /// Every scene loaded by name or by a restart, in order; the first scene is not counted.
    const std::vector<std::string>& loadedScenes() const { return loadedScenes_; }
    std::uint64_t steps() const { return steps_; }

    /// Carries out a restart the game asked for (after an import) into the game scene and
    /// records it; step() does this itself, a front end may also between its callbacks.
    void restartIfAsked();

  private:
    void makeRuntime();
    int fbWidth() const { return static_cast<int>(platform_->screenWidth); }
    int fbHeight() const { return static_cast<int>(platform_->screenHeight); }

    Platform* platform_;
    VideoOverlay* overlay_;
    FrameSink* sink_;
    std::unique_ptr<Runtime> runtime_;
    PointerInput pointer_;
    std::vector<Vec2> taps_;
    bool backPending_ = false;
    bool paused_ = false;
    std::uint64_t steps_ = 0;
    std::vector<std::string> loadedScenes_;
};

}  // namespace vantorum
