#pragma once
// The desktop game: a GLFW window with an OpenGL ES 3.0 context, the main loop that feeds
// the shell real time and input, and the desktop's services behind the game's interfaces.
//
// Frame: poll events (the mouse and Escape go to the shell) -> Shell::step (app/shell/Shell.h:
// input, the film, frame, GUI pass, sounds, Renderer::draw and the film's overlay) -> swap,
// paced to the game's frame rate (60, or 30 with the battery saver). A minimised window runs no
// frames (the game is paused and saved); closing the window pauses (saves) and quits.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/native/NativeOptions.h"

struct GLFWwindow;

namespace vantorum {

class NativeApp {
  public:
    using Clock = std::chrono::steady_clock;
    /// `started` is when the process began its work (for the start-up measurement).
    NativeApp(NativeOptions options, Clock::time_point started);
    ~NativeApp();
    NativeApp(const NativeApp&) = delete;
    NativeApp& operator=(const NativeApp&) = delete;

    /// Runs the game (or the benchmark) and returns the process's exit status.
    int run();

    /// Asks the loop to end as a window close does (signal handlers use this).
    static void requestQuit();

    struct Impl;  // the window, loop and services (NativeAppImpl.h)

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace vantorum
