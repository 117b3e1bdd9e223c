#pragma once
// A film shown over the game (the in-game rewarded video). While it shows it takes every
// tap and the back key before the game sees them.

#include "platform/Math.h"

namespace vantorum {

class VideoOverlay {
  public:
    virtual ~VideoOverlay() = default;
    virtual bool showing() const = 0;
    /// A tap at a framebuffer point; false when no film shows (the tap is the game's).
    virtual bool tap(Vec2 point, int fbWidth, int fbHeight) = 0;
    /// The back key; false when no film shows.
    virtual bool back() = 0;
    /// Advances the film by dt seconds.
    virtual void update(float dt) = 0;
    /// Hands the results of ended films to their callbacks, between frames.
    virtual void deliverResults() = 0;
};

}  // namespace vantorum
