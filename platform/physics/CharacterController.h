#pragma once
// CharacterController: a kinematic capsule moved only by Move (sweep and slide against the
// world with Bullet's shape casts). It climbs steps up to `stepOffset`, walks up slopes up to
// `slopeLimit` degrees, keeps `skinWidth` between itself and what it touches, and reports what
// each move ran into. The capsule stands upright; `height` includes both caps. Triggers and
// bodies see it as a kinematic collider.
#include "platform/physics/Collider.h"

namespace engine {

class CharacterController final : public Collider {
    CORNER_COMPONENT(CharacterController, Collider)
public:
    float height = 2.0f;
    float radius = 0.5f;
    Vector3 center;
    float slopeLimit = 45.0f; // degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f;
    bool detectCollisions = true;      // whether bodies and triggers see the capsule
    bool enableOverlapRecovery = true; // push out of static geometry it was put into

    // Moves by `motion` (world units this frame) and tells what was touched. Raises
    // OnControllerColliderHit on this object's components for each collider touched.
    CollisionFlags Move(const Vector3& motion);
    // Moves at `speed` (units per second, its y ignored) with gravity; true when grounded.
    bool SimpleMove(const Vector3& speed);

    bool isGrounded() const { return grounded_; }
    Vector3 velocity() const { return velocity_; }
    CollisionFlags collisionFlags() const { return flags_; }

    void AppendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override;
    bool DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape, Vector3& centerOut,
                       std::string& problem) const override;
    bool isController() const override { return true; }
    void OnTeleported();

private:
    struct Capsule; // the capsule of one move, in world units
    bool MakeCapsule(Capsule& c, std::string& problem) const;
    // One pass (up, sideways, down). `steepStep` tells that the step lift ended on a ledge too
    // high or ground too steep, so the move must be made again without it.
    CollisionFlags Step(const Capsule& c, const Vector3& motion, bool useStep, Vector3& pos,
                        std::vector<ControllerColliderHit>& hits, bool& steepStep) const;
    Vector3 Recover(const Capsule& c, Vector3 pos) const;
    Vector3 SurfaceNormal(const Capsule& c, const bullet::Hit& hit) const;

    bool grounded_ = false;
    Vector3 velocity_;
    CollisionFlags flags_ = CollisionFlags::None;
    float fallSpeed_ = 0; // SimpleMove's accumulated gravity
    bool warned_ = false;
};

} // namespace engine
