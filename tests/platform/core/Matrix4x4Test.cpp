/*
 * Checks Matrix4x4 from its storage order up to the transforms built on it: placement, products,
 * inverses, projections and look-at. Most expectations come from a second route, such as rotating
 * and scaling a point by hand or multiplying a matrix by its inverse, so a wrong convention shows
 * up as a mismatch. Vectors are columns, so the rightmost factor of a product acts first.
 * Projections view along +Z and map depth to -1..1. The two helpers return assertion results that
 * print the offending values.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Matrix4x4.h"

using namespace engine;

namespace {
::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    // A NaN distance compares false here, so a NaN coordinate fails instead of passing.
    if (Vector3::Distance(a, b) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs ("
                                         << b.x << "," << b.y << "," << b.z << ")";
}
::testing::AssertionResult NearIdentity(const Matrix4x4& m, float tol = 1e-4f) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::fabs(m(r, c) - (r == c ? 1.0f : 0.0f)) > tol)
                return ::testing::AssertionFailure()
                       << "element (" << r << "," << c << ") = " << m(r, c);
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 m = Matrix4x4::Translate(Vector3(1, 2, 3));
    // The flat index is column * 4 + row, so the x translation at row 0, column 3 sits at 12.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m(0, 3), 1.0f);
    EXPECT_EQ(m.GetColumn(3), Vector4(1, 2, 3, 1));
    EXPECT_EQ(m.GetRow(0), Vector4(1, 0, 0, 1));
    m.SetColumn(1, Vector4(5, 6, 7, 8));
    EXPECT_EQ(m.m[4], 5.0f);
    EXPECT_EQ(m(3, 1), 8.0f);
    m.SetRow(2, Vector4(9, 9, 9, 9));
    EXPECT_EQ(m.m[2], 9.0f);
    // Row 2 is spread over the array with a stride of 4: indices 2, 6, 10 and 14.
    EXPECT_EQ(m.m[14], 9.0f);
    m(3, 0) = 4;
    EXPECT_EQ(m.m[3], 4.0f);
    // Element (0, 3) of m still holds the translation 1, so reading 4 here proves that rows and
    // columns were swapped.
    EXPECT_EQ(m.transpose()(0, 3), 4.0f);
}

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    Vector3 pos(1, 2, 3), scale(2, 3, 4);
    Quaternion rot = Quaternion::Euler(30, 45, 60);
    Matrix4x4 m = Matrix4x4::TRS(pos, rot, scale);
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-2, 0.5f, 7}};
    for (const Vector3& p : points) {
        // The expected point is computed without a matrix: scale per axis, then rotate, then
        // translate.
        Vector3 expected = rot * Vector3::Scale(scale, p) + pos;
        EXPECT_TRUE(Near(m.MultiplyPoint3x4(p), expected));
        EXPECT_TRUE(Near(m.MultiplyPoint(p), expected));
        // A direction takes rotation and scale but no translation, so pos is missing from the
        // expectation.
        EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(scale, p)));
    }
    EXPECT_TRUE(Near(m.GetPosition(), pos));
    EXPECT_TRUE(m == Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
    EXPECT_TRUE(
        Matrix4x4::TRS(Vector3::zero(), Quaternion::identity(), Vector3::one()).isIdentity());
}

TEST(Matrix4x4, ProductComposes) {
    Matrix4x4 a = Matrix4x4::TRS(Vector3(1, 0, 0), Quaternion::Euler(0, 90, 0), Vector3::one());
    Matrix4x4 b = Matrix4x4::TRS(Vector3(0, 2, 0), Quaternion::Euler(45, 0, 0), Vector3(2, 2, 2));
    Vector3 p(0.5f, -1, 3);
    // a * b applies b first, then a.
    EXPECT_TRUE(Near((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p))));
    Vector4 h = (a * b) * Vector4(p, 1);
    EXPECT_TRUE(Near(h.xyz(), a.MultiplyPoint(b.MultiplyPoint(p))));
    // Both factors are affine, with a last row of 0, 0, 0, 1, so w stays 1 and no divide is
    // needed.
    EXPECT_FLOAT_EQ(h.w, 1.0f);
}

TEST(Matrix4x4, Inverse) {
    Matrix4x4 trs =
        Matrix4x4::TRS(Vector3(5, -2, 7), Quaternion::Euler(10, 200, -35), Vector3(0.5f, 2, 3));
    EXPECT_TRUE(NearIdentity(trs * trs.inverse()));
    EXPECT_TRUE(NearIdentity(trs.inverse() * trs));
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    // The tolerance is looser because depths from 0.3 to 1000 produce elements of very different
    // size, which costs float precision.
    EXPECT_TRUE(NearIdentity(proj * proj.inverse(), 1e-3f));
    EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);

    // A zero Y scale flattens space onto a plane, so the determinant is 0 and no inverse exists.
    Matrix4x4 singular = Matrix4x4::Scale(Vector3(1, 0, 1));
    // Starting from identity shows that a failed TryInverse overwrites the output with zero rather
    // than leaving it alone.
    Matrix4x4 out = Matrix4x4::identity();
    EXPECT_FALSE(Matrix4x4::TryInverse(singular, out));
    EXPECT_TRUE(out == Matrix4x4::zero());
    EXPECT_TRUE(singular.inverse() == Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveLooksAlongPositiveZ) {
    const float fov = 60, aspect = 2, zNear = 0.5f, zFar = 100;
    Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zNear, zFar);
    float t = std::tan(fov * 0.5f * Mathf::Deg2Rad);
    // Near plane -> NDC z -1, far plane -> +1 (GL clip), clip w is the view depth.
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, zNear)).z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, zFar)).z, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ((p * Vector4(0, 0, 7, 1)).w, 7.0f);
    // The frustum's top and right edges land on +1; +X stays right, +Y stays up.
    Vector3 topRight = p.MultiplyPoint(Vector3(10 * t * aspect, 10 * t, 10));
    // At depth 10 the frustum's half height is 10 * t and its half width is that times the aspect,
    // so this point lies on both edges.
    EXPECT_NEAR(topRight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(topRight.y, 1.0f, 1e-5f);
    Vector3 left = p.MultiplyPoint(Vector3(-1, 0, 10));
    EXPECT_LT(left.x, 0.0f);
    // Points behind the camera get a negative w and so are clipped.
    EXPECT_LT((p * Vector4(0, 0, -1, 1)).w, 0.0f);
}

TEST(Matrix4x4, PerspectiveRejectsDegenerateParameters) {
    // The capture must exist before the calls, since it counts what they log. Equal near and far
    // planes, a zero field of view and a zero aspect each add one error and return identity.
    LogCapture log;
    EXPECT_TRUE(Matrix4x4::Perspective(60, 1, 1, 1).isIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(0, 1, 0.1f, 10).isIdentity());
    EXPECT_TRUE(Matrix4x4::Perspective(60, 0, 0.1f, 10).isIdentity());
    EXPECT_EQ(log.Count(LogType::Error), 3);
}

TEST(Matrix4x4, OrthoMapsTheBoxOntoTheCube) {
    Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(-4, -3, 1)), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, 3, 11)), Vector3(1, 1, 1)));
    // Depth is linear in an orthographic projection, so z = 6, midway between 1 and 11, lands on
    // 0.
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, 6)), Vector3(0, 0, 0)));
}

TEST(Matrix4x4, LookAtIsTheObjectsPlacement) {
    // The offset is (3, 0, 4), whose length of 5 is the depth expected in view space at the end.
    Vector3 from(1, 2, 3), to(4, 2, 7);
    Matrix4x4 m = Matrix4x4::LookAt(from, to, Vector3::up());
    EXPECT_TRUE(Near(m.GetPosition(), from));
    EXPECT_TRUE(Near(m.MultiplyVector(Vector3::forward()), (to - from).normalized()));
    EXPECT_NEAR(m.MultiplyVector(Vector3::right()).y, 0.0f, 1e-5f); // no roll
    // As a view matrix, its inverse puts the target straight ahead on +Z.
    Vector3 inView = m.inverse().MultiplyPoint(to);
    EXPECT_TRUE(Near(inView, Vector3(0, 0, 5)));
}
