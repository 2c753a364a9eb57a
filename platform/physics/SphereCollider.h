#pragma once
// A sphere: `center` and `radius`; the radius grows with the largest axis of the object's scale.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    CORNER_COMPONENT(SphereCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;

    void AppendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                       std::string& problem) const override;
};

} // namespace engine
