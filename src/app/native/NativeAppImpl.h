#pragma once
// The inside of NativeApp, shared by its source files (window and loop, benchmark, layout).

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/native/DesktopNotifications.h"
#include "app/native/EarlyContext.h"
#include "app/native/InGameVideo.h"
#include "app/native/NativeApp.h"
#include "app/native/NativeDevice.h"
#include "app/native/NativeSaveFiles.h"
#include "app/shell/Shell.h"
#include "audio/AudioOutput.h"
#include "platform/Headless.h"
#include "platform/PrefStore.h"
#include "platform/PrefsFileLock.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/TextMeasure.h"
#include "render/Renderer.h"

namespace vantorum {

struct NativeApp::Impl : FrameSink {
    NativeOptions options;
    Clock::time_point started;

    GLFWwindow* window = nullptr;
    int fbWidth = 0, fbHeight = 0;
    int winWidth = 0, winHeight = 0;

    SystemClock clock;
    std::unique_ptr<PrefStore> prefs;
    PrefsFileLock lock;
    Random random;
    std::unique_ptr<InGameVideo> video;
    std::unique_ptr<DesktopNotifications> notifications;
    std::unique_ptr<NativeDevice> device;
    std::unique_ptr<NativeSaveFiles> saveFiles;
    Platform platform;
    std::unique_ptr<Shell> shell;  // the runtime, input and the step
    Renderer renderer;
    // Map labels are sized by the font the renderer draws them with.
    FunctionTextMeasure textMeasure{[this](std::string_view t, float px, bool bold) {
        return renderer.textWidth(t, px, bold);
    }};
    AudioOutput audio;

    // The runtime lives in the shell (a restart replaces it); this reaches the current one.
    struct RuntimeAccess {
        const Impl* app;
        Runtime* operator->() const { return &app->shell->runtime(); }
    } runtime{this};

    bool iconified = false;
    bool audioTried = false;  // opened once its sounds are made, after the first frame

    float seconds = 0.0f;  // time since the loop began, for the renderer
    bool screenshotDone = false;
    int layoutCountdown = 0;

    explicit Impl(NativeOptions o, Clock::time_point s);
    ~Impl() {
        (void)early.ready();  // it may wait for the fonts itself
        waitForFonts();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // NativeApp.cpp
    int run();
    bool openWindow(bool visible, int width, int height, bool scaleToMonitor = true);
    /// Reads the fonts and starts the renderer's preparation on a thread of its own, so
    /// that neither waits for the other or for the window; initRenderer() waits for it.
    void prepareRenderer();
    void waitForFonts();
    std::thread fontReading;
    bool fontsFound = false;
    bool initRenderer();
    /// The game's window: with the context made while glfw started (EarlyContext) and the
    /// renderer ready in it, or else as openWindow() and initRenderer() make them.
    /// `meanwhile` runs once the window is asked for, before the renderer is waited for
    /// (more than once where the window is made again).
    bool openGameWindow(const std::function<void()>& meanwhile);
    void swapBuffers();
    EarlyContext early;
    bool earlyStarted = false;
    bool earlyRenderer = false;           // the renderer was made in `early`
    std::atomic<bool> windowMade{false};  // ends the warm-up in `early`
    /// The game's icon on the window (painted after the first frame: it is not needed for it).
    void setWindowIcon();
    enum class Prefs { Memory, Disk, ReadOnlyDisk };
    /// ReadOnlyDisk: the saved game is read but never written (no lock could be taken).
    void setUpServices(Prefs kind);
    /// Imports `--import FILE` into the store before the first scene; a refusal is one line
    /// on stderr and a sentence on screen when the game scene starts.
    void importAtStart();
    void installCallbacks();
    // FrameSink: the shell's step ends in these.
    void sound(Scene& scene) override;
    void suspend(bool suspended) override;
    void draw(const Scene* scene, const Platform& platform, float time) override;
    void updateFramebufferSize();
    bool writeScreenshot(const std::string& path);
    void shutdown();

    // NativeBench.cpp
    int bench();

    // NativeLayout.cpp
    void writeLayout();
};

}  // namespace vantorum
