#pragma once
// Unit quaternion rotations. Euler angles are in degrees and applied Z, then X, then Y
// (q = qY * qX * qZ): roll about forward, pitch about right (positive pitches forward down),
// yaw about up (positive turns +Z towards +X, to the right).
#include "platform/core/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& euler) { return Euler(euler.x, euler.y, euler.z); }
    // Each component in [0, 360). At pitch +-90 (gimbal lock) the roll is 0 and the whole turn
    // about the vertical goes into the yaw, so the result is deterministic.
    Vector3 eulerAngles() const;

    // Axis need not be normalised; a zero axis gives identity.
    static Quaternion AngleAxis(float angleDegrees, const Vector3& axis);
    // Angle in [0, 360]; axis is (1, 0, 0) for an identity rotation.
    void ToAngleAxis(float& angleDegrees, Vector3& axis) const;
    // Rotation whose forward (+Z) points along `forward` and whose up is as close to `upwards`
    // as possible. Zero forward logs a warning and gives identity; forward parallel to up falls
    // back to the shortest turn from +Z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // Shortest rotation taking direction `from` to direction `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between the two orientations, [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
    // Spherical interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns at most maxDegreesDelta from `from` towards `to` (negative moves away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta);
    // A zero (or non-finite-length) quaternion normalises to identity.
    static Quaternion Normalize(const Quaternion& q);
    Quaternion normalized() const { return Normalize(*this); }
};

// Hamilton product: (a * b) applies b first, then a.
constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates the vector by the quaternion.
Vector3 operator*(const Quaternion& q, const Vector3& v);

// Same orientation within ~0.16 degrees (q and -q are the same rotation).
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

} // namespace engine
