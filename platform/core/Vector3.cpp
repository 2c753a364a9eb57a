#include "platform/core/Vector3.h"

#include <algorithm>

namespace engine {

namespace {

// Below this a vector has no direction (as normalized() decides).
constexpr float kNoLength = 1e-5f;

// Some unit vector perpendicular to the unit vector n: n crossed with the world axis it is
// least aligned with.
Vector3 AnyPerpendicular(const Vector3& n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    Vector3 axis = ax <= ay && ax <= az ? Vector3::right()
                   : ay <= az           ? Vector3::up()
                                        : Vector3::forward();
    return Vector3::Cross(n, axis).normalized();
}

// Rotates v by `angle` radians about the unit axis k (Rodrigues' formula); a positive angle about
// Cross(a, b) turns a towards b.
Vector3 RotateAbout(const Vector3& v, const Vector3& k, double angle) {
    const float c = static_cast<float>(std::cos(angle)), s = static_cast<float>(std::sin(angle));
    return v * c + Vector3::Cross(k, v) * s + k * (Vector3::Dot(k, v) * (1.0f - c));
}

// The unit axis that turns unit vector a towards unit vector b, and the angle between them.
// Opposite vectors have no single axis: any perpendicular one serves.
Vector3 TurnAxis(const Vector3& a, const Vector3& b, double& angle) {
    const double dot = Mathf::Clamp(Vector3::Dot(a, b), -1.0f, 1.0f);
    angle = std::acos(dot);
    Vector3 axis = Vector3::Cross(a, b);
    if (axis.sqrMagnitude() < 1e-12f) return AnyPerpendicular(a);
    return axis.normalized();
}

} // namespace

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target,
                             float maxDistanceDelta) {
    Vector3 to = target - current;
    float sqrDist = to.sqrMagnitude();
    if (sqrDist == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + to / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) {
    float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < Mathf::Epsilon) return zero();
    return onNormal * (Dot(vector, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    return vector - Project(vector, planeNormal);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& vector, float maxLength) {
    float sqr = vector.sqrMagnitude();
    if (sqr > maxLength * maxLength) return vector / std::sqrt(sqr) * maxLength;
    return vector;
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    return -2.0f * Dot(inNormal, inDirection) * inNormal + inDirection;
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& targetIn,
                            Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // Same spring as Mathf::SmoothDamp, with the speed limit on the length of the change.
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = ClampMagnitude(current - targetIn, maxSpeed * smoothTime);
    Vector3 target = current - change;
    Vector3 temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vector3 output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if (Dot(targetIn - current, output - targetIn) > 0.0f) {
        output = targetIn;
        currentVelocity = zero();
    }
    return output;
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.magnitude() > kNoLength ? normal.normalized() : right();
    Vector3 t = tangent - normal * Dot(normal, tangent);
    tangent = t.magnitude() > kNoLength ? t.normalized() : AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    Vector3 b = binormal - normal * Dot(normal, binormal) - tangent * Dot(tangent, binormal);
    binormal = b.magnitude() > kNoLength ? b.normalized() : Cross(normal, tangent).normalized();
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target,
                               float maxRadiansDelta, float maxMagnitudeDelta) {
    const float lenA = current.magnitude(), lenB = target.magnitude();
    if (lenA <= kNoLength || lenB <= kNoLength)
        return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 a = current / lenA, b = target / lenB;
    double angle = 0;
    const Vector3 axis = TurnAxis(a, b, angle);
    // Turning away stops once the two point opposite ways.
    const double turn = std::max(std::min(static_cast<double>(maxRadiansDelta), angle),
                                 angle - static_cast<double>(Mathf::PI));
    const float length = Mathf::MoveTowards(lenA, lenB, maxMagnitudeDelta);
    if (turn == angle) return b * length; // reached: no rounding left in the direction
    return RotateAbout(a, axis, turn).normalized() * length;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lenA = a.magnitude(), lenB = b.magnitude();
    if (lenA <= kNoLength || lenB <= kNoLength) return LerpUnclamped(a, b, t);
    double angle = 0;
    const Vector3 axis = TurnAxis(a / lenA, b / lenB, angle);
    const float length = lenA + (lenB - lenA) * t;
    return RotateAbout(a / lenA, axis, angle * t).normalized() * length;
}

} // namespace engine
