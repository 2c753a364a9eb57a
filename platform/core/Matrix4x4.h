#pragma once
// 4x4 float matrix, column-major storage (m[col * 4 + row]) so it uploads to GL as is.
// Matrices act on column vectors: M * v, and (A * B) applies B first.
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {0};

    static constexpr Matrix4x4 zero() { return Matrix4x4{}; }
    static constexpr Matrix4x4 identity() {
        Matrix4x4 r;
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
        return r;
    }

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    constexpr float operator()(int row, int col) const { return m[col * 4 + row]; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    // Translation, then rotation, then scale applied to a point in that order of nesting:
    // M = T * R * S.
    static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);

    // Projection for a camera that looks along +Z of its own (left-handed) view space, which is
    // our world convention, so the view matrix needs no Z flip. Output is OpenGL clip space:
    // clip.w = +z_view, and NDC z = -1 at the near plane, +1 at the far plane; x right, y up.
    // Invalid parameters (zero fov/aspect, near == far) log an error and give identity.
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
    // Same view-space and clip conventions as Perspective: z_view = zNear -> -1, zFar -> +1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    // Local-to-world matrix of an object at `from` whose +Z looks at `to` with up near `up`
    // (as a camera's transform). The view matrix is its inverse().
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

    float determinant() const;
    // Zero matrix when singular (see TryInverse to detect that).
    Matrix4x4 inverse() const;
    static bool TryInverse(const Matrix4x4& in, Matrix4x4& result);
    Matrix4x4 transpose() const;
    bool isIdentity() const;

    // Full transform with the perspective divide (w != 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: ignores the bottom row, no divide. Faster for TRS matrices.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction: rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& v) const;
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
// Column by column with Vector4's approximate compare.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }

} // namespace engine
