#pragma once
// The game in a browser page: a WebGL 2 context on the page's canvas, the main loop on the
// browser's animation frames, taps from touches and the mouse, the back key from Escape
// and the browser's back gesture, and the web's services behind the game's interfaces.
//
// Animation frames that come sooner than the game's frame rate allows are skipped.
// Frame: canvas size -> the back gestures -> Shell::step (app/shell/Shell.h: input, the
// film, frame, GUI pass, sounds, Renderer::draw and the film's overlay).
// A hidden page runs no frames; hiding pauses the game (which saves) and saves the store
// again; showing resumes it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/Shell.h"
#include "app/web/WebDevice.h"
#include "app/web/WebNotifications.h"
#include "app/web/WebPrefStore.h"
#include "app/web/WebSaveFiles.h"
#include "app/web/WebState.h"
#include "audio/AudioOutput.h"
#include "platform/FramePacer.h"
#include "platform/Headless.h"
#include "platform/Random.h"
#include "platform/TextMeasure.h"
#include "render/Renderer.h"

namespace vantorum {

class WebVideo;

class WebApp : private FrameSink {
  public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    /// Makes the context and begins the renderer, whose shaders then compile while the
    /// saved game is still being read: nothing here reads it. False (the page says why)
    /// when the browser cannot run the game.
    bool begin();
    /// After begin() and once the saved game is read: the services and the first scene.
    /// False (the page says why) when the scene does not exist.
    bool start(const std::string& startScene);
    /// One animation frame.
    void frame();
    /// The state hook's JSON text.
    std::string stateJson();
    /// Where a finger would tap, for browser tests (CSS pixels of the page): the centre of
    /// every shown button by handler name ("GuiScript.Click_Build_Station"), and the screen
    /// point of every star system ("1") and planet slot ("1-2") in front of the camera.
    std::string locateJson();

    /// Input and page events, from the browser's callbacks (CSS pixels of the canvas).
    void pointerDown(double cssX, double cssY);
    void pointerUp(double cssX, double cssY);
    void pointerCancel();
    void backKey() { shell_->backKey(); }
    void pageVisible(bool visible);
    void pageClosing();
    /// Another tab takes the game over: save the newest progress, then stop for good
    /// (no frames, no writes). The page shows that the game is open elsewhere.
    void yieldGame();
    /// Phones take the GL context away from pages now and then; the game goes on without
    /// drawing and the renderer starts afresh when the context comes back.
    void contextLost() { contextLost_ = true; }
    void contextRestored() {
        rendererStale_ = true;
        contextLost_ = false;
    }

  private:
    bool updateCanvasSize();
    void setPaused(bool paused);
    Vec2 toFramebuffer(double cssX, double cssY) const;
    // FrameSink: the shell's step ends in these.
    void sound(Scene& scene) override;
    void suspend(bool suspended) override;
    void draw(const Scene* scene, const Platform& platform, float seconds) override;

    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int fbWidth_ = 0, fbHeight_ = 0;
    double cssWidth_ = 1.0, cssHeight_ = 1.0;

    SystemClock clock_;
    WebPrefStore prefs_;
    Random random_;
    std::unique_ptr<WebVideo> video_;
    WebNotifications notifications_;
    WebDevice device_;
    WebSaveFiles saveFiles_;
    Platform platform_;
    std::unique_ptr<Shell> shell_;  // the runtime, input and the step
    Renderer renderer_;
    // Map labels are sized by the font the renderer draws them with.
    FunctionTextMeasure textMeasure_{[this](std::string_view t, float px, bool bold) {
        return renderer_.textWidth(t, px, bold);
    }};
    AudioOutput audio_;
    WebStateRecord record_;

    bool hidden_ = false;  // the page is not shown: no frames run
    bool stopped_ = false;
    bool firstFrameDrawn_ = false;
    bool audioOpened_ = false;
    bool contextLost_ = false;
    bool rendererStale_ = false;
    double lastMs_ = 0.0;
    FramePacer pacer_;  // at most the game's frame rate (ui/FrameRate.h) on any screen
    double startMs_ = 0.0;
};

}  // namespace vantorum
