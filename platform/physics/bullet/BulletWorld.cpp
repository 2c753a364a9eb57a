// The Bullet world: actors (collision objects and bodies), stepping and contact harvesting.
#include "platform/physics/bullet/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/bullet/BulletInternal.h"
#include "platform/physics/bullet/BulletWorldImpl.h"

namespace engine::bullet {

namespace {

// Bullet's compound child callbacks are global; the live world's rules answer them.
const PairPolicy* g_childPolicy = nullptr;

// Asks the policy about two child shapes inside a compound pair, using the collider that MakeShape
// stored on each shape. Without a policy, a shape or a collider there is nothing to ask, and the
// pair may touch.
bool ChildShapesMayTouch(const btCollisionShape* s0, const btCollisionShape* s1) {
    if (!g_childPolicy || !s0 || !s1) return true;
    auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
    auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
    if (!c0 || !c1) return true;
    return g_childPolicy->ShouldCollide(*c0, *c1);
}

// Handed to Bullet as sleeping thresholds: a body must stay under both the linear and the angular
// one for a while before it may fall asleep.
constexpr float kSleepLinear = 0.1f;  // m/s
constexpr float kSleepAngular = 0.1f; // rad/s

} // namespace

// Gives each built shape a number that no other shape has had, in any world. A new shape can land
// at the address of a freed one, and the ray memo then tells them apart by the stamp. Counting
// starts at 1, so 0 is never handed out.
std::uint64_t NextShapeStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const Actor* a = ActorOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Actor* b = ActorOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) {
        // Objects someone added by hand (benchmarks) keep Bullet's group rules.
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
               (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    }
    // Bullet asks when a pair is about to form and not again while it lasts, so a change of rules
    // needs Refilter.
    return policy->ShouldPair(*a, *b);
}

