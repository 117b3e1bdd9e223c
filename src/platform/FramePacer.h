#pragma once
// Picks the animation frames to draw when the screen offers more than the game's frame
// rate (90 or 120 Hz screens). A frame that comes a little early, as a screen's own jitter
// makes them, is still drawn, so a 60 Hz screen draws every frame at 60 frames a second.
//
//   FramePacer pacer;
//   on every animation frame: if (!pacer.due(nowMs, 60)) return;  ... run and draw

namespace vantorum {

class FramePacer {
  public:
    /// Share of a frame period by which a frame may come early and still be drawn.
    static constexpr double kTolerance = 0.12;
    /// The soonest a frame is due after the last drawn one, in frame periods.
    static constexpr double kShortest = 0.6;

    /// Whether the frame offered at `nowMs` (a steady clock, milliseconds) is to be drawn at
    /// `framesPerSecond`; a true answer counts it as drawn.
    bool due(double nowMs, int framesPerSecond);

  private:
    bool started_ = false;
    double nextMs_ = 0.0;  // when the next frame is due
};

}  // namespace vantorum
