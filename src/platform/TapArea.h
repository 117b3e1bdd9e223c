#pragma once
// Where a tappable object can be hit on the screen: within its own outline, or, for one
// with a floor (Tappable::minRadiusDp), within that many dp of its screen point however
// small it looks. A finger needs a target about 48 dp across.

#include "platform/Math.h"

namespace vantorum {

class GameObject;
class Tappable;
struct Platform;

/// The floor of the map's targets (star systems, the planets of the system in view), in dp.
inline constexpr float kMinTapRadiusDp = 24.0f;

struct TapArea {
    Vec2 centre{0.0f};    // the object's screen point, pixels from the top left
    float radius = 0.0f;  // pixels: the larger of its projected radius and its floor
    float depth = 0.0f;   // how far its centre lies in front of the camera
};

/// The tap area of `t` on the platform's screen as the camera object `camera` sees it;
/// false when the object's centre is not in front of the camera.
bool tapAreaOf(const Tappable& t, const GameObject& camera, const Platform& platform, TapArea& out);

/// The projected radius in pixels of a sphere of `radius` at `distance` from the camera,
/// for a screen `screenH` pixels high and a vertical field of view of `fovYDegrees`.
float projectedRadius(float radius, float distance, float screenH, float fovYDegrees);

}  // namespace vantorum
