#pragma once
// HingeJoint: lets its object's Rigidbody turn about one axis through `anchor`, relative to
// `connectedBody` or, with none, to the world. Limits and the motor are read at every step.
// Angles are degrees; `angle` is measured from the pose the joint was made in.
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace engine {

class Rigidbody;
template <class S> class RecordBuilder;

struct JointLimits {
    float min = 0; // degrees
    float max = 0;
    static void Reflect(RecordBuilder<JointLimits>& b);
};

struct JointMotor {
    float targetVelocity = 0; // degrees per second
    float force = 0;          // the most torque it may use
    bool freeSpin = false;    // only speeds up, never brakes
    static void Reflect(RecordBuilder<JointMotor>& b);
};

class HingeJoint final : public Component {
    CORNER_COMPONENT(HingeJoint, Component)
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor;        // in the object's frame
    Vector3 axis{1, 0, 0}; // in the object's frame
    bool useLimits = false;
    JointLimits limits;
    bool useMotor = false;
    JointMotor motor;
    bool enableCollision = false; // between the two bodies

    float angle() const;    // degrees, in (-180, 180]
    float velocity() const; // degrees per second

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsSystem;
    // Bookkeeping of the physics system.
    struct PhysicsState {
        bool registered = false;
        size_t index = 0;
        bullet::Joint* joint = nullptr;
        bullet::Actor* bodyA = nullptr;
        bullet::Actor* bodyB = nullptr;
        Vector3 anchor, axis;
        Rigidbody* connected = nullptr;
        bool enableCollision = false;
        bool warned = false;
    };
    PhysicsState& physicsState() { return state_; }

    PhysicsState state_;
};

} // namespace engine
