/*
 * Provides a small value type with 2D arithmetic, interpolation and angle helpers. Simple
 * component formulas are constexpr and inline, while the longer operations are only declared here.
 * Lengths build on the squared length, which normalising, distance and the approximate equality
 * all reach, and the clamped interpolation defers to the unclamped one.
 */
#pragma once
// 2D float vector (UI positions, screen points, stick input).
#include "platform/core/Mathf.h"

namespace engine {

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }

    // Index 0 -> x, anything else -> y.
    float& operator[](int i) { return i == 0 ? x : y; }
    // Returns a copy, so a const vector can be read by index but not written.
    constexpr float operator[](int i) const { return i == 0 ? x : y; }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Zero for vectors too short to have a direction.
    Vector2 normalized() const {
        float m = magnitude();
        // The cutoff matches operator==: a vector that compares equal to zero() also normalises to
        // zero. Above it the division cannot be by zero.
        return m > 1e-5f ? Vector2(x / m, y / m) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x, y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x, y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s, y *= s;
        return *this;
    }
    // The divisor is not checked; zero gives infinities or NaN.
    constexpr Vector2& operator/=(float s) {
        x /= s, y /= s;
        return *this;
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) {
        return Vector2(a.x - b.x, a.y - b.y).magnitude();
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates: from (0, 0) to (10, 0), 1.5 gives (15, 0). At t = 1
    // rounding may leave the result slightly off b.
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Returns target itself once it is within reach; a negative delta moves away. From (0, 0) to
    // (3, 4) with delta 2, the distance is 5 and the result is (1.2, 1.6).
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Keeps the direction and shortens only vectors longer than maxLength; (3, 4) limited to 2.5
    // becomes (1.5, 2).
    static Vector2 ClampMagnitude(Vector2 v, float maxLength);
    // inNormal must have unit length, as it is not normalised here. (1, -1) against (0, 1) gives
    // (1, 1).
    static Vector2 Reflect(Vector2 inDirection, Vector2 inNormal);
    // Rotated a quarter turn counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, [0, 180].
    static float Angle(Vector2 from, Vector2 to);
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to);
    // Pass the same currentVelocity variable on every step, since it is both read and updated. A
    // deltaTime of zero or less returns current and leaves the velocity unchanged.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
// Approximate, as mainstream engines compare vectors: squared distance below 1e-10.
constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
// Approximate too, so nearly equal vectors do not count as different; with a NaN component this is
// true even against itself.
constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

} // namespace engine
