#include "app/web/WebApp.h"

#include <GLES3/gl3.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "app/native/InGameVideo.h"
#include "app/web/WebFonts.h"
#include "camera/StarSystemScript.h"
#include "platform/Components.h"
#include "platform/Log.h"
#include "platform/Widgets.h"
#include "ui/FrameRate.h"

// clang-format off
// The page (index.html) defines these hooks; a bare page without them still runs.
EM_JS(void, vt_page_event, (const char* name), {
    var f = window["vantorum" + UTF8ToString(name)];
    if (typeof f === "function") f();
});

// The browser's back gesture or button walks the page's history; one extra entry turns
// that into the game's back key and keeps the player on the page.
EM_JS(void, vt_install_back_gesture, (), {
    window.vantorumBackCount = 0;
    try {
        history.pushState({ vantorum: 1 }, "");
        window.addEventListener("popstate", function() {
            window.vantorumBackCount++;
            history.pushState({ vantorum: 1 }, "");
        });
    } catch (e) {}
});

EM_JS(int, vt_take_back_gestures, (), {
    var n = window.vantorumBackCount | 0;
    window.vantorumBackCount = 0;
    return n;
});

// A step of the start on the page's performance timeline (tests/web/first-frame.js reads them).
EM_JS(void, vt_mark, (const char* name), {
    if (window.performance && performance.mark) performance.mark("vantorum:" + UTF8ToString(name));
});

EM_JS(double, vt_device_pixel_ratio, (), { return window.devicePixelRatio || 1; });

// The page's safe-area insets in CSS pixels (0 top, 1 right, 2 bottom, 3 left), read from a
// hidden element padded by env(safe-area-inset-*).
EM_JS(double, vt_safe_inset, (int edge), {
    var e = document.getElementById('safe');
    if (!e) return 0;
    var s = getComputedStyle(e);
    var v = [s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft][edge];
    return parseFloat(v) || 0;
});

// Whether the insets may have moved: for half a second of frames after a resize or a turn
// of the phone (a half turn moves the notch to the other side without changing the size;
// some browsers settle env() a frame or two after the event).
EM_JS(int, vt_safe_area_moved, (), {
    if (!window.vantorumSafeWatch) {
        window.vantorumSafeWatch = true;
        var moved = function() { window.vantorumSafeFrames = 30; };
        window.addEventListener('resize', moved);
        window.addEventListener('orientationchange', moved);
        if (screen.orientation && screen.orientation.addEventListener)
            screen.orientation.addEventListener('change', moved);
        moved();
    }
    if (!(window.vantorumSafeFrames > 0)) return 0;
    window.vantorumSafeFrames--;
    return 1;
});
// clang-format on

namespace vantorum {

// The desktop's in-game film, counted for the state hook.
class WebVideo : public InGameVideo {
  public:
    using InGameVideo::InGameVideo;
    int shown = 0;
    void show(const std::string& placement, std::function<void(ShowResult)> done) override {
        ++shown;
        InGameVideo::show(placement, std::move(done));
    }
};

namespace {

constexpr std::size_t kMaxRecordedSounds = 1000;
const char* const kCanvas = "#canvas";

}  // namespace

WebApp::WebApp()
    : random_(
          static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())),
      saveFiles_(WebPrefStore::kStorageKey, [this] { return clock_.now(); }) {}

