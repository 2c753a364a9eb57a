/*
 * Exercises the vector types on small inputs whose results can be worked out by hand, in a
 * left-handed space with +X right, +Y up and +Z forward. Many results that go through roots or
 * trigonometry are compared within a stated tolerance, while others rely on the vectors' own ==,
 * which is approximate too. Degenerate inputs such as zero, parallel and opposite vectors are
 * covered beside the ordinary ones, because there a direction or axis has to be chosen. The
 * damping loops carry a velocity from one call to the next.
 */
#include <gtest/gtest.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

using namespace engine;

namespace {
::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    // The tolerance bounds the straight-line distance between the points, not each component. A
    // NaN distance makes the comparison false and so reports a failure.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}
} // namespace

TEST(Vector3, LeftHandedBasis) {
    // Operand order sets the sign: (0,1,0) x (0,0,1) gives x = 1*1 - 0*0 = 1, and swapping the two
    // would give left instead.
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up()));
    // Turning from forward to right about up is positive, like a positive yaw.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90,
                1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90,
                1e-4f);
}

TEST(Vector3, Arithmetic) {
    Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
    // Runs the compound operators in a chain: a + b - a leaves b, and times 2 over 4 halves it to
    // (2, -2.5, 3).
    Vector3 c = a;
    c += b;
    c -= a;
    c *= 2;
    c /= 4;
    EXPECT_EQ(c, b / 2.0f);
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
    // Indexing must return a reference here, so that writing c[1] changes c.y.
    c[1] = 9;
    EXPECT_EQ(c.y, 9.0f);
    // 1*4 + 2*(-5) + 3*6 = 12.
    EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 12.0f);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, -10, 18));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(1, -5, 3));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(4, 2, 6));
}

TEST(Vector3, EqualityIsApproximate) {
    // The cut-off lies between a difference of about 1e-6 and one of about 1e-4, so EXPECT_EQ on
    // vectors cannot reveal errors of the smaller size.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000001f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
}

TEST(Vector3, LengthAndDirection) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).sqrMagnitude(), 25.0f);
    EXPECT_TRUE(Near(Vector3(0, 0, 5).normalized(), Vector3::forward()));
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero()); // too short for a direction
    Vector3 v(0, 3, 4);
    // Normalize changes the vector in place, whereas normalized() above returns the result.
    v.Normalize();
    EXPECT_FLOAT_EQ(v.magnitude(), 1.0f);
    // Length 5 cut to 2.5 halves the vector; the next one, of length 1 under a limit of 2, must
    // come back unchanged rather than stretched.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 3, 4), 2.5f), Vector3(0, 1.5f, 2)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2), Vector3(0, 1, 0));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
}

TEST(Vector3, AnglesAndProjections) {
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3(1, 1, 0)), 45.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(Vector3::right(), Vector3::left()), 180.0f, 1e-4f);
    // A zero vector has no direction, so the angle is defined as 0 instead of coming out as NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::up()), 0.0f);
    // The length of the vector projected onto cancels out: 30 / 100 * 10 = 3.
    EXPECT_TRUE(Near(Vector3::Project(Vector3(2, 3, 4), Vector3(0, 10, 0)), Vector3(0, 3, 0)));
    EXPECT_EQ(Vector3::Project(Vector3(2, 3, 4), Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(Vector3(2, 3, 4), Vector3::up()), Vector3(2, 0, 4)));
    // Only the part along the normal flips: the dot product is -1, so (1,-1,0) + 2*(0,1,0) =
    // (1,1,0).
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
}

TEST(Vector3, Motion) {
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(10, 0, 0), 0.25f), Vector3(2.5f, 0, 0));
    // Lerp clamps the factor 2 to 1 and stops at the end point; LerpUnclamped below runs on to 20.
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3(10, 0, 0), 2), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped(Vector3::zero(), Vector3(10, 0, 0), 2), Vector3(20, 0, 0));
    EXPECT_TRUE(
        Near(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 3), Vector3(0, 0, 3)));
    // The remaining distance of 1 is less than the step of 3, so the result is the target itself
    // with no overshoot.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 1), 3), Vector3(0, 0, 1));

    // SmoothDamp keeps its momentum in vel, which must persist between calls. 300 steps of 1/60 s
    // make 5 s, twenty times the smoothing time, enough to settle.
    Vector3 pos(0, 0, 0), vel;
    for (int i = 0; i < 300; ++i)
        pos = Vector3::SmoothDamp(pos, Vector3(3, 0, 4), vel, 0.25f, Mathf::Infinity, 1.0f / 60);
    EXPECT_TRUE(Near(pos, Vector3(3, 0, 4), 1e-3f));
    // The speed limit caps the distance covered per step.
    Vector3 p2, v2;
    Vector3 next = Vector3::SmoothDamp(p2, Vector3(100, 0, 0), v2, 0.1f, 2, 0.1f);
    // 2 units a second for 0.1 s allows 0.2 units; the factor 1.01 leaves one percent for
    // rounding.
    EXPECT_LE(next.magnitude(), 2 * 0.1f * 1.01f);
}

