#include "platform/core/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

void RandomGenerator::InitState(std::uint32_t seed) {
    // Spread the seed over the four words (the Mersenne Twister's initialisation multiplier), so
    // nearby seeds start far apart. Never all zero: the multiplier step adds 1 each time.
    state_.s0 = seed;
    state_.s1 = state_.s0 * 1812433253u + 1u;
    state_.s2 = state_.s1 * 1812433253u + 1u;
    state_.s3 = state_.s2 * 1812433253u + 1u;
}

void RandomGenerator::SetState(const State& state) {
    if ((state.s0 | state.s1 | state.s2 | state.s3) == 0u) {
        InitState(0);
        return;
    }
    state_ = state;
}

std::uint32_t RandomGenerator::NextUInt() {
    // Marsaglia's xorshift128.
    std::uint32_t t = state_.s0 ^ (state_.s0 << 11);
    state_.s0 = state_.s1;
    state_.s1 = state_.s2;
    state_.s2 = state_.s3;
    state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t ^ (t >> 8);
    return state_.s3;
}

float RandomGenerator::Value() {
    // 23 random bits over 2^23 - 1 steps: 0 and 1 are both reachable and every step is exact.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

float RandomGenerator::Range(float min, float max) {
    float t = Value();
    // Written so t == 1 lands exactly on max.
    return t == 1.0f ? max : min + (max - min) * t;
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Multiply-shift maps 32 random bits onto the span without a modulo's bias towards low values.
    auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32);
    return static_cast<int>(min + offset);
}

Vector3 RandomGenerator::onUnitSphere() {
    // Uniform on the sphere: z uniform in [-1, 1], longitude uniform (Archimedes).
    float z = Range(-1.0f, 1.0f);
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Mathf::Max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
    // Cube root of the radius fraction keeps the density uniform over the volume.
    Vector3 dir = onUnitSphere();
    return dir * std::cbrt(Value());
}

Vector2 RandomGenerator::insideUnitCircle() {
    float angle = Range(0.0f, 2.0f * Mathf::PI);
    float r = std::sqrt(Value());
    return {r * std::cos(angle), r * std::sin(angle)};
}

Quaternion RandomGenerator::rotation() {
    // Shoemake's uniform random rotation.
    float u1 = Value(), u2 = Value(), u3 = Value();
    float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
    float t2 = 2.0f * Mathf::PI * u2, t3 = 2.0f * Mathf::PI * u3;
    return Quaternion::Normalize(
        Quaternion(a * std::sin(t2), a * std::cos(t2), b * std::sin(t3), b * std::cos(t3)));
}

RandomGenerator& Random::Global() {
    static RandomGenerator generator(
        static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    return generator;
}

} // namespace engine