// Keeps a reference to the policy, in the pair filter and in the global child callback too, so the
// policy must outlive the world.
BulletWorld::Impl::Impl(const PairPolicy& p)
    : policy(p), dispatcher(&config), world(&dispatcher, &broadphase, &solver, &config) {
    filter.policy = &policy;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Static colliders rarely move; the facade updates their boxes when they do.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(gravity);
    g_childPolicy = &policy;
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Constraints go first because they refer to bodies, then the objects leave the world while it
// still exists; the owned Bullet objects are freed after that.
BulletWorld::Impl::~Impl() {
    for (auto& j : joints)
        if (j->hinge) world.removeConstraint(j->hinge.get());
    for (auto& s : slots)
        world.removeCollisionObject(s.native->object.get());
    // A world made later may have put its own policy in place; the callbacks are cleared just when
    // they still belong to this one.
    if (g_childPolicy == &policy) {
        g_childPolicy = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
}

// Makes an empty actor with its native half. Both live on the heap, so their addresses hold when
// the vector grows or slots are swapped. The Bullet object is still null, and the caller must fill
// it before AddToWorld.
Actor* BulletWorld::Impl::NewSlot() {
    Slot s;
    s.actor = std::make_unique<Actor>();
    s.native = std::make_unique<Native>();
    s.actor->native = s.native.get();
    // Remembers the slot's place so that Destroy finds it without a search.
    s.native->index = slots.size();
    Actor* a = s.actor.get();
    slots.push_back(std::move(s));
    return a;
}

// Needs the shape, the flags and the layer bits to be final, because Bullet sorts the object by
// its flags and copies the group into the proxy on insertion.
void BulletWorld::Impl::AddToWorld(Actor* a) {
    btCollisionObject* o = a->native->object.get();
    // The proxy's group carries the actor's layer bits (a body: its colliders' layers), so a
    // query's layer mask is tested on the proxy the broadphase hands out, as Bullet's own
    // callbacks test their masks. Pairing is the pair filter's (layer 0 is Bullet's default
    // group, so objects added by hand pair with the Default layer as they always did).
    const int group = static_cast<int>(a->layerBits), mask = btBroadphaseProxy::AllFilter;
    if (a->kind == ActorKind::Body || a->kind == ActorKind::Controller) {
        btRigidBody* rb = a->native->rigid();
        world.addRigidBody(rb, group, mask);
        // Kinematic objects must stay awake so Bullet keeps deriving their velocity.
        if (rb->isKinematicObject()) rb->setActivationState(DISABLE_DEACTIVATION);
    } else {
        world.addCollisionObject(o, group, mask);
    }
}

// Fills in the body's shape, the inertia for a mass of 1, and principal, the body frame as seen
// from the game object. Callers must multiply an object pose by principal to get Bullet's pose,
// and by its inverse to get back.
void BulletWorld::Impl::BuildBodyShape(Native& n, const std::vector<BodyChild>& children) {
    // Each build takes a new stamp, so answers kept for the old shape no longer match.
    n.shapeStamp = NextShapeStamp();
    n.childShapes.clear();
    n.principal.setIdentity();
    if (children.empty()) {
        n.shape.shape = std::make_unique<btEmptyShape>();
        // A body without colliders still falls; give it the inertia of a small sphere.
        n.unitInertia = btVector3(0.1f, 0.1f, 0.1f);
        return;
    }
    if (children.size() == 1) {
        // One collider: the body is that shape in its own frame. Exact inertia, and Bullet only
        // sweeps convex (not compound) bodies for continuous collision.
        n.shape = MakeShape(children[0].shape, children[0].collider);
        n.principal = ToBt(children[0].local);
        // Taken for mass 1, so that ApplyProperties can scale it to any mass without rebuilding
        // the shape.
        n.shape.shape->calculateLocalInertia(1.0f, n.unitInertia);
        // Bullet reads an inertia of 0 as an axis that cannot turn, so tiny values are raised.
        // Written as a negated test, the condition also catches NaN.
        for (int k = 0; k < 3; ++k)
            if (!(n.unitInertia[k] > 1e-6f)) n.unitInertia[k] = 1e-6f;
        return;
    }
    // Larger compounds get a tree over their children; up to 8 are tested one by one.
    auto compound = std::make_unique<btCompoundShape>(children.size() > 8);
    std::vector<btScalar> masses;
    float total = 0;
    for (const BodyChild& c : children)
        total += ShapeVolume(c.shape);
    for (const BodyChild& c : children) {
        OwnedShape os = MakeShape(c.shape, c.collider);
        // The compound holds plain pointers to its children; childShapes owns them and must live
        // as long as the compound.
        compound->addChildShape(ToBt(c.local), os.shape.get());
        n.childShapes.push_back(std::move(os));
        // Mass is shared out by volume: volumes 3 and 1 give 0.75 and 0.25. If no child has a
        // volume, as with meshes alone, each gets an equal part.
        float share =
            total > 0 ? ShapeVolume(c.shape) / total : 1.0f / static_cast<float>(children.size());
        // A mesh among solid shapes has a share of 0, which is raised so that no child is without
        // mass.
        masses.push_back(std::max(share, 1e-6f));
    }
    // Centre the body on its centre of mass and principal axes, as the solver expects.
    btTransform principal;
    btVector3 inertia;
    compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
    // Moving the children by the inverse cancels the shift of the body frame: objectPose *
    // principal * inverse * local is objectPose * local, so the colliders stay where they were in
    // the world.
    btTransform inv = principal.inverse();
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
    // The loop leaves the compound's box stale on purpose; it is worked out once here.
    compound->recalculateLocalAabb();
    n.principal = principal;
    // The masses above sum to 1, so this is the inertia of a unit mass.
    n.unitInertia = inertia;
    for (int k = 0; k < 3; ++k)
        if (!(n.unitInertia[k] > 1e-6f)) n.unitInertia[k] = 1e-6f;
    n.shape.shape = std::move(compound);
}

// Brings a body in line with new properties and puts it into the world if it is not there. Mass,
// flags and gravity are set before AddToWorld, since Bullet looks at them when a body is added.
void BulletWorld::Impl::ApplyProperties(Actor* a, const BodyProperties& p) {
    Native& n = *a->native;
    btRigidBody* rb = n.rigid();
    const bool wasKinematic = rb->isKinematicObject();
    // A change of mass or of kind needs the body taken out and added again. CreateBody and
    // SetBodyChildren set the stored mass to -1 to make this true.
    const bool rebuild = wasKinematic != p.kinematic || n.props.mass != p.mass;
    if (rebuild && rb->isInWorld()) world.removeRigidBody(rb);

    if (p.kinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet derives a kinematic body's velocity from its last and its present pose. Lining up
        // both poses here gives a body that has just turned kinematic no false velocity.
        if (!wasKinematic) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            n.motion->setWorldTransform(rb->getWorldTransform());
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
        }
    } else {
        rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setMassProps(p.mass, n.unitInertia * p.mass);
        // The body still carries DISABLE_DEACTIVATION from its kinematic time, which a plain
        // setActivationState cannot undo.
        if (wasKinematic) rb->forceActivationState(ACTIVE_TAG);
    }
    rb->updateInertiaTensor();
    a->dynamic = !p.kinematic;

    // Comes after setMassProps because Bullet stores gravity as a force, acceleration times mass.
    // The flag stops the world from giving its own gravity to a body that opted out.
    if (p.useGravity && !p.kinematic) {
        rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(gravity);
    } else {
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
    }
    rb->setDamping(p.linearDamping, p.angularDamping);
    rb->setLinearFactor(ToBt(p.linearFactor));
    rb->setAngularFactor(ToBt(p.angularFactor));
    if (p.continuous) {
        // A smallest half extent of 0.5 sets the threshold to 0.5 m of motion per step and the
        // swept sphere to 0.4 m, which keeps the sphere inside the shape.
        float r = SmallestHalfExtent(*rb->getCollisionShape());
        rb->setCcdMotionThreshold(r);
        rb->setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A threshold of 0 switches continuous collision off.
        rb->setCcdMotionThreshold(0);
        rb->setCcdSweptSphereRadius(0);
    }
    // The next call compares against these, and Step reads them to find the bodies that gravity
    // acts on.
    n.props = p;
    if (rebuild || !rb->isInWorld()) AddToWorld(a);
    // A sleeping body would not react to its new properties until something else woke it.
    if (!p.kinematic) rb->activate(true);
}

BulletWorld::BulletWorld(const PairPolicy& policy) : impl_(std::make_unique<Impl>(policy)) {}
// Defined here, where Impl is a complete type that unique_ptr can delete.
BulletWorld::~BulletWorld() = default;

// Gives the world a new revision. The counter is shared by all worlds, so no two of them are given
// the same number. A call may take a new revision without changing anything, as Destroy does for
// null.
void BulletWorld::Touch() {
    static std::uint64_t last = 0;
    revision_ = ++last;
}

// Makes the actors that are not simulated bodies. Controllers become kinematic rigid bodies with a
// motion state; the other kinds are plain collision objects without one, which is why later code
// tests n.motion.
Actor* BulletWorld::CreateObject(ActorKind kind, const ShapeDesc& shape, const Pose& pose,
                                 Collider* collider, Rigidbody* body, GameObject* object,
                                 bool trigger, uint32_t layerBit) {
    Touch();
    Actor* a = impl_->NewSlot();
    a->kind = kind;
    a->trigger = trigger;
    a->collider = collider;
    a->body = body;
    a->object = object;
    a->layerBits = layerBit;
    Native& n = *a->native;
    n.shape = MakeShape(shape, collider);
    n.shapeStamp = NextShapeStamp();
    btTransform t = ToBt(pose);
    if (kind == ActorKind::Controller) {
        n.motion = std::make_unique<PoseMotionState>(t);
        // Mass 0 keeps forces and contacts from moving the controller; its pose comes from
        // SetObjectPose.
        btRigidBody::btRigidBodyConstructionInfo info(0, n.motion.get(), n.shape.shape.get());
        auto rb = std::make_unique<btRigidBody>(info);
        rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        n.object = std::move(rb);
    } else {
        n.object = std::make_unique<btCollisionObject>();
        n.object->setCollisionShape(n.shape.shape.get());
        n.object->setWorldTransform(t);
        int flags = n.object->getCollisionFlags();
        // A new btCollisionObject is marked static; a trigger that follows a body moves, so it is
        // marked kinematic instead.
        if (kind == ActorKind::BodyTrigger) {
            flags &= ~btCollisionObject::CF_STATIC_OBJECT;
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        // Contacts are still found for a trigger, but the solver does not push anything apart.
        if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        n.object->setCollisionFlags(flags);
        // A resting static collider is asleep, so pairs with sleeping bodies cost nothing;
        // followers of bodies stay awake so their pairs are tested every step.
        n.object->setActivationState(kind == ActorKind::Static ? ISLAND_SLEEPING
                                                               : DISABLE_DEACTIVATION);
    }
    n.object->setUserPointer(a);
    impl_->AddToWorld(a);
    return a;
}

void BulletWorld::SetObjectPose(Actor* a, const Pose& pose) {
    btTransform t = ToBt(pose);
    Native& n = *a->native;
    // A pose set again unchanged (a controller that did not move) changes nothing queries see.
    const btTransform& now = n.object->getWorldTransform();
    // The comparison is exact, so the smallest real movement goes through. Leaving early also
    // spares the revision and the broadphase update.
    if (now.getOrigin() == t.getOrigin() && now.getBasis() == t.getBasis()) return;
    Touch();
    // For a controller the motion state must agree, because Bullet reads a kinematic body's pose
    // from it at the next step.
    if (n.motion) n.motion->setWorldTransform(t);
    n.object->setWorldTransform(t);
    // The world does not refresh the boxes of resting objects by itself, so without this call
    // queries would look in the old place.
    impl_->world.updateSingleAabb(n.object.get());
}

void BulletWorld::TeleportObject(Actor* a, const Pose& pose) {
    Touch();
    SetObjectPose(a, pose);
    Native& n = *a->native;
    // With the interpolation pose moved along, Bullet sees no distance covered and derives no
    // velocity from the jump.
    n.object->setInterpolationWorldTransform(n.object->getWorldTransform());
}

// Builds a rigid body from its colliders. Shape and principal frame come first, since the starting
// pose and the inertia depend on them; ApplyProperties then does the rest and adds the body.
Actor* BulletWorld::CreateBody(Rigidbody* body, GameObject* object,
                               const std::vector<BodyChild>& children, const BodyProperties& props,
                               const Pose& objectPose) {
    Touch();
    Actor* a = impl_->NewSlot();
    a->kind = ActorKind::Body;
    a->body = body;
    a->object = object;
    a->layerBits = 0;
    for (const BodyChild& c : children) {
        a->children.push_back({c.collider, c.layerBit});
        // The body answers to the layers of all its colliders: bits 1 and 4 give 5. A query may
        // thus admit the body and still refuse the child it hits.
        a->layerBits |= c.layerBit;
    }
    Native& n = *a->native;
    impl_->BuildBodyShape(n, children);
    btTransform t = ToBt(objectPose) * n.principal;
    n.motion = std::make_unique<PoseMotionState>(t);
    // The mass given here is provisional; ApplyProperties sets mass and inertia again.
    btRigidBody::btRigidBodyConstructionInfo info(props.kinematic ? 0 : props.mass, n.motion.get(),
                                                  n.shape.shape.get(), n.unitInertia * props.mass);
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setSleepingThresholds(kSleepLinear, kSleepAngular);
    rb->setUserPointer(a);
    rb->setUserIndex(kBodyObjectIndex);
    n.object = std::move(rb);
    // Not in the world yet: ApplyProperties adds it with the right flags.
    n.props = props;
    n.props.mass = -1; // forces the first full set-up
    impl_->ApplyProperties(a, props);
    return a;
}

// Replaces a body's colliders while keeping its Bullet object, its properties and its motion.
// Joints do not survive, because their frames were taken in the old body frame.
void BulletWorld::SetBodyChildren(Actor* a, const std::vector<BodyChild>& children,
                                  const Pose& objectPose) {
    Touch();
    Native& n = *a->native;
    btRigidBody* rb = n.rigid();
    btVector3 v = rb->getLinearVelocity(), w = rb->getAngularVelocity();
    // The body leaves the world before its shape changes, so no pair or contact made with the old
    // shape is left behind.
    impl_->world.removeRigidBody(rb);
    a->children.clear();
    a->layerBits = 0;
    for (const BodyChild& c : children) {
        a->children.push_back({c.collider, c.layerBit});
        a->layerBits |= c.layerBit;
    }
    // The old shapes stay alive in these locals to the end of the call, since the body points at
    // them until setCollisionShape below.
    OwnedShape oldShape = std::move(n.shape);
    std::vector<OwnedShape> oldChildren = std::move(n.childShapes);
    impl_->BuildBodyShape(n, children);
    rb->setCollisionShape(n.shape.shape.get());
    // The principal frame is new, so the Bullet pose must be worked out again even if the object
    // did not move.
    btTransform t = ToBt(objectPose) * n.principal;
    rb->setCenterOfMassTransform(t);
    rb->setInterpolationWorldTransform(t);
    n.motion->setWorldTransform(t);
    // The frame moved: joints made in the old one are no longer right.
    for (Joint* j : std::vector<Joint*>(n.joints))
        impl_->BreakJoint(j);
    // The copy is needed because the stored mass is spoilt on the next line to force a full
    // set-up, which then stores the copy again.
    BodyProperties p = n.props;
    n.props.mass = -1;
    impl_->ApplyProperties(a, p);
    // Kinematic bodies are left out, as Bullet derives their velocity from their poses.
    if (!p.kinematic) {
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
    }
}

void BulletWorld::SetBodyProperties(Actor* a, const BodyProperties& props) {
    Touch();
    impl_->ApplyProperties(a, props);
}

Pose BulletWorld::BodyPose(const Actor* a) const {
    const Native& n = *a->native;
    // Undoes the principal frame: with principal one unit up and Bullet's body at height 5, the
    // object is at height 4 if nothing is turned.
    return FromBt(n.object->getWorldTransform() * n.principal.inverse());
}

// Moves a body at once and leaves its velocity alone. World, interpolation and motion state poses
// are set together, so no speed is derived from the jump and a kinematic body is not pulled back
// at the next step.
void BulletWorld::TeleportBody(Actor* a, const Pose& objectPose) {
    Touch();
    Native& n = *a->native;
    btRigidBody* rb = n.rigid();
    btTransform t = ToBt(objectPose) * n.principal;
    rb->setCenterOfMassTransform(t);
    rb->setInterpolationWorldTransform(t);
    n.motion->setWorldTransform(t);
    impl_->world.updateSingleAabb(rb);
    if (!rb->isKinematicObject()) rb->activate(true);
}

void BulletWorld::SetKinematicTarget(Actor* a, const Pose& objectPose) {
    Native& n = *a->native;
    btTransform t = ToBt(objectPose) * n.principal;
    // Bullet takes the pose from here in the next step and derives the velocity: 0.1 m in a step
    // of 0.02 s gives 5 m/s, which is what pushes bodies in the way.
    n.motion->setWorldTransform(t);
    // Queries see the new pose at once; the interpolation pose stays at the last step's.
    n.object->setWorldTransform(t);
    impl_->world.updateSingleAabb(n.object.get());
}

Vector3 BulletWorld::LinearVelocity(const Actor* a) const {
    return FromBt(a->native->rigid()->getLinearVelocity());
}
Vector3 BulletWorld::AngularVelocity(const Actor* a) const {
    return FromBt(a->native->rigid()->getAngularVelocity());
}
// Ignored for kinematic bodies, whose velocity Bullet overwrites from their poses. A sleeping body
// is woken, or it would keep the velocity without moving.
void BulletWorld::SetLinearVelocity(Actor* a, const Vector3& v) {
    btRigidBody* rb = a->native->rigid();
    if (rb->isKinematicObject()) return;
    rb->setLinearVelocity(ToBt(v));
    rb->activate(true);
}
void BulletWorld::SetAngularVelocity(Actor* a, const Vector3& w) {
    btRigidBody* rb = a->native->rigid();
    if (rb->isKinematicObject()) return;
    rb->setAngularVelocity(ToBt(w));
    rb->activate(true);
}

// Forces add up until the next step, which uses them over its length and clears them. Kinematic
// bodies ignore them.
void BulletWorld::ApplyForce(Actor* a, const Vector3& force, const Vector3& torque) {
    btRigidBody* rb = a->native->rigid();
    if (rb->isKinematicObject()) return;
    rb->applyCentralForce(ToBt(force));
    rb->applyTorque(ToBt(torque));
    rb->activate(true);
}

// Changes the velocity immediately, whatever the step length: 10 N s on a mass of 2 kg adds 5 m/s
// when the linear factor is 1.
void BulletWorld::ApplyImpulse(Actor* a, const Vector3& linear, const Vector3& angular) {
    btRigidBody* rb = a->native->rigid();
    if (rb->isKinematicObject()) return;
    rb->applyCentralImpulse(ToBt(linear));
    rb->applyTorqueImpulse(ToBt(angular));
    rb->activate(true);
}

// Multiplies a world vector by the body's inertia: into the body's axes, scaled there, and back.
// Bullet stores the inverse, so 0.5 on an axis turns 3 into 6. An inverse of 0, as on a kinematic
// body, gives 0 instead of a division by zero.
Vector3 BulletWorld::InertiaTimes(const Actor* a, const Vector3& v) const {
    const btRigidBody* rb = a->native->rigid();
    const btMatrix3x3& r = rb->getWorldTransform().getBasis();
    btVector3 local = r.transpose() * ToBt(v);
    btVector3 inv = rb->getInvInertiaDiagLocal();
    for (int k = 0; k < 3; ++k)
        local[k] = inv[k] > 0 ? local[k] / inv[k] : 0;
    return FromBt(r * local);
}

Vector3 BulletWorld::WorldCenterOfMass(const Actor* a) const {
    // BuildBodyShape centres a compound on its centre of mass, and for a single collider the frame
    // is the collider's own, so the origin is the answer.
    return FromBt(a->native->object->getWorldTransform().getOrigin());
}

bool BulletWorld::IsSleeping(const Actor* a) const {
    return a->native->object->getActivationState() == ISLAND_SLEEPING;
}

void BulletWorld::WakeUp(Actor* a) {
    btCollisionObject* o = a->native->object.get();
    // Objects in this state do not fall asleep, so there is nothing to wake.
    if (o->getActivationState() == DISABLE_DEACTIVATION) return;
    o->activate(true);
}

void BulletWorld::Sleep(Actor* a) {
    btRigidBody* rb = a->native->rigid();
    if (rb->isKinematicObject()) return;
    // The velocities are cleared so that the body does not resume its old motion when something
    // wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

// Removes an actor and frees it; the pointer is dead afterwards. Its joints are broken first,
// while both bodies exist, but their records stay for DestroyJoint. Null is accepted.
void BulletWorld::Destroy(Actor* a) {
    Touch();
    if (!a) return;
    Native& n = *a->native;
    for (Joint* j : std::vector<Joint*>(n.joints))
        impl_->BreakJoint(j);
    impl_->world.removeCollisionObject(n.object.get());
    size_t i = n.index;
    auto& slots = impl_->slots;
    // The last slot fills the gap so that removal does not shift the rest: destroying slot 1 of 4
    // moves slot 3 into place 1 and corrects its index. The slot popped below is then the
    // destroyed one.
    if (i + 1 != slots.size()) {
        std::swap(slots[i], slots.back());
        slots[i].native->index = i;
    }
    slots.pop_back();
}

void BulletWorld::Refilter(Actor* a) {
    Touch();
    btCollisionObject* o = a->native->object.get();
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        // The layers may have changed: the group carries them (AddToWorld), and the new proxy
        // takes the old one's group.
        proxy->m_collisionFilterGroup = static_cast<int>(a->layerBits);
        // Bullet makes a new proxy, which drops the old pairs and asks the pair filter afresh.
        impl_->world.refreshBroadphaseProxy(o);
    }
}

// Wakes the dynamic neighbours of an actor, for instance before it moves away from under them. A
// manifold is enough, even without contact points, so close neighbours may wake too.
void BulletWorld::WakeTouching(Actor* a) {
    const btCollisionObject* o = a->native->object.get();
    btDispatcher* d = impl_->world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == o)
            other = m->getBody1();
        else if (m->getBody1() == o)
            other = m->getBody0();
        if (!other || other->isStaticOrKinematicObject()) continue;
        const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void BulletWorld::Step(float dt, const Vector3& gravity) {
    Touch();
    btVector3 g = ToBt(gravity);
    // Setting gravity visits the bodies, so it is done just when the value has changed.
    if (g != impl_->gravity) {
        impl_->gravity = g;
        impl_->world.setGravity(g);
        // Bullet only updates awake bodies; sleeping ones must not wake to the old gravity.
        for (auto& s : impl_->slots)
            if (s.actor->kind == ActorKind::Body && s.native->props.useGravity &&
                !s.native->props.kinematic)
                s.native->rigid()->setGravity(g);
    }
    // With no substeps allowed, Bullet advances by exactly one step of length dt instead of saving
    // up time for fixed steps. A dt of about 0 simulates nothing.
    impl_->world.stepSimulation(dt, 0, dt);
}

// Appends one record for each manifold that has a point close enough, and does not clear out.
// Objects without an actor are left out.
void BulletWorld::CollectContacts(float touchDistance, std::vector<ContactRecord>& out) const {
    btDispatcher* d = impl_->world.getDispatcher();
    const int count = d->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        Actor* a = ActorOf(m->getBody0());
        Actor* b = ActorOf(m->getBody1());
        if (!a || !b) continue;
        ContactRecord rec;
        rec.a = a;
        rec.b = b;
        for (int k = 0; k < np && rec.count < 4; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Distances are negative when shapes overlap: with touchDistance 0.01, a gap of 0.005
            // and a depth of 0.02 both count as touching.
            if (p.getDistance() > touchDistance) continue;
            // The first point kept names the children for the whole record.
            if (rec.count == 0) {
                rec.childA = ChildIndex(*a, p.m_index0);
                rec.childB = ChildIndex(*b, p.m_index1);
            }
            ContactRecord::Point& cp = rec.points[rec.count++];
            cp.point = FromBt(p.getPositionWorldOnB());
            cp.normalOnB = FromBt(p.m_normalWorldOnB);
            cp.distance = p.getDistance();
        }
        if (rec.count > 0) out.push_back(rec);
    }
}

// Counts manifolds that hold contact points, whereas pairs counts overlapping boxes, so pairs can
// be much larger.
BulletWorld::Stats BulletWorld::stats() const {
    Stats s;
    btDispatcher* d = impl_->world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i)
        if (d->getManifoldByIndexInternal(i)->getNumContacts() > 0) ++s.manifolds;
    s.pairs = impl_->world.getPairCache()->getNumOverlappingPairs();
    return s;
}

// The world stays owned by this object, and the pointer dies with it.
void* BulletWorld::nativeWorld() const { return &impl_->world; }

} // namespace engine::bullet
