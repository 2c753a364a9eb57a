/*
 * Checks the scalar helpers of Mathf by calling its static functions with hand-worked inputs and
 * comparing exactly where the result must be exact, or within a tolerance where float error is
 * expected. Table-driven cases stream their input into the failure message, so a failing row can
 * be found. Most calls are independent. The SmoothDamp tests are not: the caller owns the velocity
 * and must pass the same variable back every frame, together with the value just returned.
 */
#include <gtest/gtest.h>

#include "platform/core/Mathf.h"

using namespace engine;

TEST(Mathf, RoundIsHalfToEven) {
    struct Case {
        float in, out;
    } cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {2.4f, 2},
        {2.6f, 3},
        {-0.4f, 0},
        {-2.6f, -3},
        {0.8f * 100, 80},         // float product is exactly 80; either way it is not 81
        {8388609.0f, 8388609.0f}, // large floats are already whole
        {0.49999997f, 0},         // the float just below a half
    };
    for (const Case& c : cases) {
        // The comparison is exact, yet -0.4 may round to either 0 or -0, because the two compare
        // equal.
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    EXPECT_EQ(Mathf::Round(static_cast<float>(0.8 * 100.0)), 80.0f);
}

TEST(Mathf, AnglesWrap) {
    struct Case {
        float current, target, delta;
    } deltas[] = {
        {0, 190, -170}, {0, 180, 180}, {180, 0, 180}, {0, -180, 180}, {10, 350, -20},
        {350, 10, 20},  {0, 540, 180}, {720, 0, 0},   {-90, 90, 180}, {45, 44, -1},
    };
    // The delta is the shortest signed turn: 0 to 190 would be +190, past a half turn, so it
    // becomes 190 - 360 = -170. An exact half turn is +180 in both directions, which is why 0 to
    // -180 also expects 180.
    for (const Case& c : deltas)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;

    // The result is current plus a share of the short delta and is not wrapped: 350 + 0.5 * 20 =
    // 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f);
    // The step of 50 exceeds the 20 degrees left, so the target comes back as it was passed in, 10
    // rather than 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10.0f);
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-10, 360), 350);
    EXPECT_FLOAT_EQ(Mathf::Repeat(720, 360), 0);
    // A tiny negative value rounds to 360 in float; the range stays half-open.
    EXPECT_LT(Mathf::Repeat(-1e-6f, 360), 360.0f);
    // A zero length must give 0; a NaN from dividing by it would fail this comparison.
    EXPECT_EQ(Mathf::Repeat(5, 0), 0.0f);
    const float pingPong[][2] = {{0, 0}, {1, 1}, {2, 2},  {3, 1},
                                 {4, 0}, {5, 1}, {-1, 1}, {6.5f, 1.5f}};
    // With length 2 the wave repeats every 4: 6.5 wraps to 2.5 and reflects to 4 - 2.5 = 1.5,
    // while -1 wraps to 3 and reflects to 1.
    for (const auto& p : pingPong)
        EXPECT_FLOAT_EQ(Mathf::PingPong(p[0], 2), p[1]) << p[0];
}

TEST(Mathf, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float value = 0, velocity = 0, previous = 0;
    const float dt = 1.0f / 60.0f;
    // 300 frames at 1/60 s are 5 seconds, many times the 0.3 s smoothing time. ASSERT stops at the
    // first frame that overshoots or moves backwards.
    for (int frame = 0; frame < 300; ++frame) {
        value = Mathf::SmoothDamp(value, 10, velocity, 0.3f, Mathf::Infinity, dt);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    // About smoothTime in, a critically damped spring has covered most of the way.
    float v2 = 0, vel2 = 0;
    for (int frame = 0; frame < 18; ++frame)
        v2 = Mathf::SmoothDamp(v2, 10, vel2, 0.3f, 1e9f, dt);
    EXPECT_GT(v2, 5.0f);
    EXPECT_LT(v2, 9.5f);
}

TEST(Mathf, SmoothDampSpeedLimitAndZeroTime) {
    float value = 0, velocity = 0;
    const float dt = 0.02f;
    for (int i = 0; i < 50; ++i) {
        float before = value;
        value = Mathf::SmoothDamp(value, 100, velocity, 0.1f, 5, dt);
        // A limit of 5 units per second allows 0.1 per 0.02 s step; the extra 1% absorbs rounding.
        EXPECT_LE(value - before, 5 * dt * 1.01f);
    }
    float v = 3;
    EXPECT_EQ(Mathf::SmoothDamp(3, 3, v, 0.5f, Mathf::Infinity, 0), 3.0f);
    EXPECT_EQ(v, 3.0f); // no NaN from a zero frame time
    float angleVel = 0, angle = 350;
    for (int i = 0; i < 600; ++i)
        angle = Mathf::SmoothDampAngle(angle, 10, angleVel, 0.2f, Mathf::Infinity, dt);
    EXPECT_NEAR(angle, 370.0f, 1e-2f); // went the short way, up through 360
}

TEST(Mathf, Approximately) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.00001f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)); // relative tolerance
    EXPECT_TRUE(Mathf::Approximately(0.0f, 1e-44f));      // 8 smallest floats
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    // This is the smallest subnormal float, so the check against zero below also fails if
    // subnormals are flushed to zero.
    EXPECT_EQ(Mathf::Epsilon, 1.401298e-45f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
}

TEST(Mathf, Basics) {
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    // Lerp clamps t to 1 and stops at 10, whereas LerpUnclamped extrapolates to 20.
    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // An empty range has no meaningful fraction, so the result is 0 instead of a division by zero.
    EXPECT_EQ(Mathf::InverseLerp(10, 10, 15), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_LT(Mathf::SmoothStep(0, 10, 0.1f), 1.0f); // eases in
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 7, 2}), 7);
    // The list type is spelled out because empty braces give template deduction nothing to work
    // with. An empty list yields 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
    EXPECT_NEAR(90 * Mathf::Deg2Rad, Mathf::PI / 2, 1e-6f);
    EXPECT_NEAR(Mathf::PI * Mathf::Rad2Deg, 180.0f, 1e-4f);
}

TEST(Mathf, PowersOfTwo) {
    const int next[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {8, 8}, {1000, 1024}};
    for (const auto& n : next)
        EXPECT_EQ(Mathf::NextPowerOfTwo(n[0]), n[1]) << n[0];
    // 5 is nearer to 4 than to 8, while 6 lies exactly between them and goes up.
    const int closest[][2] = {{1, 1}, {3, 4}, {5, 4}, {6, 8}, {7, 8}, {1100, 1024}};
    for (const auto& c : closest)
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c[0]), c[1]) << c[0];
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1));
    EXPECT_TRUE(Mathf::IsPowerOfTwo(1024));
    // Zero needs its own case, since the usual n & (n - 1) test alone would accept it.
    EXPECT_FALSE(Mathf::IsPowerOfTwo(0));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(6));
    EXPECT_FALSE(Mathf::IsPowerOfTwo(-8));
}
