/*
 * Checks Quaternion construction, conversion and interpolation by looking at what the rotations do
 * to vectors. Comparing components directly would be wrong, because q and -q are the same
 * orientation and many Euler triples describe one rotation. Angles are in degrees, and Euler
 * arguments come in x, y, z order (pitch, yaw, roll) but are applied roll first, then pitch, then
 * yaw. Scoped traces name the case that failed inside the loops. Degenerate inputs such as zero
 * vectors, opposite directions and gimbal lock have fixed results that callers can rely on.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"

using namespace engine;

namespace {

// Orientations are compared through the basis vectors they produce, so q and -q, or two Euler
// triples for the same orientation, count as equal.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b,
                                        float tol = 1e-4f) {
    const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    for (const Vector3& axis : axes) {
        Vector3 va = a * axis, vb = b * axis;
        // For small errors the distance between two rotated unit vectors is about the angle in
        // radians, so the default of 1e-4 allows roughly 0.006 degrees.
        if (Vector3::Distance(va, vb) > tol)
            return ::testing::AssertionFailure()
                   << "axis (" << axis.x << "," << axis.y << "," << axis.z << ") -> (" << va.x
                   << "," << va.y << "," << va.z << ") vs (" << vb.x << "," << vb.y << "," << vb.z
                   << ")";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    // Failure prints both vectors, which a plain boolean expectation would not. A NaN component
    // fails too, because the comparison is then false.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}

} // namespace

TEST(Quaternion, EulerTurnsFollowTheWorldConvention) {
    struct Case {
        Vector3 euler, input, expected;
    } cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()}, // yaw right
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()}, // positive pitch looks down
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()}, // roll
        {{0, 180, 0}, Vector3::right(), Vector3::left()},
        // Z first, then X, then Y: roll right->up, pitch up->forward, yaw forward->right.
        {{90, 90, 90}, Vector3::right(), Vector3::right()},
        {{90, 90, 0}, Vector3::up(), Vector3::right()},
    };
    for (const Case& c : cases) {
        // The trace attaches the Euler triple to any failure in this iteration, since the helper's
        // message shows only the resulting vectors.
        SCOPED_TRACE(::testing::Message()
                     << "Euler(" << c.euler.x << "," << c.euler.y << "," << c.euler.z << ")");
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
}

TEST(Quaternion, EulerIsYawTimesPitchTimesRoll) {
    Quaternion composed = Quaternion::AngleAxis(30, Vector3::up()) *
                          Quaternion::AngleAxis(50, Vector3::right()) *
                          Quaternion::AngleAxis(70, Vector3::forward());
    // In the product above the rightmost factor acts first, so the roll of 70 precedes the pitch
    // of 50 and the yaw of 30. The arguments here are in axis order instead.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(50, 30, 70), composed));
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // Beyond plain angles, the list covers pitches at and next to 90 degrees, negative angles and
    // turns of more than 360.
    const Vector3 angles[] = {
        {0, 0, 0},       {10, 20, 30},      {-10, -20, -30}, {45, 0, 0},       {0, 270, 0},
        {89.9f, 10, 20}, {90, 0, 0},        {90, 30, 20},    {-90, 30, 20},    {270, 45, 0},
        {90.1f, 5, 5},   {-89.99f, 170, 3}, {180, 0, 0},     {0, 0, 180},      {359, 359, 359},
        {-360, 720, 0},  {30, -200, 400},   {60, 120, -150}, {89.999f, 0, 45},
    };
    for (const Vector3& e : angles) {
        SCOPED_TRACE(::testing::Message() << "Euler(" << e.x << "," << e.y << "," << e.z << ")");
        Quaternion q = Quaternion::Euler(e);
        Vector3 back = q.eulerAngles();
        // Each returned angle must lie in the half-open range from 0 up to but not including 360,
        // even for negative input.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Only the orientation has to survive, not the numbers: a pitch of 180 may come back as
        // yaw 180 and roll 180 with no pitch.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q));
    }
}

TEST(Quaternion, EulerAnglesRoundTripNearGimbalLock) {
    // At a pitch of 90 or -90, yaw and roll turn about the same line, so only their combination
    // can be recovered. The values approach both poles from either side, and 270 and 450 reach
    // them after wrapping.
    const float pitches[] = {89.0f,  89.9f,    89.99f, 89.999f, 90.0f,  90.001f, 90.1f,
                             -89.9f, -89.999f, -90.0f, -90.01f, 270.0f, 450.0f};
    // 13 pitches, 10 yaws and 7 rolls give 910 combinations. The assertions inside are ASSERT so
    // that one broken pitch stops the test instead of flooding the output.
    for (float pitch : pitches)
        for (float yaw = -180; yaw <= 180; yaw += 37.5f)
            for (float roll = -180; roll <= 180; roll += 52.5f) {
                SCOPED_TRACE(::testing::Message()
                             << "Euler(" << pitch << "," << yaw << "," << roll << ")");
                Quaternion q = Quaternion::Euler(pitch, yaw, roll);
                Vector3 back = q.eulerAngles();
                ASSERT_TRUE(SameRotation(Quaternion::Euler(back), q, 2e-4f));
                // Saving the restored rotation again does not drift.
                Vector3 again = Quaternion::Euler(back).eulerAngles();
                // This is still compared with the original q, so the errors of both round trips
                // add up, hence the slightly wider tolerance.
                ASSERT_TRUE(SameRotation(Quaternion::Euler(again), q, 3e-4f));
            }
}

TEST(Quaternion, EulerAnglesReadBackPlainAngles) {
    // The numbers themselves come back here because the pitch stays within 90 degrees of level. In
    // the next check negative angles return shifted by a full turn, -10 as 350.
    EXPECT_TRUE(Near(Quaternion::Euler(10, 20, 30).eulerAngles(), {10, 20, 30}, 1e-3f));
    EXPECT_TRUE(Near(Quaternion::Euler(-10, -20, -30).eulerAngles(), {350, 340, 330}, 1e-3f));
    // Gimbal lock: the roll folds into the yaw (looking straight down, yaw 30 + roll 20 turns
    // the image like yaw 10 would for +90 pitch).
    Vector3 locked = Quaternion::Euler(90, 30, 20).eulerAngles();
    EXPECT_NEAR(locked.x, 90.0f, 1e-3f);
    EXPECT_NEAR(locked.z, 0.0f, 1e-3f);
    EXPECT_NEAR(locked.y, 10.0f, 1e-2f);
    // A tiny negative angle must not come back as 360.
    Vector3 tiny = Quaternion::Euler(0, -1e-6f, 0).eulerAngles();
    // Floats just below 360 are about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360 and has to
    // be brought back into range.
    EXPECT_LT(tiny.y, 360.0f);
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    } cases[] = {
        {{0, 0, 1}, {0, 1, 0}},     {{1, 0, 0}, {0, 1, 0}},      {{0, 0, -1}, {0, 1, 0}},
        {{1, 2, 3}, {0, 1, 0}},     {{0, -1, 0.01f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}},
        {{-3, 0.5f, 2}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
        // Up stays in the plane of forward and the requested up, on the requested up's side.
        Vector3 up = q * Vector3::up();
        // The cross product is normal to the plane holding forward and the requested up, so a zero
        // dot product means the resulting up lies in that plane. The next check rules out the
        // flipped solution.
        EXPECT_NEAR(Vector3::Dot(up, Vector3::Cross(c.forward, c.up).normalized()), 0.0f, 1e-5f);
        EXPECT_GT(Vector3::Dot(up, c.up), 0.0f);
        // Right-hand side of a left-handed frame: right = up x forward.
        EXPECT_TRUE(Near(q * Vector3::right(), Vector3::Cross(up, q * Vector3::forward())));
    }
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, LookRotationDegenerateInput) {
    LogCapture log;
    // A zero direction cannot be normalized, so the result is identity plus a warning rather than
    // NaN components.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity()));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Look rotation viewing vector is zero"));
    // Forward along up still points forward where asked.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up()));
}

TEST(Quaternion, FromToRotation) {
    // The opposite pairs have a zero cross product, so the turn axis cannot come from it and any
    // perpendicular axis will do. The last pair differs only in length, which must give no
    // rotation.
    const Vector3 pairs[][2] = {
        {{1, 0, 0}, {0, 1, 0}},     {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}}, {{0, 3, 0}, {0, 1, 0}},
    };
    for (const auto& p : pairs) {
        Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
        // Mapping one direction onto the other still leaves room for a twist about the target.
        // Requiring the rotation angle to equal the angle between the vectors rules that out.
        EXPECT_NEAR(Quaternion::Angle(q, Quaternion::identity()), Vector3::Angle(p[0], p[1]),
                    1e-2f);
    }
}

TEST(Quaternion, AngleAxisAndBack) {
    // The axis has length sqrt(2) and is normalized on the way in; otherwise the quaternion would
    // not be unit length and the angle would not read back as 75.
    Quaternion q = Quaternion::AngleAxis(75, Vector3(1, 1, 0));
    float angle = 0;
    Vector3 axis;
    q.ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75.0f, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).normalized()));
    // A zero rotation has no axis of its own, so the X axis is the agreed answer.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::right()));
    // A zero axis gives identity, not a quaternion with NaN components.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, Vector3::zero()), Quaternion::identity()));
}

TEST(Quaternion, InverseAngleAndEquality) {
    Quaternion q = Quaternion::Euler(20, 40, 60);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-4f));
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 70, 0)), 60.0f,
                1e-3f);
    // Negating all four components describes the same rotation, and equality must treat it so.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    // Equality has a tolerance. The dot product uses half the angle: 0.05 degrees apart gives
    // about 1 - 9.5e-8, which counts as equal, while 1 degree gives about 1 - 3.8e-5, which does
    // not.
    EXPECT_TRUE(Quaternion::Euler(0, 30, 0) == Quaternion::Euler(0, 30.05f, 0));
    EXPECT_TRUE(Quaternion::Euler(0, 30, 0) != Quaternion::Euler(0, 31, 0));
}

TEST(Quaternion, NormalizeZeroGivesIdentity) {
    // A zero quaternion has no direction to keep, so normalizing it yields identity instead of
    // dividing by zero.
    Quaternion z(0, 0, 0, 0);
    Quaternion n = Quaternion::Normalize(z);
    EXPECT_EQ(n.w, 1.0f);
    EXPECT_EQ(n.x, 0.0f);
    Quaternion s = Quaternion(0, 2, 0, 0).normalized();
    EXPECT_FLOAT_EQ(s.y, 1.0f);
}

TEST(Quaternion, InterpolationTakesShorterArc) {
    // The stored half angles are 5 and 175 degrees, so the dot product is cos(170), which is
    // negative. Interpolation has to flip one sign, or it would travel the long way round.
    Quaternion a = Quaternion::Euler(0, 10, 0), b = Quaternion::Euler(0, 350, 0);
    // 10 -> 350 the short way passes through 0, not 180.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::identity()));
    // From 10 towards 100, a quarter of the 90 degree arc gives 10 + 22.5 = 32.5.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, Quaternion::Euler(0, 100, 0), 0.25f),
                             Quaternion::Euler(0, 32.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 7.0f), b)); // clamped
    // Without clamping, t = 3 carries on past the end to three times the 10 degree turn.
    EXPECT_TRUE(SameRotation(
        Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::Euler(0, 10, 0), 3.0f),
        Quaternion::Euler(0, 30, 0)));
}

TEST(Quaternion, RotateTowardsStepsWithoutOvershoot) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    Quaternion step = Quaternion::RotateTowards(from, to, 30);
    // The step is the given 30 degrees out of 90, and the next check finds the remaining 60, so
    // the step stays on the direct arc.
    EXPECT_NEAR(Quaternion::Angle(from, step), 30.0f, 1e-2f);
    EXPECT_NEAR(Quaternion::Angle(step, to), 60.0f, 1e-2f);
    // A step larger than the remaining angle lands on the target instead of passing it.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 500), to));
}
