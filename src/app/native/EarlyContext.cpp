/*
 * Builds an EGL context on a worker thread, lets the caller's work use it there, then hands it to
 * the thread that draws into the window. start() launches the worker, makeSurface() may prepare
 * the window's surface meanwhile, and attach() joins the worker before it takes the context over.
 * The handles live in one shared Impl: the mutex and signal announce the end of make(), and
 * joining the thread covers the rest. release() undoes everything and leaves the object ready for
 * another start().
 */
#include "app/native/EarlyContext.h"

#include <EGL/egl.h>
#include <X11/Xlib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "app/native/HeapWarmer.h"
#include "platform/Log.h"

namespace vantorum {

namespace {
// 16 MiB, which HeapWarmer takes as 256 blocks of 64 KiB.
constexpr std::size_t kWarmBytes = 16u << 20;
}  // namespace

// Owns the X connection and the EGL objects on it. The worker fills in the handles up to the
// moment madeKnown is set; other threads may read them only after seeing that flag under madeLock
// or after wait().
struct EarlyContext::Impl {
    std::thread thread;
    Display* x = nullptr;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface offscreen = EGL_NO_SURFACE;
    EGLSurface window = EGL_NO_SURFACE;
    bool made = false;
    // Whether make() has ended (`made` is then known), for makeSurface on another thread.
    std::mutex madeLock;
    std::condition_variable madeSignal;
    // Kept apart from `made` so that a failed make() also wakes makeSurface(), which would
    // otherwise wait for a success that never comes.
    bool madeKnown = false;
    // A surface made for the window while the thread still works, taken by attach().
    EGLSurface early = EGL_NO_SURFACE;
    // The window that `early` belongs to; attach() compares it before using the surface.
    unsigned long earlyFor = 0;

    bool make();
    // A second call finds nothing to join and returns at once, so ready(), attach() and release()
    // can each call it.
    void wait() {
        if (thread.joinable()) thread.join();
    }
};

// Each early return leaves what was opened so far in the fields; release() tests each handle and
// frees just those that exist.
bool EarlyContext::Impl::make() {
    x = XOpenDisplay(nullptr);
    if (x == nullptr) return false;
    display = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(x));
    if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) != EGL_TRUE)
        return false;
    if (eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) return false;
    // The window gets the screen's own visual (glfw's without a context), so the config
    // must draw into it.
    const auto visual =
        static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(x, DefaultScreen(x))));
    // The sizes are minimums, not exact values. Both surface bits are needed because the same
    // config serves the offscreen surface and later the window.
    const EGLint wanted[] = {EGL_RED_SIZE,
                             8,
                             EGL_GREEN_SIZE,
                             8,
                             EGL_BLUE_SIZE,
                             8,
                             EGL_DEPTH_SIZE,
                             24,
                             EGL_STENCIL_SIZE,
                             8,
                             EGL_SURFACE_TYPE,
                             EGL_WINDOW_BIT | EGL_PBUFFER_BIT,
                             EGL_RENDERABLE_TYPE,
                             EGL_OPENGL_ES3_BIT,
                             EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    if (eglChooseConfig(display, wanted, configs, 64, &count) != EGL_TRUE) return false;
    // Takes the first match in EGL's own order of preference, among at most 64 configs.
    for (EGLint i = 0; i < count && config == nullptr; ++i) {
        EGLint id = 0;
        if (eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id) == EGL_TRUE &&
            id == visual)
            config = configs[i];
    }
    if (config == nullptr) return false;
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    context = eglCreateContext(display, config, EGL_NO_CONTEXT, version);
    if (context == EGL_NO_CONTEXT) return false;
    // 16 x 16 pixels are enough: this surface exists so that the context can be current before
    // there is a window.
    const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    offscreen = eglCreatePbufferSurface(display, config, size);
    if (offscreen == EGL_NO_SURFACE) return false;
    return eglMakeCurrent(display, offscreen, offscreen, context) == EGL_TRUE;
}

EarlyContext::EarlyContext() : impl_(std::make_unique<Impl>()) {}

EarlyContext::~EarlyContext() {
    release();
}

