#pragma once
// Where a step's sound and picture go. The shell calls it and knows nothing of GL or
// OpenAL; the native and web games pass their renderer and audio output behind it, the sim
// passes none.

namespace vantorum {

class Scene;
struct Platform;

class FrameSink {
  public:
    virtual ~FrameSink() = default;
    /// After the frame and the GUI pass: the scene's sounds start and stop.
    virtual void sound(Scene& scene) = 0;
    /// The application went to the background (true) or came back: sound stops or goes on.
    virtual void suspend(bool suspended) = 0;
    /// Draws the frame (a null scene: none is loaded) and the film over it, if one shows.
    /// `seconds` is the time since the loop began, for animated looks.
    virtual void draw(const Scene* scene, const Platform& platform, float seconds) = 0;
};

}  // namespace vantorum
