// Bullet shapes from the engine's shape descriptions.
#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/BulletInternal.h"

namespace engine::bullet {

namespace {
// Turns shape descriptions into Bullet shapes and measures them for the code that builds bodies.
// MakeShape returns the shape together with the mesh data it points into and tags it with its
// collider. ShapeVolume weighs the parts of a compound body against each other, and
// SmallestHalfExtent sizes continuous collision.
constexpr float kDefaultMargin = 0.04f;
constexpr float kPi = 3.14159265358979f;
} // namespace

OwnedShape MakeShape(const ShapeDesc& d, Collider* owner) {
    OwnedShape out;
    switch (d.kind) {
    case ShapeDesc::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
        // A smallest half extent of 0.02 gives a margin of 0.01; from 0.08 upwards the default
        // applies.
        box->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
        out.shape = std::move(box);
        break;
    }
    case ShapeDesc::Kind::Sphere:
        out.shape = std::make_unique<btSphereShape>(d.radius);
        break;
    case ShapeDesc::Kind::Capsule: {
        float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        if (d.axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
        else if (d.axis == 2)
            out.shape = std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShape>(d.radius, cylinder);
        break;
    }
    case ShapeDesc::Kind::Mesh: {
        if (!d.vertices || !d.indices || d.vertices->empty() || d.indices->size() < 3) {
            out.shape = std::make_unique<btEmptyShape>(); // the facade rejects these first
            break;
        }
        // Bullet's array stores pointers into these buffers and copies nothing, so they are kept
        // beside the shape and must not be resized while it lives.
        out.vertices = d.vertices;
        out.indices = d.indices;
        // Vector3 is three packed floats, as Bullet's vertex arrays expect.
        static_assert(sizeof(Vector3) == 3 * sizeof(btScalar));
        out.meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(out.indices->size() / 3), const_cast<int*>(out.indices->data()),
            static_cast<int>(3 * sizeof(int)), static_cast<int>(out.vertices->size()),
            const_cast<btScalar*>(&out.vertices->front().x), static_cast<int>(sizeof(Vector3)));
        out.shape = std::make_unique<btBvhTriangleMeshShape>(out.meshArray.get(), true);
        break;
    }
    }
    // The child pair callback reads this pointer to find the collider behind a shape.
    out.shape->setUserPointer(owner);
    return out;
}

float ShapeVolume(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeDesc::Kind::Box:
        return 8.0f * d.halfExtents.x * d.halfExtents.y * d.halfExtents.z;
    case ShapeDesc::Kind::Sphere:
        return 4.0f / 3.0f * kPi * d.radius * d.radius * d.radius;
    case ShapeDesc::Kind::Capsule: {
        float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        // Cylinder plus the two caps, which form one sphere: radius 0.5 and height 2 give about
        // 1.31.
        return kPi * d.radius * d.radius * (cylinder + 4.0f / 3.0f * d.radius);
    }
    case ShapeDesc::Kind::Mesh:
        // A mesh has no volume here; BuildBodyShape makes up for that with a least mass share.
        return 0.0f;
    }
    return 0.0f;
}

float SmallestHalfExtent(const btCollisionShape& shape) {
    btVector3 mn, mx;
    shape.getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 half = (mx - mn) * 0.5f;
    // The floor keeps the result above 0, because a motion threshold of 0 would switch continuous
    // collision off.
    return std::max(0.001f, std::min({half.x(), half.y(), half.z()}));
}

} // namespace engine::bullet
