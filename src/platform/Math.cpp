/*
 * Builds vectors and rotations with fixed fallbacks for degenerate input: normalized answers zero
 * for a vector too short to divide by its length, and lookRotation and angleAxis test for exactly
 * that zero and return the identity.
 */
#include "platform/Math.h"

#include <algorithm>
#include <cmath>

namespace vantorum {

namespace {
constexpr float kNormaliseEpsilon = 1e-5f;
}

float length(Vec3 v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 normalized(Vec3 v) {
    float l = length(v);
    // The negated test also catches a NaN length.
    if (!(l > kNormaliseEpsilon)) return Vec3{0.0f};
    return v / l;
}

float distance(Vec3 a, Vec3 b) {
    return length(b - a);
}

Vec3 lerp(Vec3 a, Vec3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}

Quat nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // b and -b are the same rotation, but with a negative dot the blend would take the longer way
    // round.
    if (glm::dot(a, b) < 0.0f) b = -b;
    Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
           a.z + (b.z - a.z) * t};
    float l = std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
    if (!(l > 0.0f)) return kIdentity;
    return Quat{r.w / l, r.x / l, r.y / l, r.z / l};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3{0.0f}) return kIdentity;
    // The object's +Z points away from where it looks.
    Vec3 back = -f;
    Vec3 right = glm::cross(up, back);
    if (length(right) < 1e-6f) {
        // Looking along `up` (or a zero up): any up perpendicular to the view will do.
        Vec3 alt = std::abs(f.y) < 0.9f ? Vec3{0.0f, 1.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
        // For f = (0, 1, 0) alt is +Z, since crossing +Y with back would give zero again.
        right = glm::cross(alt, back);
    }
    right = glm::normalize(right);
    Vec3 realUp = glm::cross(back, right);
    // The columns are where local +X, +Y and +Z end up.
    glm::mat3 m{right, realUp, back};
    return glm::normalize(glm::quat_cast(m));
}

Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3{0.0f}) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), n);
}

Vec3 forwardOf(Quat q) {
    return q * Vec3{0.0f, 0.0f, -1.0f};
}
Vec3 upOf(Quat q) {
    return q * Vec3{0.0f, 1.0f, 0.0f};
}
Vec3 rightOf(Quat q) {
    return q * Vec3{1.0f, 0.0f, 0.0f};
}

}  // namespace vantorum
