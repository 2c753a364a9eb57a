/*
 * Steps, limits, reflects, measures and smooths 2D vectors. Stepping and length limiting compare
 * squared lengths, so a square root is taken only when the vector must be rescaled. No state is
 * kept here: smoothing runs through the 3D spring and hands the velocity back through the caller's
 * variable.
 */
#include "platform/core/Vector2.h"

#include "platform/core/Vector3.h"

namespace engine {

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    Vector2 to = target - current;
    float sqrDist = to.sqrMagnitude();
    // The zero test prevents a division by zero below; the sign test keeps a negative step, which
    // moves away, from snapping to the target.
    if (sqrDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    float sqr = v.sqrMagnitude();
    if (sqr > maxLength * maxLength) return v / std::sqrt(sqr) * maxLength;
    return v;
}

Vector2 Vector2::Reflect(Vector2 inDirection, Vector2 inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1, where acos gives NaN.
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product: (1, 0) to (0, 1) gives 1, hence +90.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
}

Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // One spring implementation for both vector sizes: the plane z = 0.
    Vector3 velocity = ToVector3(currentVelocity);
    Vector3 r = Vector3::SmoothDamp(ToVector3(current), ToVector3(target), velocity, smoothTime,
                                    maxSpeed, deltaTime);
    // Velocity carries over to the next call.
    currentVelocity = ToVector2(velocity);
    return ToVector2(r);
}

} // namespace engine