TEST(Vector3, OrthoNormalize) {
    // The slide down a slope: the normal's mirror image in the ground plane, made perpendicular
    // to the normal, is the unit vector straight down the slope.
    Vector3 n = Quaternion::AngleAxis(50, Vector3::forward()) * Vector3::up();
    Vector3 down(n.x, -n.y, n.z);
    // Argument order matters: the first vector keeps its direction and is only scaled, while the
    // second loses its part along the first before being scaled.
    Vector3::OrthoNormalize(n, down);
    EXPECT_NEAR(down.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n, down), 0.0f, 1e-5f);
    EXPECT_LT(down.y, 0.0f);
    // The normal leans 50 degrees from up, so the slope falls 50 degrees below the horizontal,
    // which is 90 - 50 = 40 from straight down.
    EXPECT_NEAR(Vector3::Angle(down, Vector3::down()), 40.0f, 1e-3f);
    EXPECT_NEAR(down.z, 0.0f, 1e-6f); // stays in the plane of the slope's fall line

    struct Case {
        Vector3 normal, tangent;
    } cases[] = {
        {Vector3(0, 5, 0), Vector3(3, 2, 0)},   // a long normal, a slanted tangent
        {Vector3::zero(), Vector3(0, 1, 1)},    // no normal: +X stands in
        {Vector3(0, 0, 2), Vector3(0, 0, -7)},  // tangent along the normal
        {Vector3(1, 1, 1), Vector3::zero()},    // no tangent
    };
    // Each case is copied because OrthoNormalize writes to its arguments. Only unit length and
    // perpendicularity are checked, since they must hold whichever substitute direction is chosen.
    for (auto c : cases) {
        Vector3::OrthoNormalize(c.normal, c.tangent);
        EXPECT_NEAR(c.normal.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(c.tangent.magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(c.normal, c.tangent), 0.0f, 1e-5f);
    }
    Vector3 a(0, 5, 0), b(3, 2, 0), c(1, 1, 1);
    // b loses its 2 along up and leaves (3,0,0); c then loses its parts along both and leaves
    // (0,0,1).
    Vector3::OrthoNormalize(a, b, c);
    EXPECT_TRUE(Near(a, Vector3::up()));
    EXPECT_TRUE(Near(b, Vector3::right()));
    EXPECT_TRUE(Near(c, Vector3::forward()));
    // f lies along d, so nothing remains of it once d is removed. The replacement may point either
    // way along forward, hence the absolute value below.
    Vector3 d = Vector3::right(), e = Vector3::up(), f = Vector3::right() * 2; // binormal in plane
    Vector3::OrthoNormalize(d, e, f);
    EXPECT_NEAR(std::fabs(Vector3::Dot(f, Vector3::forward())), 1.0f, 1e-5f);
}

