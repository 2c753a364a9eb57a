/*
 * Turns the sphere's fields into a simulation shape and into world triangles. Both paths scale the
 * radius by the largest absolute axis of the scale, so the two agree in size.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(SphereCollider) {
    t.Field("center", &SphereCollider::center);
    t.Field("radius", &SphereCollider::radius);
}

bool SphereCollider::DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape,
                                   Vector3& centerOut, std::string& problem) const {
    if (!colliders::Finite(center) || !colliders::Finite(radius) || !(radius > 0)) {
        problem = "radius " + ToString(radius) + " and center " + ToString(center) +
                  " must be finite, the radius positive";
        return false;
    }
    Vector3 s = colliders::Abs(scale);
    // A radius of 0.5 under scale (1, -2, 0.5) gives 0.5 * 2 = 1.
    float r = radius * std::max({s.x, s.y, s.z});
    // Catches a scale that is zero on all axes and a product that overflows; one flat axis alone
    // still passes.
    if (!(r > 0) || !colliders::Finite(r)) {
        problem = "the object's scale " + ToString(scale) + " leaves the sphere no volume";
        return false;
    }
    shape = {};
    shape.kind = bullet::ShapeDesc::Kind::Sphere;
    shape.radius = r;
    // The signed scale is used here, so mirroring the object also mirrors the offset.
    centerOut = Vector3::Scale(center, scale);
    return true;
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                          std::vector<int>& indices) const {
    const Transform& t = transform();
    Vector3 s = colliders::Abs(t.lossyScale());
    // The centre takes the full transform, but the vertices are only rotated and shifted, since
    // their radius is already scaled.
    Vector3 c = t.TransformPoint(center);
    Quaternion q = t.rotation();
    geometry::Append(
        geometry::Sphere(radius * std::max({s.x, s.y, s.z})),
        [&](const Vector3& v) { return c + q * v; }, vertices, indices);
}

} // namespace engine
