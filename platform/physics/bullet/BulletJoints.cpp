// Hinge constraints between bodies (or a body and the world).
#include <cmath>

#include "platform/physics/bullet/BulletInternal.h"
#include "platform/physics/bullet/BulletWorldImpl.h"

namespace engine::bullet {

// Makes, drives and takes apart hinges. CreateHinge puts the constraint into the world and lists
// the joint with its bodies; BreakJoint undoes both but keeps the Joint record, so a caller's
// pointer stays good until DestroyJoint erases it. A broken joint has a null hinge, which the
// motor, limit and reading methods test before they touch Bullet or the bodies. Code that walks a
// body's joint list while breaking joints must walk a copy, since BreakJoint erases from that
// list.
void BulletWorld::Impl::BreakJoint(Joint* j) {
    if (!j || j->broken) return;
    if (j->hinge) world.removeConstraint(j->hinge.get());
    j->hinge.reset();
    j->broken = true;
    // The other body forgets it too.
    for (Actor* a : {j->a, j->b})
        if (a) std::erase(a->native->joints, j);
}

Joint* BulletWorld::CreateHinge(const HingeDesc& d) {
    Touch();
    if (!d.bodyA || d.bodyA->kind != ActorKind::Body) return nullptr;
    if (d.bodyB && (d.bodyB->kind != ActorKind::Body || d.bodyB == d.bodyA)) return nullptr;
    // One world frame at the anchor with the hinge axis as its z column, seen from each body,
    // so the hinge starts at angle zero.
    btVector3 axis = ToBt(d.axis).normalized();
    // btPlaneSpace1 gives two vectors perpendicular to the axis; y is then recomputed as axis
    // cross x so that x, y and axis form a right-handed basis.
    btVector3 x, y;
    btPlaneSpace1(axis, x, y);
    y = axis.cross(x);
    btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    btTransform world(basis, ToBt(d.anchor));

    btRigidBody* ra = d.bodyA->native->rigid();
    btTransform frameA = ra->getWorldTransform().inverse() * world;
    auto joint = std::make_unique<Joint>();
    if (d.bodyB) {
        btRigidBody* rbb = d.bodyB->native->rigid();
        btTransform frameB = rbb->getWorldTransform().inverse() * world;
        joint->hinge = std::make_unique<btHingeConstraint>(*ra, *rbb, frameA, frameB);
    } else {
        joint->hinge = std::make_unique<btHingeConstraint>(*ra, frameA);
    }
    joint->hinge->setLimit(1, -1); // free until limits are set
    joint->a = d.bodyA;
    joint->b = d.bodyB;
    joint->axisInA = frameA.getBasis().getColumn(2);
    // Bullet's flag asks whether to disable collisions between the linked bodies, hence the
    // negation.
    impl_->world.addConstraint(joint->hinge.get(), !d.enableCollision);
    Joint* j = joint.get();
    d.bodyA->native->joints.push_back(j);
    if (d.bodyB) d.bodyB->native->joints.push_back(j);
    impl_->joints.push_back(std::move(joint));
    return j;
}

void BulletWorld::DestroyJoint(Joint* j) {
    Touch();
    if (!j) return;
    // Breaking comes first: it takes the hinge out of the world and the pointer out of the bodies'
    // lists while the Joint still exists.
    impl_->BreakJoint(j);
    std::erase_if(impl_->joints, [j](const std::unique_ptr<Joint>& p) { return p.get() == j; });
}

// A null joint counts as broken.
bool BulletWorld::JointBroken(const Joint* j) const { return !j || j->broken; }

void BulletWorld::SetHingeMotor(Joint* j, bool on, float targetVelocity, float maxImpulse) {
    if (!j || !j->hinge) return;
    j->hinge->enableAngularMotor(on, targetVelocity, maxImpulse);
    // A motor turns a body the solver would otherwise let sleep.
    if (on)
        for (Actor* a : {j->a, j->b})
            if (a && a->dynamic) a->native->object->activate(true);
}

void BulletWorld::SetHingeLimits(Joint* j, bool on, float low, float high) {
    if (!j || !j->hinge) return;
    if (on)
        j->hinge->setLimit(low, high, 0.9f, 0.3f, 1.0f);
    else
        j->hinge->setLimit(1, -1);
}

float BulletWorld::HingeAngle(const Joint* j) const {
    return j && j->hinge ? j->hinge->getHingeAngle() : 0.0f;
}

float BulletWorld::HingeVelocity(const Joint* j) const {
    if (!j || !j->hinge) return 0.0f;
    const btRigidBody& a = j->hinge->getRigidBodyA();
    btVector3 axis = a.getWorldTransform().getBasis() * j->axisInA;
    btVector3 w = a.getAngularVelocity();
    // With a second body the result is the relative spin about the axis: 3 rad/s on A and 1 rad/s
    // on B give 2.
    if (j->b) w -= j->hinge->getRigidBodyB().getAngularVelocity();
    return w.dot(axis);
}

} // namespace engine::bullet
