#pragma once
// Rigidbody: puts its object under the physics simulation. Every solid collider on the object
// and its children becomes part of the body; trigger colliders there follow it. The fields are
// read at each fixed step, so changes (including `velocity`) take effect at the next step.
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace engine {

class Collider;

class Rigidbody final : public Component {
    CORNER_COMPONENT(Rigidbody, Component)
public:
    float mass = 1.0f;
    float drag = 0.0f;         // linear, per second
    float angularDrag = 0.05f; // per second
    bool useGravity = true;
    bool isKinematic = false; // moved by its transform or MovePosition, not by forces
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None; // kept as data
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    RigidbodyConstraints constraints = RigidbodyConstraints::None; // world axes
    // The simulation's velocities after the last step; set them to change the body's motion.
    Vector3 velocity;
    Vector3 angularVelocity; // radians per second

    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports the body (and its transform) at once.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& r);
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& position,
                            ForceMode mode = ForceMode::Force);
    // A kinematic body travels there during the next step (pushing what is in the way); a
    // simulated one is put there.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;
    void OnTeleported();

private:
    friend class PhysicsSystem;
    // Bookkeeping of the physics system.
    struct PhysicsState {
        bool registered = false;
        size_t index = 0;
        bullet::Actor* actor = nullptr;
        bool dirty = true; // the set of colliders or their shapes changed
        std::vector<Collider*> solids;
        std::vector<Collider*> triggers;
        bullet::BodyProperties applied;
        bool appliedOnce = false;
        Vector3 writtenVelocity, writtenAngular;
        bullet::Pose pose;                              // object pose last synced
        Vector3 stepStartVelocity;                      // for contact reports
        Vector3 force, torque, impulse, angularImpulse; // world, mass-dependent
        Vector3 acceleration, angularAcceleration;      // mass-independent
        Vector3 velocityChange, angularVelocityChange;
        bool hasMovePosition = false, hasMoveRotation = false;
        Vector3 movePosition;
        Quaternion moveRotation;
        bool sleepRequested = false, wakeRequested = false;
        bool warnedPose = false;
        bool moved = false; // its transform is in this step's list of moves
    };
    PhysicsState& physicsState() { return state_; }
    const PhysicsState& physicsState() const { return state_; }

    bool Usable(const char* what, const Vector3& v) const;
    PhysicsState state_;
};

} // namespace engine
