#pragma once
// The six planes of a view-projection matrix, for culling bounding spheres (cameras and the
// lights' shadow views alike).
#include <cmath>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine::gl {

struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& m) {
        const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
        for (auto& p : planes) {
            float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            if (len > 0) p = p / len;
        }
    }
    bool Visible(const Vector3& c, float radius) const {
        for (const auto& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
};

// The largest axis scale of a model matrix (a bounding sphere's radius grows by it).
inline float MaxScale(const Matrix4x4& m) {
    auto len = [&](int col) {
        return std::sqrt(m.m[col * 4] * m.m[col * 4] + m.m[col * 4 + 1] * m.m[col * 4 + 1] +
                         m.m[col * 4 + 2] * m.m[col * 4 + 2]);
    };
    return std::fmax(len(0), std::fmax(len(1), len(2)));
}

} // namespace engine::gl