TEST(Vector3, RotateTowards) {
    // RotateTowards takes its angle in radians, so degree values are multiplied by this.
    const float deg = Mathf::Deg2Rad;
    // A step of 30 degrees out of 90, with the length moving by at most 1.
    Vector3 v = Vector3::RotateTowards(Vector3(2, 0, 0), Vector3(0, 0, 5), 30 * deg, 1);
    EXPECT_NEAR(Vector3::Angle(v, Vector3::right()), 30.0f, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(v, Vector3::forward()), 60.0f, 1e-3f);
    // Length moves separately from direction: from 2 towards 5 by at most 1 gives 3.
    EXPECT_NEAR(v.magnitude(), 3.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
    // Enough of a turn and length lands exactly on the target, never past it.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3(2, 0, 0), Vector3(0, 0, 5), 4, 10),
                     Vector3(0, 0, 5)));
    // A negative step turns away, and stops pointing opposite.
    Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -30 * deg, 0);
    // The vectors start 90 degrees apart, and turning 30 away makes 120.
    EXPECT_NEAR(Vector3::Angle(away, Vector3::right()), 120.0f, 1e-3f);
    // 4 radians is about 229 degrees, but only 90 are left before the vector points opposite to
    // right, so it stops at left.
    Vector3 far = Vector3::RotateTowards(Vector3::forward(), Vector3::right(), -4, 0);
    EXPECT_TRUE(Near(far, Vector3::left()));
    // Opposite vectors still turn, about some perpendicular axis.
    Vector3 opp = Vector3::RotateTowards(Vector3::up(), Vector3::down(), 90 * deg, 0);
    // The axis is left open for opposite vectors, so the test checks the angle turned and not the
    // direction reached.
    EXPECT_NEAR(Vector3::Angle(opp, Vector3::up()), 90.0f, 1e-3f);
    // No direction: moves as MoveTowards.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::zero(), Vector3(0, 4, 0), 1, 1),
                     Vector3(0, 1, 0)));
}

TEST(Vector3, Slerp) {
    // Half-way between two perpendicular vectors of lengths 1 and 3: 45 degrees, length 2.
    Vector3 mid = Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 0.5f);
    EXPECT_NEAR(mid.magnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::right()), 45.0f, 1e-3f);
    EXPECT_NEAR(mid.x, mid.z, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 0), Vector3::right()));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 1), Vector3(0, 0, 3)));
    // The factor 7 is clamped to 1, giving the end point with its length of 3.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 7), Vector3(0, 0, 3)));
    // Unclamped goes on round the circle.
    Vector3 past = Vector3::SlerpUnclamped(Vector3::right(), Vector3::forward(), 2);
    // Factor 2 doubles the 90-degree turn from right to forward, ending 180 degrees from right.
    EXPECT_TRUE(Near(past, Vector3::left(), 1e-4f));
    // Opposite vectors go round some perpendicular axis; a zero vector gives a straight line.
    Vector3 half = Vector3::Slerp(Vector3::up(), Vector3::down() * 3, 0.5f);
    EXPECT_NEAR(Vector3::Angle(half, Vector3::up()), 90.0f, 1e-3f);
    // Length is blended apart from the angle: half-way between 1 and 3 is 2, even though the
    // directions cancel.
    EXPECT_NEAR(half.magnitude(), 2.0f, 1e-5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::zero(), Vector3(0, 4, 0), 0.25f), Vector3(0, 1, 0)));
}

TEST(Vector2, Basics) {
    // Positive turns in 2D run from +X to +Y; Perpendicular and SignedAngle have to agree on that.
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Vector2(3, 4).magnitude(), 5.0f);
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(Vector2::MoveTowards(Vector2(), Vector2(10, 0), 4), Vector2(4, 0));
    // The second argument becomes z on the way to 3D, and z is dropped on the way back.
    EXPECT_EQ(ToVector3(Vector2(1, 2), 3), Vector3(1, 2, 3));
    EXPECT_EQ(ToVector2(Vector3(1, 2, 3)), Vector2(1, 2));
    Vector2 pos, vel;
    // 5 s of steps is 25 smoothing times; vel again carries over from step to step.
    for (int i = 0; i < 300; ++i)
        pos = Vector2::SmoothDamp(pos, Vector2(-2, 5), vel, 0.2f, Mathf::Infinity, 1.0f / 60);
    EXPECT_NEAR(pos.x, -2.0f, 1e-3f);
    EXPECT_NEAR(pos.y, 5.0f, 1e-3f);
}

TEST(Vector4, Basics) {
    Vector4 v(Vector3(1, 2, 3), 4);
    EXPECT_EQ(v.w, 4.0f);
    EXPECT_EQ(v.xyz(), Vector3(1, 2, 3));
    // The dot product with all ones sums the components, w included: 1 + 2 + 3 + 4 = 10.
    EXPECT_FLOAT_EQ(Vector4::Dot(v, Vector4::one()), 10.0f);
    EXPECT_EQ(v * 2, Vector4(2, 4, 6, 8));
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).normalized().magnitude(), 1.0f);
}