WebApp::~WebApp() {
    AudioSource::playObserver() = nullptr;
    audio_.close();
    renderer_.shutdown();
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebApp::begin() {
    startMs_ = emscripten_get_now();
    vt_mark("main");
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_TRUE;
    attrs.antialias = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer uses WebGL 2 alone; switching on every extension the browser offers costs
    // a round trip to the GPU process each, before the first frame.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        logLine("vantorum: this browser gives the page no WebGL 2 context");
        vt_page_event("NoWebGL");
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    updateCanvasSize();
    // The GPU process may then compile the shaders on several threads.
    emscripten_webgl_enable_extension(context_, "KHR_parallel_shader_compile");
    // The shaders compile while the scene is made and the first frame's text is laid out;
    // the first frame's GL calls wait for them.
    if (!renderer_.begin(webRegularFont(), webBoldFont())) {
        vt_page_event("NoWebGL");
        return false;
    }
    vt_mark("renderer");
    return true;
}

bool WebApp::start(const std::string& startScene) {
    (void)prefs_.load();  // damage or an unreadable storage is reported by the store
    video_ = std::make_unique<WebVideo>(true, device_.systemLanguage());
    shell_ = std::make_unique<Shell>(
        platform_,
        Shell::Services{&clock_, &prefs_, &random_, video_.get(), &notifications_, &device_,
                        &saveFiles_, &textMeasure_},
        video_.get(), static_cast<FrameSink*>(this));
    AudioSource::playObserver() = [this](const AudioSource& a) {
        if (record_.sounds.size() >= kMaxRecordedSounds)
            record_.sounds.erase(record_.sounds.begin());
        record_.sounds.push_back(a.key);
    };
    vt_install_back_gesture();

    if (!shell_->start(startScene)) {
        logLine("vantorum: there is no scene named \"" + startScene + "\"");
        vt_page_event("Failed");
        return false;
    }
    vt_mark("scene");
    lastMs_ = emscripten_get_now();
    return true;
}

bool WebApp::updateCanvasSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    cssWidth_ = std::max(1.0, w);
    cssHeight_ = std::max(1.0, h);
    // The backing buffer at the device's pixel ratio: sharp text on phones.
    const double dpr = std::max(0.5, vt_device_pixel_ratio());
    const int fw = std::max(1, static_cast<int>(std::lround(cssWidth_ * dpr)));
    const int fh = std::max(1, static_cast<int>(std::lround(cssHeight_ * dpr)));
    // A CSS pixel is the web's dp.
    platform_.screenDensity = static_cast<float>(dpr);
    const bool resized = fw != fbWidth_ || fh != fbHeight_;
    if (vt_safe_area_moved() || resized) {
        const float toFb = static_cast<float>(fw / cssWidth_);
        platform_.safeArea = Insets{static_cast<float>(vt_safe_inset(3)) * toFb,
                                    static_cast<float>(vt_safe_inset(0)) * toFb,
                                    static_cast<float>(vt_safe_inset(1)) * toFb,
                                    static_cast<float>(vt_safe_inset(2)) * toFb};
    }
    if (!resized) return false;
    fbWidth_ = fw;
    fbHeight_ = fh;
    // The page sizes the canvas before the game starts; setting a size, even the same one,
    // makes the browser allocate the drawing buffer again.
    int haveW = 0, haveH = 0;
    emscripten_get_canvas_element_size(kCanvas, &haveW, &haveH);
    if (haveW != fbWidth_ || haveH != fbHeight_)
        emscripten_set_canvas_element_size(kCanvas, fbWidth_, fbHeight_);
    // The game lays out on the framebuffer, so taps and widgets share one pixel grid.
    platform_.screenWidth = static_cast<float>(fbWidth_);
    platform_.screenHeight = static_cast<float>(fbHeight_);
    return true;
}

Vec2 WebApp::toFramebuffer(double cssX, double cssY) const {
    return Vec2{static_cast<float>(cssX * fbWidth_ / cssWidth_),
                static_cast<float>(cssY * fbHeight_ / cssHeight_)};
}

void WebApp::pointerDown(double cssX, double cssY) {
    vt_page_event("ResumeAudio");
    if (shell_) shell_->pointerDown(toFramebuffer(cssX, cssY));
}

void WebApp::pointerUp(double cssX, double cssY) {
    vt_page_event("ResumeAudio");  // a touch's end is what lets a page start its sound
    if (shell_) shell_->pointerUp(toFramebuffer(cssX, cssY));
}

void WebApp::pointerCancel() {
    if (shell_) shell_->pointerCancel();
}

void WebApp::setPaused(bool p) {
    if (shell_) shell_->setPaused(p);  // pausing saves the game
}

void WebApp::pageVisible(bool visible) {
    if (stopped_) return;
    hidden_ = !visible;
    if (!visible) {
        setPaused(true);
        // Mobile browsers may never tell a page it unloads: keep the store on the way out.
        prefs_.save();
    } else {
        setPaused(false);
        lastMs_ = emscripten_get_now();  // the absence is idle time, not one long frame
    }
}

void WebApp::pageClosing() {
    if (stopped_) return;
    setPaused(true);
    prefs_.save();
}

void WebApp::yieldGame() {
    if (stopped_ || !shell_) return;
    setPaused(true);  // pausing saves the game
    prefs_.save();
    prefs_.stopWriting();
    stopped_ = true;
    emscripten_cancel_main_loop();
}

