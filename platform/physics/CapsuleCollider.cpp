/*
 * Turns a capsule's center, radius, height and axis into a physics shape or into world-space
 * triangles. Both paths take their scaled size from colliders::ScaledCapsule, which keeps the mesh
 * in line with the shape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Format.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(CapsuleCollider) {
    t.Field("center", &CapsuleCollider::center);
    t.Field("radius", &CapsuleCollider::radius);
    t.Field("height", &CapsuleCollider::height);
    t.Field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape,
                                    Vector3& centerOut, std::string& problem) const {
    if (!colliders::Finite(center) || !colliders::Finite(radius) || !colliders::Finite(height) ||
        !(radius > 0) || !(height > 0)) {
        problem = "radius " + ToString(radius) + ", height " + ToString(height) + " and center " +
                  ToString(center) + " must be finite, radius and height positive";
        return false;
    }
    // Checked before ScaledCapsule is called, since the direction picks the axis there and in the
    // shape.
    if (direction < 0 || direction > 2) {
        problem = "direction " + ToString(direction) + " must be 0 (x), 1 (y) or 2 (z)";
        return false;
    }
    float r, h;
    colliders::ScaledCapsule(radius, height, direction, scale, r, h);
    // Positive fields can still end up as zero or overflow once the scale is applied, so the
    // scaled values are tested again.
    if (!(r > 0) || !(h > 0) || !colliders::Finite(r) || !colliders::Finite(h)) {
        problem = "the object's scale " + ToString(scale) + " leaves the capsule no volume";
        return false;
    }
    shape = {};
    shape.kind = bullet::ShapeDesc::Kind::Capsule;
    shape.radius = r;
    shape.height = h;
    shape.axis = direction;
    centerOut = Vector3::Scale(center, scale);
    return true;
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                           std::vector<int>& indices) const {
    // There is no problem text to return here, so a bad direction just adds no triangles.
    if (direction < 0 || direction > 2) return;
    const Transform& t = transform();
    float r, h;
    colliders::ScaledCapsule(radius, height, direction, t.lossyScale(), r, h);
    Vector3 c = t.TransformPoint(center);
    Quaternion q = t.rotation();
    // r and h already hold the scale, so the vertices are only rotated and moved; TransformPoint
    // here would scale them twice.
    geometry::Append(
        geometry::Capsule(r, h, direction), [&](const Vector3& v) { return c + q * v; }, vertices,
        indices);
}

} // namespace engine
