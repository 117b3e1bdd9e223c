// vantorum: the game in a browser page.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <string>

#include "app/web/WebApp.h"
#include "scenes/Scenes.h"

namespace {

vantorum::WebApp* gApp = nullptr;
std::string gState;

// Touches: the first finger taps. Returning true keeps the browser from scrolling,
// zooming and sending the emulated mouse events that would tap a second time.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
            gApp->pointerDown(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
            gApp->pointerUp(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        else
            gApp->pointerCancel();
        break;
    }
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        gApp->pointerDown(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    else
        gApp->pointerUp(static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (std::string(e->key) == "Escape" && !e->repeat) {
        gApp->backKey();
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    gApp->pageVisible(!e->hidden);
    return EM_FALSE;
}

const char* onBeforeUnload(int, const void*, void*) {
    gApp->pageClosing();
    return nullptr;  // no "leave this page?" question
}

EM_BOOL onContextLost(int, const void*, void*) {
    gApp->contextLost();
    return EM_TRUE;  // lets the browser give the context back later
}

EM_BOOL onContextRestored(int, const void*, void*) {
    gApp->contextRestored();
    return EM_TRUE;
}

void frame(void*) {
    gApp->frame();
}

}  // namespace

// The page's state hook (window.vantorumState) reads this.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vantorum_state_json() {
    gState = gApp != nullptr ? gApp->stateJson() : std::string("null");
    return gState.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* vantorum_locate_json() {
    gState = gApp != nullptr ? gApp->locateJson() : std::string("null");
    return gState.c_str();
}

// The page's save code calls this when another tab takes the game over.
extern "C" EMSCRIPTEN_KEEPALIVE void vantorum_yield() {
    if (gApp != nullptr) gApp->yieldGame();
}

// clang-format off
EM_JS(void, vt_install_state_hook, (), {
    window.vantorumState = function() { return JSON.parse(UTF8ToString(_vantorum_state_json())); };
    window.vantorumLocate = function() { return JSON.parse(UTF8ToString(_vantorum_locate_json())); };
});
// clang-format on

// The page's save code calls this once the store is read (at once when it already is).
extern "C" EMSCRIPTEN_KEEPALIVE void vantorum_saved_game_read() {
    if (gApp == nullptr || !gApp->start(vantorum::kIntroSceneName)) return;
    const char* canvas = "#canvas";
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onBeforeUnload);
    emscripten_set_webglcontextlost_callback(canvas, nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(canvas, nullptr, EM_TRUE, onContextRestored);
    vt_install_state_hook();
    // The first frame is drawn now, not at the next animation frame: the browser shows it at
    // its next paint all the same, and the time until then is not spent waiting.
    frame(nullptr);
    emscripten_set_main_loop_arg(frame, nullptr, 0, false);
}

// clang-format off
EM_JS(void, vt_when_saved_game_read, (), {
    Module["vtSave"].whenReady(function() { _vantorum_saved_game_read(); });
});
// clang-format on

static void beginGame(void*) {
    static vantorum::WebApp app;
    // The context and the shaders need no saved game: they are under way while it is read.
    if (!app.begin()) return;
    gApp = &app;
    vt_when_saved_game_read();
}

int main() {
    // The answers to the save code's requests that came while the page made the context are
    // taken first, so that its read goes on in the browser while the renderer begins.
    emscripten_async_call(beginGame, nullptr, 0);
    return 0;
}
