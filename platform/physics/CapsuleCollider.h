#pragma once
// A capsule: `center`, `radius`, total `height` (caps included) along `direction` (0 x, 1 y,
// 2 z). Scale along the axis stretches the height, the larger of the other two the radius.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    CORNER_COMPONENT(CapsuleCollider, Collider)
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    void AppendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                       std::string& problem) const override;
};

} // namespace engine