void WebApp::frame() {
    // Browsers stop animation frames for a hidden page, but not every one at once.
    if (stopped_ || !shell_ || hidden_) return;
    const double nowMs = emscripten_get_now();
    if (!pacer_.due(nowMs, framerate::wanted(prefs_))) return;
    // Shown again after a close that did not happen (a cancelled navigation).
    if (shell_->paused()) {
        setPaused(false);
        lastMs_ = nowMs;
    }
    const float dt =
        std::clamp(static_cast<float>((nowMs - lastMs_) / 1000.0), 0.0f, Shell::kMaxStepSeconds);
    lastMs_ = nowMs;
    updateCanvasSize();
    // Browsers keep a page silent until the first touch, so making the sounds (most of the
    // start-up's work) waits until the first frame is on the screen.
    if (firstFrameDrawn_ && !audioOpened_) {
        audioOpened_ = true;
        audio_.open();  // starts suspended until the first touch (see the page)
    }

    if (!firstFrameDrawn_) vt_mark("frame");
    for (int n = vt_take_back_gestures(); n > 0; --n) shell_->backKey();
    shell_->step(dt, static_cast<float>((nowMs - startMs_) / 1000.0));

    if (device_.takeQuitRequest()) {
        // A page cannot close its tab: it saves, stops, and the page offers a new start.
        setPaused(true);
        prefs_.save();
        stopped_ = true;
        emscripten_cancel_main_loop();
        vt_page_event("Stopped");
    }
}

void WebApp::sound(Scene& scene) {
    audio_.sync(scene);
}

void WebApp::suspend(bool suspended) {
    audio_.suspend(suspended);
}

void WebApp::draw(const Scene* scene, const Platform& platform, float seconds) {
    if (rendererStale_ && !contextLost_) {
        rendererStale_ = false;
        emscripten_webgl_make_context_current(context_);
        // The old context's objects are gone; freeing them only raises errors, which must
        // not be taken for failures of the new start.
        renderer_.shutdown();
        while (glGetError() != GL_NO_ERROR) {
        }
        if (!renderer_.init(webRegularFont(), webBoldFont()))
            logLine("vantorum: the renderer could not start again after the GL context came back");
    }
    if (contextLost_ || !renderer_.ready()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (scene != nullptr)
        renderer_.draw(*scene, platform, fbWidth_, fbHeight_, seconds);
    else
        renderer_.clear(fbWidth_, fbHeight_);
    if (!renderer_.ready()) {
        // The shaders the renderer began with did not build.
        stopped_ = true;
        emscripten_cancel_main_loop();
        vt_page_event("NoWebGL");
        return;
    }
    video_->draw(renderer_, fbWidth_, fbHeight_);
    if (!firstFrameDrawn_) {
        firstFrameDrawn_ = true;
        vt_mark("drawn");
        vt_page_event("FirstFrame");
    }
}

std::string WebApp::stateJson() {
    record_.linksOpened = device_.linksOpened();
    record_.videosShown = video_ ? video_->shown : 0;
    record_.quit = device_.quitAsked();
    record_.keepAwake = device_.keepAwake();
    record_.frames = shell_ ? shell_->steps() : 0;
    if (shell_) record_.loadedScenes = shell_->loadedScenes();
    return state::dumpLine(webState(shell_ ? shell_->scene() : nullptr, platform_, record_));
}

std::string WebApp::locateJson() {
    using json = nlohmann::ordered_json;  // the kind the state is written with: one in the wasm
    json out = {
        {"buttons", json::object()}, {"systems", json::object()}, {"planets", json::object()}};
    const Scene* scene = shell_ ? shell_->scene() : nullptr;
    if (scene == nullptr) return out.dump();
    const double toCssX = cssWidth_ / fbWidth_, toCssY = cssHeight_ / fbHeight_;
    auto css = [&](float x, float y) { return json::array({x * toCssX, y * toCssY}); };
    for (auto* b : scene->findAll<Button>()) {
        GameObject* o = b->gameObject();
        if (!o->activeInHierarchy() || out["buttons"].contains(b->onClick.name)) continue;
        const Rect r = widgets::screenRect(*o, platform_.screenWidth, platform_.screenHeight);
        out["buttons"][b->onClick.name] = css(r.x + r.w / 2, r.y + r.h / 2);
    }
    auto point = [&](const GameObject& o) -> json {
        if (!o.activeInHierarchy()) return nullptr;
        const Vec3 s = shell_->runtime().worldToScreen(o.position());
        if (s.z <= 0.0f) return nullptr;
        return css(s.x, platform_.screenHeight - s.y);
    };
    for (auto* o : scene->allObjects()) {
        auto* sys = o->get<StarSystemScript>();
        if (sys == nullptr) continue;
        out["systems"][std::to_string(sys->Key)] = point(*o);
        for (int k = 1; k <= 4; ++k)
            if (GameObject* planet = o->findChild("Planet" + std::to_string(k)))
                out["planets"][std::to_string(sys->Key) + "-" + std::to_string(k)] = point(*planet);
    }
    return out.dump();
}

}  // namespace vantorum
