#pragma once
// Deterministic pseudo-random numbers (xorshift128). The same seed gives the same sequence on
// every platform and library version, which replays and tests rely on; std distributions don't.
#include <cstdint>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace engine {

// One independent stream. Not thread-safe; give each thread its own.
class RandomGenerator {
public:
    struct State {
        std::uint32_t s0, s1, s2, s3;
    };

    explicit RandomGenerator(std::uint32_t seed = 0) { InitState(seed); }

    void InitState(std::uint32_t seed);
    State GetState() const { return state_; }
    // An all-zero state would only ever produce zeros; it is replaced by the seed-0 state.
    void SetState(const State& state);

    std::uint32_t NextUInt();
    // [0, 1], both ends included.
    float Value();
    // [min, max], both ends included.
    float Range(float min, float max);
    // [min, max): max is excluded; returns min when max <= min.
    int Range(int min, int max);
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // Uniformly distributed over all orientations.
    Quaternion rotation();

private:
    State state_{};
};

// The game-wide stream. Seeded from the clock at start-up; InitState makes it repeatable.
// Main thread only, like the rest of the game logic.
class Random {
public:
    static void InitState(std::uint32_t seed) { Global().InitState(seed); }
    static RandomGenerator::State GetState() { return Global().GetState(); }
    static void SetState(const RandomGenerator::State& s) { Global().SetState(s); }
    static float Value() { return Global().Value(); }
    static float Range(float min, float max) { return Global().Range(min, max); }
    static int Range(int min, int max) { return Global().Range(min, max); }
    static Vector3 insideUnitSphere() { return Global().insideUnitSphere(); }
    static Vector2 insideUnitCircle() { return Global().insideUnitCircle(); }
    static Vector3 onUnitSphere() { return Global().onUnitSphere(); }
    static Quaternion rotation() { return Global().rotation(); }

private:
    static RandomGenerator& Global();
};

} // namespace engine
