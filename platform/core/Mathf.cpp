/*
 * Works out the longer Mathf helpers, with no state of its own: SmoothDamp keeps its velocity in a
 * variable the caller owns. The angle helpers, in degrees, rest on Repeat, which wraps a
 * difference into one turn; those above 180 then become negative, giving the short way round.
 * Their results aren't wrapped again, so they can leave 0 to 360.
 */
#include "platform/core/Mathf.h"

namespace engine {

// Starts from the first element, not 0, so a list of only positive values still gives its true
// minimum.
float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float r = *values.begin();
    for (float v : values)
        r = v < r ? v : r;
    return r;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0) return 0.0f;
    float r = *values.begin();
    for (float v : values)
        r = v > r ? v : r;
    return r;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int r = *values.begin();
    for (int v : values)
        r = v < r ? v : r;
    return r;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0) return 0;
    int r = *values.begin();
    for (int v : values)
        r = v > r ? v : r;
    return r;
}

float Mathf::Round(float f) {
    // Done by hand rather than with rint/nearbyint, which follow the (changeable) FPU rounding
    // mode. f - floor(f) is exact for every float.
    if (!std::isfinite(f)) return f;
    float lower = std::floor(f);
    float diff = f - lower;
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// From 350 to 10 the difference -340 wraps to 20, so t = 0.5 gives 360 and t = 1 gives 370, not
// 10.
float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

// Lands exactly on target once it is within maxDelta, so repeated calls settle. A negative
// maxDelta moves away from target.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    // Clamping first matters: the cubic turns back outside 0 to 1. t = 0.25 becomes 0.15625.
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // No time passed: nothing moves (the overshoot branch below would divide by it).
    if (!(deltaTime > 0.0f)) return current;
    // Critically damped spring, integrated with a Taylor approximation of exp(-omega * dt).
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // The speed limit may pull target closer below, but the overshoot test needs the real one.
    float originalTarget = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // Uses the old velocity, so it must be computed before currentVelocity is overwritten.
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the real target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Swaps target for the equivalent angle nearest to current: 350 towards 10 becomes 350 towards
    // 370.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // Floor rather than truncation makes negatives wrap upwards: t = -30 with length 360 gives
    // 330.
    float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds up to exactly length; keep the range half-open.
    return r >= length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    // Subtracting one first keeps exact powers as they are. For 5, 4 (100) smears to 7 (111) and
    // plus one is 8. Values above 2^30 come out negative, which ClosestPowerOfTwo checks for.
    auto v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    int next = NextPowerOfTwo(value);
    int prev = next >> 1;
    if (next < 0) return 1 << 30; // past the largest int power of two
    // 5 lies between 4 and 8 and gives 4; 6 is a tie and gives 8.
    return (value - prev < next - value) ? prev : next;
}

} // namespace engine
