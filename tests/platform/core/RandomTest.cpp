/*
 * Checks the random generator both as separate RandomGenerator objects and as the shared static
 * Random stream. Seeds are fixed, so the statistical checks give the same result on every run.
 * Each draw advances the state, so reproducing a sequence takes the same seed or a restored state
 * and then the same calls in the same order. The static stream is global, so tests that use it
 * seed it first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "platform/core/Random.h"

using namespace engine;

TEST(Random, IsMarsagliasXorshift128) {
    // The reference generator with the published start state; its first output is well known.
    RandomGenerator g;
    g.SetState({123456789u, 362436069u, 521288629u, 88675123u});
    EXPECT_EQ(g.NextUInt(), 3701687786u);
}

TEST(Random, SameSeedSameSequence) {
    RandomGenerator a(42), b(42), c(43);
    std::vector<float> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        fromA.push_back(a.Value());
        fromB.push_back(b.Value());
        fromC.push_back(c.Value());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);

    Random::InitState(7);
    float first = Random::Value();
    int second = Random::Range(0, 1000);
    // The state is saved after two draws, so restoring it must make the next value the third one
    // again.
    RandomGenerator::State saved = Random::GetState();
    float third = Random::Value();
    Random::InitState(7);
    EXPECT_EQ(Random::Value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), third);
}

TEST(Random, StaticStreamMatchesAnInstanceWithTheSameSeed) {
    Random::InitState(99);
    RandomGenerator own(99);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), own.Range(-5.0f, 5.0f));
}

TEST(Random, IntRangeExcludesMax) {
    RandomGenerator g(1);
    std::set<int> seen;
    // With three possible results, 2000 draws make it practically impossible to miss one.
    for (int i = 0; i < 2000; ++i) {
        int v = g.Range(-1, 2);
        ASSERT_GE(v, -1);
        ASSERT_LT(v, 2);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    // Empty and reversed ranges return the first argument.
    EXPECT_EQ(g.Range(5, 5), 5);
    EXPECT_EQ(g.Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range is 2^32 - 1, which overflows int, so it has to be computed in
        // unsigned or wider arithmetic.
        int wide = g.Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
    }
}

TEST(Random, FloatRangesAreInclusiveAndCovered) {
    RandomGenerator g(2);
    // The extremes start at the opposite ends so that draws pull them outwards.
    float lo = 1, hi = 0, sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        float v = g.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v), hi = std::max(hi, v), sum += v;
        float r = g.Range(-2.0f, 3.0f);
        ASSERT_GE(r, -2.0f);
        ASSERT_LE(r, 3.0f);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // The mean of 20000 uniform values has a standard error near 0.002, so 0.01 leaves about five
    // of them.
    EXPECT_NEAR(sum / n, 0.5f, 0.01f);
    EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, GeometricSamples) {
    RandomGenerator g(3);
    Vector3 meanOnSphere;
    int innerHalf = 0;
    const int n = 5000;
    for (int i = 0; i < n; ++i) {
        Vector3 on = g.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        meanOnSphere += on / n;
        Vector3 in = g.insideUnitSphere();
        ASSERT_LE(in.magnitude(), 1.0f + 1e-6f);
        if (in.magnitude() < 0.5f) ++innerHalf;
        ASSERT_LE(g.insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        Quaternion q = g.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Uniform: no preferred direction, and an eighth of the volume lies within radius 0.5.
    EXPECT_LT(meanOnSphere.magnitude(), 0.05f);
    // The standard error of this fraction is about 0.005, so the tolerance is roughly four of
    // them.
    EXPECT_NEAR(innerHalf / float(n), 0.125f, 0.02f);
}

TEST(Random, AllZeroStateIsRefused) {
    RandomGenerator g;
    // Shifts and XORs turn zero into zero, so an all-zero state would repeat 0 forever and has to
    // be replaced.
    g.SetState({0, 0, 0, 0});
    std::set<std::uint32_t> values;
    for (int i = 0; i < 10; ++i)
        values.insert(g.NextUInt());
    // A stuck generator would leave a single value in the set.
    EXPECT_GT(values.size(), 5u);
}
