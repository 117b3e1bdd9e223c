#pragma once
// One finger (or the left mouse button) on the screen, in framebuffer pixels. Going down
// shows the button under it pressed; coming up releases every button and is a tap at the
// point where it went down, unless it moved further than the slop (a drag).

#include <optional>

#include "platform/Math.h"

namespace vantorum {

class Scene;

class PointerInput {
  public:
    /// How far a finger may wobble and still tap: 40 pixels on screens up to 1920 high,
    /// more on taller ones.
    static float slop(float screenHeight);

    /// `covered`: a film shows over the game, so no button looks pressed.
    void down(Vec2 at, Scene* scene, float screenWidth, float screenHeight, bool covered);
    /// The tap's point, or none for a drag or an up without a down.
    std::optional<Vec2> up(Vec2 at, Scene* scene, float screenHeight);
    /// The system took the touch away: no tap, every button released.
    void cancel(Scene* scene);

    bool isDown() const { return down_; }

  private:
    bool down_ = false;
    Vec2 at_{0.0f, 0.0f};
};

}  // namespace vantorum
