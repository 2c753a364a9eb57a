/*
 * Builds, combines, inverts and applies 4x4 matrices. Elements are reached through (row, col) or
 * directly in the column-major array, where m[12] to m[14] hold the translation. LookAt goes
 * through Quaternion and TRS, and TRS starts from Rotate; determinant and inverse share the
 * sub-determinants made by Expand. Perspective and Ortho log bad parameters and return identity,
 * while a singular matrix is reported only by TryInverse's return value.
 */
#include "platform/core/Matrix4x4.h"

#include <string>

#include "platform/core/Log.h"

namespace engine {

Vector4 Matrix4x4::GetColumn(int col) const {
    // A column is four neighbouring floats, while a row takes every fourth one. The index isn't
    // checked, so it must be 0 to 3.
    const float* c = m + col * 4;
    return {c[0], c[1], c[2], c[3]};
}

Vector4 Matrix4x4::GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    float* c = m + col * 4;
    c[0] = v.x, c[1] = v.y, c[2] = v.z, c[3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    m[row] = v.x, m[4 + row] = v.y, m[8 + row] = v.z, m[12 + row] = v.w;
}

// Expects a unit quaternion and doesn't normalise; any other length gives a matrix that is not a
// pure rotation. For 90 degrees about Y, q is (0, 0.7071, 0, 0.7071), so yy and wy are 1: the
// first column becomes (0, 0, -1) and the third (1, 0, 0), turning +Z onto +X.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    Matrix4x4 r = identity();
    r(0, 0) = 1.0f - (yy + zz);
    r(1, 0) = xy + wz;
    r(2, 0) = xz - wy;
    r(0, 1) = xy - wz;
    r(1, 1) = 1.0f - (xx + zz);
    r(2, 1) = yz + wx;
    r(0, 2) = xz + wy;
    r(1, 2) = yz - wx;
    r(2, 2) = 1.0f - (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x, r.m[13] = v.y, r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity();
    r.m[0] = v.x, r.m[5] = v.y, r.m[10] = v.z;
    return r;
}

// Gives T * R * S without any matrix products. Scaling whole columns of the rotation applies the
// scale before the rotation; scaling rows would apply it after. The bottom row stays 0, 0, 0, 1,
// which MultiplyPoint3x4 relies on.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r.m[12] = pos.x, r.m[13] = pos.y, r.m[14] = pos.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
    // The negated range test also turns down a NaN fov, which plain comparisons would let through.
    if (!(fovDegrees > 0.0f && fovDegrees < 180.0f) || aspect == 0.0f || zNear == zFar ||
        !std::isfinite(aspect)) {
        Log::Error("Matrix4x4.Perspective: invalid parameters (fov " + std::to_string(fovDegrees) +
                   ", aspect " + std::to_string(aspect) + ", near " + std::to_string(zNear) +
                   ", far " + std::to_string(zFar) + ")");
        return identity();
    }
    // The field of view is vertical: at 90 degrees f is 1, so a point with y equal to z lands on
    // the top edge. Dividing by aspect narrows x to match.
    float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    float depth = zFar - zNear;
    // Starts from all zeros, not identity: r(3, 3) must stay 0 so that clip.w is z alone.
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: z = 1 gives -1 / 1 = -1 and z = 3 gives
    // 3 / 3 = 1. Depth isn't linear in between, as z = 2 already gives 0.5.
    r(2, 2) = (zFar + zNear) / depth;
    r(2, 3) = -2.0f * zFar * zNear / depth;
    r(3, 2) = 1.0f; // clip.w = +z: the camera looks along +Z
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    if (left == right || bottom == top || zNear == zFar) {
        Log::Error("Matrix4x4.Ortho: empty view volume");
        return identity();
    }
    Matrix4x4 r = identity();
    // Each axis is scaled to a span of 2 and then shifted to centre on 0. With left 0 and right
    // 800, x becomes x / 400 - 1, so 0 maps to -1 and 800 to 1. The last row is left as identity,
    // so w stays 1 and there is no perspective.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = 2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

namespace {

// 2x2 sub-determinants of the top and bottom row pairs (Laplace expansion), in double.
struct Expansion {
    // s comes from rows 0 and 1, c from rows 2 and 3. Index 0 to 5 stands for the column pairs 01,
    // 02, 03, 12, 13, 23, so s[i] and c[5 - i] cover complementary columns.
    double s[6], c[6], det;
};

// The product of two floats is exact in double, so rounding starts only at the subtractions. For a
// diagonal of 2, 3, 4, 1, s[0] is 6 and c[5] is 4, giving det 24.
Expansion Expand(const Matrix4x4& a) {
    auto e = [&](int r, int c) { return static_cast<double>(a(r, c)); };
    Expansion x{};
    x.s[0] = e(0, 0) * e(1, 1) - e(1, 0) * e(0, 1);
    x.s[1] = e(0, 0) * e(1, 2) - e(1, 0) * e(0, 2);
    x.s[2] = e(0, 0) * e(1, 3) - e(1, 0) * e(0, 3);
    x.s[3] = e(0, 1) * e(1, 2) - e(1, 1) * e(0, 2);
    x.s[4] = e(0, 1) * e(1, 3) - e(1, 1) * e(0, 3);
    x.s[5] = e(0, 2) * e(1, 3) - e(1, 2) * e(0, 3);
    x.c[5] = e(2, 2) * e(3, 3) - e(3, 2) * e(2, 3);
    x.c[4] = e(2, 1) * e(3, 3) - e(3, 1) * e(2, 3);
    x.c[3] = e(2, 1) * e(3, 2) - e(3, 1) * e(2, 2);
    x.c[2] = e(2, 0) * e(3, 3) - e(3, 0) * e(2, 3);
    x.c[1] = e(2, 0) * e(3, 2) - e(3, 0) * e(2, 2);
    x.c[0] = e(2, 0) * e(3, 1) - e(3, 0) * e(2, 1);
    x.det = x.s[0] * x.c[5] - x.s[1] * x.c[4] + x.s[2] * x.c[3] + x.s[3] * x.c[2] -
            x.s[4] * x.c[1] + x.s[5] * x.c[0];
    return x;
}

} // namespace

// Narrowing to float can turn a tiny determinant into 0 where TryInverse still succeeds: a uniform
// scale of 1e-20 has determinant 1e-60, which only the double holds.
float Matrix4x4::determinant() const { return static_cast<float>(Expand(*this).det); }

bool Matrix4x4::TryInverse(const Matrix4x4& a, Matrix4x4& result) {
    Expansion x = Expand(a);
    // Only an exact zero or a non-finite determinant counts as singular; a nearly singular matrix
    // passes and may give huge elements.
    if (x.det == 0.0 || !std::isfinite(x.det)) {
        result = zero();
        return false;
    }
    auto e = [&](int r, int c) { return static_cast<double>(a(r, c)); };
    const double* s = x.s;
    const double* c = x.c;
    double k = 1.0 / x.det;
    // The adjugate, divided by the determinant below. For the diagonal 2, 3, 4, 1 the first entry
    // is 3 * 4 = 12, and 12 / 24 = 0.5. The table is complete before result is written, so result
    // may be the same object as a.
    double inv[4][4] = {
        {e(1, 1) * c[5] - e(1, 2) * c[4] + e(1, 3) * c[3],
         -e(0, 1) * c[5] + e(0, 2) * c[4] - e(0, 3) * c[3],
         e(3, 1) * s[5] - e(3, 2) * s[4] + e(3, 3) * s[3],
         -e(2, 1) * s[5] + e(2, 2) * s[4] - e(2, 3) * s[3]},
        {-e(1, 0) * c[5] + e(1, 2) * c[2] - e(1, 3) * c[1],
         e(0, 0) * c[5] - e(0, 2) * c[2] + e(0, 3) * c[1],
         -e(3, 0) * s[5] + e(3, 2) * s[2] - e(3, 3) * s[1],
         e(2, 0) * s[5] - e(2, 2) * s[2] + e(2, 3) * s[1]},
        {e(1, 0) * c[4] - e(1, 1) * c[2] + e(1, 3) * c[0],
         -e(0, 0) * c[4] + e(0, 1) * c[2] - e(0, 3) * c[0],
         e(3, 0) * s[4] - e(3, 1) * s[2] + e(3, 3) * s[0],
         -e(2, 0) * s[4] + e(2, 1) * s[2] - e(2, 3) * s[0]},
        {-e(1, 0) * c[3] + e(1, 1) * c[1] - e(1, 2) * c[0],
         e(0, 0) * c[3] - e(0, 1) * c[1] + e(0, 2) * c[0],
         -e(3, 0) * s[3] + e(3, 1) * s[1] - e(3, 2) * s[0],
         e(2, 0) * s[3] - e(2, 1) * s[1] + e(2, 2) * s[0]},
    };
    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            result(r, col) = static_cast<float>(inv[r][col] * k);
    return true;
}

Matrix4x4 Matrix4x4::inverse() const {
    Matrix4x4 r;
    // The return value can be ignored because a failure has already set r to zero.
    TryInverse(*this, r);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = (*this)(col, row);
    return r;
}

// Inherits the approximate compare of operator==, so a matrix very close to identity also counts.
bool Matrix4x4::isIdentity() const { return *this == identity(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // w = 1, the usual affine case, needs no divide. w = 0 has no finite point, so the undivided
    // x, y, z are returned.
    if (w != 0.0f && w != 1.0f) {
        float inv = 1.0f / w;
        x *= inv, y *= inv, z *= inv;
    }
    return {x, y, z};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, so moving the object has no effect, but scale still changes the vector's
// length.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

// Collects into a separate r, so assigning the product back to a or b is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r(row, col) = a(row, 0) * b(0, col) + a(row, 1) * b(1, col) + a(row, 2) * b(2, col) +
                          a(row, 3) * b(3, col);
    return r;
}

// Keeps w and doesn't divide, so a projection's clip coordinates come out whole, unlike with
// MultiplyPoint.
Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int c = 0; c < 4; ++c)
        if (a.GetColumn(c) != b.GetColumn(c)) return false;
    return true;
}

} // namespace engine
