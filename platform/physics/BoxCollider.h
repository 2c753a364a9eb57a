#pragma once
// A box: `center` and `size` in the object's frame, scaled by the object's scale.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    CORNER_COMPONENT(BoxCollider, Collider)
public:
    Vector3 center;
    Vector3 size{1, 1, 1};

    void AppendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                       std::string& problem) const override;
};

} // namespace engine
