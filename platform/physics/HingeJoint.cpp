/*
 * Registers the hinge with the physics system while it is enabled and reads its angle and speed
 * from the Bullet world, in degrees, through the joint handle the system keeps in the shared
 * state.
 */
#include "platform/physics/HingeJoint.h"

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/object/Reflect.h"

namespace engine {

void JointLimits::Reflect(RecordBuilder<JointLimits>& b) {
    b.Field("min", &JointLimits::min);
    b.Field("max", &JointLimits::max);
}

void JointMotor::Reflect(RecordBuilder<JointMotor>& b) {
    b.Field("targetVelocity", &JointMotor::targetVelocity);
    b.Field("force", &JointMotor::force);
    b.Field("freeSpin", &JointMotor::freeSpin);
}

CORNER_REGISTER(HingeJoint) {
    t.Field("connectedBody", &HingeJoint::connectedBody);
    t.Field("anchor", &HingeJoint::anchor);
    t.Field("axis", &HingeJoint::axis);
    t.Field("useLimits", &HingeJoint::useLimits);
    // The limits and the motor are records, whose own fields are named by the Reflect functions
    // above.
    t.Field("limits", &HingeJoint::limits);
    t.Field("useMotor", &HingeJoint::useMotor);
    t.Field("motor", &HingeJoint::motor);
    t.Field("enableCollision", &HingeJoint::enableCollision);
}

void HingeJoint::OnEnable() { PhysicsSystem::Get().Register(*this); }
void HingeJoint::OnDisable() { PhysicsSystem::Get().Unregister(*this); }

float HingeJoint::angle() const {
    // Without a joint the answer is 0, which is also a valid angle.
    if (!state_.joint) return 0.0f;
    // The world answers in radians. A product that rounds to -180 becomes 180, the end that
    // belongs to the range.
    float a = PhysicsSystem::Get().world().HingeAngle(state_.joint) * Mathf::Rad2Deg;
    // Bullet reports (-180, 180] already; keep it there through rounding.
    if (a <= -180.0f) a += 360.0f;
    return a;
}

float HingeJoint::velocity() const {
    if (!state_.joint) return 0.0f;
    return PhysicsSystem::Get().world().HingeVelocity(state_.joint) * Mathf::Rad2Deg;
}

} // namespace engine
