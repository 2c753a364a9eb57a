/*
 * Gives game code its handle on a simulated body. Forces, torques and move targets are checked and
 * gathered in state_, which PhysicsSystem shares as a friend, while teleports, waking and sleeping
 * go to the simulation at once when the body is there. Until state_.actor exists, the getters
 * answer from the transform or from stored requests, so calls made before that still work.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

// velocity and angularVelocity are not registered, so a body's motion is not among its reflected
// fields.
CORNER_REGISTER(Rigidbody) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("interpolation", &Rigidbody::interpolation);
    t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    t.Field("constraints", &Rigidbody::constraints);
    t.Method("OnTeleported", &Rigidbody::OnTeleported);
    t.Method("WakeUp", &Rigidbody::WakeUp);
    t.Method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable() { PhysicsSystem::Get().Register(*this); }
void Rigidbody::OnDisable() { PhysicsSystem::Get().Unregister(*this); }

void Rigidbody::OnTeleported() {
    if (state_.registered) PhysicsSystem::Get().Teleport(*this);
}

// Guards the setters and the force calls. One NaN added to a running sum would make the whole sum
// NaN, so bad input has to be dropped before it is stored.
bool Rigidbody::Usable(const char* what, const Vector3& v) const {
    if (colliders::Finite(v)) return true;
    Log::Warning("Rigidbody on '" + transform().GetPath() + "': " + what +
                 " with a value that is not a number; ignored");
    return false;
}

Vector3 Rigidbody::position() const {
    if (!state_.actor) return transform().position();
    return PhysicsSystem::Get().world().BodyPose(state_.actor).position;
}

Quaternion Rigidbody::rotation() const {
    if (!state_.actor) return transform().rotation();
    return PhysicsSystem::Get().world().BodyPose(state_.actor).rotation;
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!Usable("SetPosition", p)) return;
    // The transform has to change first: Teleport is handed only the body, not the new position.
    transform().SetPosition(p);
    if (state_.registered) PhysicsSystem::Get().Teleport(*this);
}

void Rigidbody::SetRotation(const Quaternion& r) {
    // Usable takes three numbers, so w is checked separately.
    if (!Usable("SetRotation", {r.x, r.y, r.z}) || !colliders::Finite(r.w)) return;
    transform().SetRotation(r);
    if (state_.registered) PhysicsSystem::Get().Teleport(*this);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!state_.actor) return transform().position();
    return PhysicsSystem::Get().world().WorldCenterOfMass(state_.actor);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Usable("AddForce", force)) return;
    // Each mode has its own sum because mass and step time enter differently. Calls add up: 10 N
    // and then 5 N before a step leave 15 N in state_.force.
    switch (mode) {
    case ForceMode::Force:
        state_.force += force;
        break;
    case ForceMode::Acceleration:
        state_.acceleration += force;
        break;
    case ForceMode::Impulse:
        state_.impulse += force;
        break;
    case ForceMode::VelocityChange:
        state_.velocityChange += force;
        break;
    }
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Usable("AddTorque", torque)) return;
    switch (mode) {
    case ForceMode::Force:
        state_.torque += torque;
        break;
    case ForceMode::Acceleration:
        state_.angularAcceleration += torque;
        break;
    case ForceMode::Impulse:
        state_.angularImpulse += torque;
        break;
    case ForceMode::VelocityChange:
        state_.angularVelocityChange += torque;
        break;
    }
}

void Rigidbody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(transform().TransformDirection(torque), mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!Usable("AddForceAtPosition", force) || !Usable("AddForceAtPosition", position)) return;
    // Off-centre pushes also turn the body: the torque of the mass-dependent force.
    const bool atOnce = mode == ForceMode::Impulse || mode == ForceMode::VelocityChange;
    const bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    // Per-mass modes become mass-dependent ones, using the mass at the time of the call: an
    // acceleration of 3 on a mass of 2 gives a force of 6. Without this the torque below would
    // count as an angular acceleration, which ignores the body's inertia.
    const Vector3 f = perMass ? force * mass : force;
    const Vector3 r = position - worldCenterOfMass();
    AddForce(f, atOnce ? ForceMode::Impulse : ForceMode::Force);
    // With r one unit along x and f 6 along y, the torque is 6 about z. A push through the centre
    // of mass gives zero.
    AddTorque(Vector3::Cross(r, f), atOnce ? ForceMode::Impulse : ForceMode::Force);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!Usable("MovePosition", p)) return;
    // Unlike forces, targets don't add up: a later call replaces the earlier one. The flag is
    // needed because the origin is a valid target.
    state_.hasMovePosition = true;
    state_.movePosition = p;
}

void Rigidbody::MoveRotation(const Quaternion& r) {
    if (!Usable("MoveRotation", {r.x, r.y, r.z}) || !colliders::Finite(r.w)) return;
    state_.hasMoveRotation = true;
    state_.moveRotation = Quaternion::Normalize(r);
}

bool Rigidbody::IsSleeping() const {
    if (!state_.actor) return state_.sleepRequested;
    return PhysicsSystem::Get().world().IsSleeping(state_.actor);
}

void Rigidbody::WakeUp() {
    // WakeUp and Sleep each clear the other's request, so before the actor exists the last call
    // wins.
    state_.sleepRequested = false;
    if (state_.actor)
        PhysicsSystem::Get().world().WakeUp(state_.actor);
    else
        state_.wakeRequested = true;
}

void Rigidbody::Sleep() {
    state_.wakeRequested = false;
    if (state_.actor) {
        PhysicsSystem::Get().world().Sleep(state_.actor);
        // The public velocities and their written copies are zeroed together so they stay equal
        // and no old motion is left in either.
        velocity = angularVelocity = Vector3::zero();
        state_.writtenVelocity = state_.writtenAngular = Vector3::zero();
    } else {
        state_.sleepRequested = true;
    }
}

} // namespace engine
