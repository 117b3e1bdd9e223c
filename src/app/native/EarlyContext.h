#pragma once
// An OpenGL ES 3 context made on a thread of its own while the window opens: starting EGL
// (which loads the driver) and the renderer's first programs and draws (where a software
// rasteriser compiles each program) need no window, and take as long as glfw's start and
// the window together. The context then moves to the window.
//
//   EarlyContext early;
//   early.start([&] { renderer.init(); renderer.warmUp(); });  // on the thread, current
//   ... glfwInit(), a window without a context of its own (GLFW_NO_API) ...
//   early.makeSurface(glfwGetX11Window(window));  // optional: while the thread works
//   if (early.ready() && early.attach(glfwGetX11Window(window))) ... draw, early.swapBuffers()
//   else: the window's own context, as before (the work's GL objects are gone).
//   early.release();  // after the renderer's GL objects are freed
//
// X11 only (EGL on the X display). start() must come before any other Xlib call of the
// process (it makes Xlib safe for threads), so before glfwInit().

#include <functional>
#include <memory>

namespace vantorum {

class EarlyContext {
  public:
    EarlyContext();
    ~EarlyContext();
    EarlyContext(const EarlyContext&) = delete;
    EarlyContext& operator=(const EarlyContext&) = delete;

    /// Starts the thread, which makes the context (depth 24, stencil 8) current with a
    /// small offscreen surface, runs `work` and lets the context go again. `work` is not run
    /// when no context could be made.
    void start(std::function<void()> work);
    /// Makes the X window's drawing surface while the thread's `work` goes on, once the
    /// context is made (waits for that, not for `work`); attach() then takes it. Nothing
    /// when no context was made or EGL refuses (attach() then tries again and says why).
    void makeSurface(unsigned long xWindow);
    /// Waits for the thread; true when the context was made and `work` ran.
    bool ready();
    /// Makes the context current on the calling thread, drawing into the X window (of the
    /// same display); false (with one diagnostic line) when EGL refuses.
    bool attach(unsigned long xWindow);
    bool attached() const;
    void swapBuffers();
    void swapInterval(int interval);
    /// Lets go of the context and closes the connection; waits for the thread first.
    void release();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantorum
