#pragma once
// Vector and rotation helpers in single precision, on top of GLM.
//
// Axis convention (the OpenGL one): an object's local right is +X, up is +Y and forward
// (the direction it looks along) is -Z. A camera therefore shows its +X to the right of
// the screen and its +Y upwards, with no mirroring anywhere.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vantorum {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kWorldUp{0.0f, 1.0f, 0.0f};
inline const Quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

float length(Vec3 v);
/// Unit vector along v; the zero vector (or one too short to normalise) stays zero.
Vec3 normalized(Vec3 v);
float distance(Vec3 a, Vec3 b);
/// a + (b - a) * t with t clamped to 0..1.
Vec3 lerp(Vec3 a, Vec3 b, float t);
/// Normalised linear interpolation of rotations, t clamped to 0..1; takes the short way.
Quat nlerp(Quat a, Quat b, float t);
/// Rotation whose forward (-Z) points along `forward` and whose up is as close to `up` as
/// possible. A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = kWorldUp);
/// Rotation by `degrees` about `axis` (right-handed: counter-clockwise seen from the tip).
Quat angleAxis(float degrees, Vec3 axis);
Vec3 forwardOf(Quat q);
Vec3 upOf(Quat q);
Vec3 rightOf(Quat q);

}  // namespace vantorum