void EarlyContext::start(std::function<void()> work) {
    // A repeated start() first joins the earlier thread and frees its context; assigning to a
    // std::thread that is still joinable would end the process.
    release();
    // The thread's display connection works beside glfw's.
    XInitThreads();
    impl_->thread = std::thread([this, work = std::move(work)] {
        Impl& e = *impl_;
        {
            // The driver's first link and compiles here take about 10 MB of new memory;
            // its pages are mapped on another core while EGL loads the driver.
            HeapWarmer warm(kWarmBytes);
            const bool made = e.make();
            // Freed before work() runs, so that the work's allocations can reuse the pages already
            // touched.
            warm.release();
            const std::lock_guard<std::mutex> hold(e.madeLock);
            e.made = made;
            e.madeKnown = true;
        }
        e.madeSignal.notify_all();
        if (!e.made) return;
        work();
        // A context can be current on one thread at a time, so it must be let go here before
        // attach() can make it current elsewhere.
        eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    });
}

bool EarlyContext::ready() {
    impl_->wait();
    return impl_->made;
}

void EarlyContext::makeSurface(unsigned long xWindow) {
    Impl& e = *impl_;
    // Once ready() or attach() has joined the thread this does nothing, and attach() makes the
    // surface itself.
    if (!e.thread.joinable() || e.early != EGL_NO_SURFACE) return;
    std::unique_lock<std::mutex> hold(e.madeLock);
    e.madeSignal.wait(hold, [&e] { return e.madeKnown; });
    if (!e.made) return;
    hold.unlock();
    // EGL serialises its calls on the display; the thread's GL work goes on meanwhile.
    e.early = eglCreateWindowSurface(e.display, e.config, static_cast<EGLNativeWindowType>(xWindow),
                                     nullptr);
    e.earlyFor = xWindow;
}

bool EarlyContext::attach(unsigned long xWindow) {
    Impl& e = *impl_;
    e.wait();
    if (!e.made) return false;
    // A surface made for a different window is not used; it stays in `early` until release()
    // destroys it.
    if (e.early != EGL_NO_SURFACE && e.earlyFor == xWindow) {
        e.window = e.early;
        e.early = EGL_NO_SURFACE;
    } else {
        e.window = eglCreateWindowSurface(e.display, e.config,
                                          static_cast<EGLNativeWindowType>(xWindow), nullptr);
    }
    if (e.window == EGL_NO_SURFACE ||
        eglMakeCurrent(e.display, e.window, e.window, e.context) != EGL_TRUE) {
        // The error is read before the surface is destroyed, since the next EGL call would
        // overwrite it. The context itself stays alive until release().
        logLine("vantorum: the early GL context does not draw into the window (EGL error " +
                std::to_string(eglGetError()) + "); making another");
        if (e.window != EGL_NO_SURFACE) eglDestroySurface(e.display, e.window);
        e.window = EGL_NO_SURFACE;
        return false;
    }
    return true;
}

bool EarlyContext::attached() const {
    return impl_->window != EGL_NO_SURFACE;
}

void EarlyContext::swapBuffers() {
    if (attached()) eglSwapBuffers(impl_->display, impl_->window);
}

void EarlyContext::swapInterval(int interval) {
    if (attached()) eglSwapInterval(impl_->display, interval);
}

// The order matters: join the worker, unbind the context from the calling thread, destroy surfaces
// and context, terminate EGL, and close the X connection under it last. Resetting each field makes
// a second call harmless, such as the destructor's after an explicit release().
void EarlyContext::release() {
    Impl& e = *impl_;
    e.wait();
    if (e.display != EGL_NO_DISPLAY) {
        eglMakeCurrent(e.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (e.window != EGL_NO_SURFACE) eglDestroySurface(e.display, e.window);
        if (e.early != EGL_NO_SURFACE) eglDestroySurface(e.display, e.early);
        if (e.offscreen != EGL_NO_SURFACE) eglDestroySurface(e.display, e.offscreen);
        if (e.context != EGL_NO_CONTEXT) eglDestroyContext(e.display, e.context);
        eglTerminate(e.display);
    }
    if (e.x != nullptr) XCloseDisplay(e.x);
    e.x = nullptr;
    e.display = EGL_NO_DISPLAY;
    e.config = nullptr;
    e.context = EGL_NO_CONTEXT;
    e.offscreen = e.window = e.early = EGL_NO_SURFACE;
    e.earlyFor = 0;
    e.made = e.madeKnown = false;
}

}  // namespace vantorum
