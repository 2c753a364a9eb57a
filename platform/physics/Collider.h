#pragma once
// Collider: the base of every collision shape. A collider without a Rigidbody above it (on its
// own object or an ancestor) is static; under one it moves with that body. Triggers report who
// enters, stays and leaves instead of colliding.
#include <string>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Ray.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace engine {

class Rigidbody;
class PhysicsSystem;

class Collider : public Behaviour {
    CORNER_COMPONENT(Collider, Behaviour)
public:
    bool isTrigger = false;

    // The body this collider moves with, or null when it is static.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; a zero-size box at the object's position when the
    // collider is not in the world (disabled, inactive or degenerate).
    Bounds bounds() const;
    // A ray against this collider alone (layers and trigger settings do not apply).
    bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const;

    // World-space triangles of the shape for navigation builds: boxes as 12 triangles, round
    // shapes coarsely, meshes as they are. Indices continue after the vertices already in
    // `vertices`; Vector3::Cross(b - a, c - a) points out of the shape.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices,
                                      std::vector<int>& indices) const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The QA runner's teleport: follow the transform at once.
    void OnTeleported();

    // The shape in the object's frame with the object's scale applied, and its centre offset
    // (already scaled). False, with a reason, for shapes Bullet must not see.
    virtual bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& center,
                               std::string& problem) const = 0;
    // A CharacterController is a collider of its own kind.
    virtual bool isController() const { return false; }
    // Mesh colliders stay static even under a body.
    virtual bool staticOnly() const { return false; }

private:
    friend class PhysicsSystem;
    friend class CharacterController;
    // Bookkeeping of the physics system.
    struct PhysicsState {
        bool registered = false;
        size_t index = 0;
        bullet::Actor* actor = nullptr; // own actor: static, body trigger or controller
        Rigidbody* body = nullptr;      // the body it belongs to
        int child = -1;                 // its compound child in that body (solid colliders)
        bool dirty = true;              // must be (re)built
        bool rejected = false;          // degenerate: kept out of the world
        bool warnedPose = false;        // a non-finite pose was reported
        bool moved = false;             // its transform is in this step's list of moves
        bullet::ShapeDesc shape;        // as built
        Vector3 center;
        Vector3 scale{1, 1, 1};
        bool trigger = false;
        int layer = 0;
        bullet::Pose pose;   // world pose of the actor as last pushed
        bullet::Pose local;  // pose relative to the body's object (children of a body)
        std::string problem; // last reported reason for rejecting the shape
    };
    PhysicsState& physicsState() { return state_; }
    const PhysicsState& physicsState() const { return state_; }

    PhysicsState state_;
};

} // namespace engine
