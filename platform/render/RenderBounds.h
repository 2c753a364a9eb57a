#pragma once
// Local bounds carried into world space: the box around the eight transformed corners.
#include "platform/core/Bounds.h"
#include "platform/core/Matrix4x4.h"

namespace engine {

inline Bounds TransformBounds(const Bounds& local, const Matrix4x4& toWorld) {
    Vector3 mn = local.min(), mx = local.max();
    Bounds out(toWorld.MultiplyPoint3x4(mn), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        Vector3 corner(i & 1 ? mx.x : mn.x, i & 2 ? mx.y : mn.y, i & 4 ? mx.z : mn.z);
        out.Encapsulate(toWorld.MultiplyPoint3x4(corner));
    }
    return out;
}

} // namespace engine
