/*
 * Describes a box collider twice from the same center and size: as a scaled physics shape, refused
 * with a reason when it has no volume, and as triangles in world space.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Format.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(BoxCollider) {
    t.Field("center", &BoxCollider::center);
    t.Field("size", &BoxCollider::size);
}

bool BoxCollider::DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                                std::string& problem) const {
    if (!colliders::Finite(center) || !colliders::Finite(size) || !(size.x > 0) || !(size.y > 0) ||
        !(size.z > 0)) {
        problem = "size " + ToString(size) + " and center " + ToString(center) +
                  " must be finite, the size positive on every axis";
        return false;
    }
    // A mirrored object has a negative scale, so the sign is dropped here: size (1, 1, 1) under
    // scale (-2, 1, 1) gives half extents (1, 0.5, 0.5).
    Vector3 half = Vector3::Scale(size, colliders::Abs(scale)) * 0.5f;
    if (!(half.x > 0) || !(half.y > 0) || !(half.z > 0) || !colliders::Finite(half)) {
        problem = "the object's scale " + ToString(scale) + " leaves the box no volume";
        return false;
    }
    shape = {};
    shape.kind = bullet::ShapeDesc::Kind::Box;
    shape.halfExtents = half;
    // The sign of the scale is kept here, so mirroring moves the box to the other side.
    centerOut = Vector3::Scale(center, scale);
    return true;
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                       std::vector<int>& indices) const {
    const Transform& t = transform();
    geometry::Append(
        geometry::Box(size * 0.5f), [&](const Vector3& v) { return t.TransformPoint(center + v); },
        vertices, indices);
}

} // namespace engine
