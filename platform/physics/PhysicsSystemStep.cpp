// The fixed step of the physics system: transforms and fields into the world, the step, and
// simulated bodies back out.
#include <chrono>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/MovedTransforms.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Exact on purpose of finding writes: the smallest difference counts as a change, and a NaN is
// unequal even to itself.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Compares the four numbers, so q and -q count as different though they are the same rotation; at
// worst that causes a needless update.
bool Same(const bullet::Pose& a, const bullet::Pose& b) {
    const Quaternion &p = a.rotation, &q = b.rotation;
    return Same(a.position, b.position) && p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w;
}

// Only the fields that the kind uses are compared, so a leftover radius on a box does not cause a
// rebuild.
bool SameShape(const bullet::ShapeDesc& a, const bullet::ShapeDesc& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case bullet::ShapeDesc::Kind::Box:
        return Same(a.halfExtents, b.halfExtents);
    case bullet::ShapeDesc::Kind::Sphere:
        return a.radius == b.radius;
    case bullet::ShapeDesc::Kind::Capsule:
        return a.radius == b.radius && a.height == b.height && a.axis == b.axis;
    case bullet::ShapeDesc::Kind::Mesh:
        return a.vertices == b.vertices && a.indices == b.indices;
    }
    return false;
}

bool Finite(const Quaternion& q) {
    return colliders::Finite(q.x) && colliders::Finite(q.y) && colliders::Finite(q.z) &&
           colliders::Finite(q.w);
}

} // namespace

// Reads the collider's fields at every sync but its pose only when it moved or `force` is set.
// Changes to shape, trigger or owner are only marked dirty here and left to the next Flush; layer
// and pose go into the world directly.
void PhysicsSystem::SyncCollider(Collider& c, bool force) {
    auto& s = c.physicsState();
    if (!s.registered || s.dirty) return;
    Transform& t = c.transform();
    // Must come before `moved` is read, because during a sync this sets s.moved on this very
    // collider.
    if (!s.moved && t.hasChanged) MarkedByHand(t);
    const bool moved = s.moved || force;
    const Vector3 scale = moved ? t.lossyScale() : s.scale;
    bullet::ShapeDesc shape;
    Vector3 center;
    std::string problem;
    const bool ok = c.DescribeShape(scale, shape, center, problem);
    const bool trigger = c.isTrigger && !c.isController();
    bool rebuild;
    // A collider that stays invalid for the same reason is not built again at each sync; a
    // different problem, or a shape that became valid, is.
    if (!ok)
        rebuild = !s.rejected || problem != s.problem;
    else
        rebuild = s.rejected || !SameShape(shape, s.shape) || !Same(center, s.center) ||
                  trigger != s.trigger || !Same(scale, s.scale);
    // Colliders that stand alone in the world (static ones, triggers of bodies, controllers
    // that detect collisions) need an actor; one may be missing after a bad pose.
    const bool wantsActor =
        ok && (!s.body || trigger) &&
        !(c.isController() && !static_cast<CharacterController&>(c).detectCollisions);
    // Works both ways: a missing actor is made, and one no longer wanted, as when a controller
    // stops detecting collisions, is dropped. A solid child of a body wants none and has none, so
    // it passes.
    rebuild = rebuild || wantsActor != (s.actor != nullptr);
    // The owner is looked up again only after a move; a different body means the collider belongs
    // in another actor.
    if (!rebuild && moved && ResolveBody(c) != s.body) rebuild = true;
    if (rebuild) {
        s.dirty = true;
        dirty_ = true;
        return;
    }
    // Still rejected for the same reason, so there is nothing in the world to update.
    if (s.rejected) return;

    const int layer = c.gameObject().layer();
    if (layer != s.layer) {
        s.layer = layer;
        if (s.actor) {
            s.actor->layerBits = 1u << layer;
            world_->Refilter(s.actor);
        } else if (s.body && s.body->physicsState().actor && s.child >= 0) {
            bullet::Actor* a = s.body->physicsState().actor;
            a->children[static_cast<size_t>(s.child)].layerBit = 1u << layer;
            // Built anew from all children, because others may still use the old layer: with two
            // children on layer 3, moving one to 5 must leave bits 3 and 5 set.
            a->layerBits = 0;
            for (auto& ch : a->children)
                a->layerBits |= ch.layerBit;
            world_->Refilter(a);
        }
    }
    if (!moved) return;

    bullet::Pose pose;
    if (!ColliderPose(c, pose)) return;
    if (s.actor) {
        // An equal pose stops here, so neighbours of a static collider are not woken for nothing.
        if (Same(pose, s.pose)) return;
        s.pose = pose;
        if (s.actor->kind == bullet::ActorKind::Controller) {
            world_->TeleportObject(s.actor, pose); // Move keeps it current; this was a jump
        } else {
            // Bodies resting on it are woken before it moves away; left asleep, they would hang
            // where they were.
            if (s.actor->kind == bullet::ActorKind::Static) world_->WakeTouching(s.actor);
            world_->SetObjectPose(s.actor, pose);
        }
    } else if (Rigidbody* body = s.body) {
        // A child collider moved relative to its body: the compound must follow.
        auto& bs = body->physicsState();
        if (s.child < 0) return;
        bullet::Pose bodyPose;
        bool warned = false;
        if (!ObjectPose(body->gameObject(), bodyPose, warned)) return;
        // Expresses the collider in the body's frame. With the body at (10, 0, 0), unrotated, and
        // the collider at (10, 2, 0), local is (0, 2, 0); if both move by 5 it stays so and
        // nothing is rebuilt.
        const Quaternion inv = Quaternion::Inverse(bodyPose.rotation);
        bullet::Pose local{inv * (pose.position - bodyPose.position), inv * pose.rotation};
        // Rounding from writing the body back drifts far less than this.
        const bool drifted =
            (local.position - s.local.position).sqrMagnitude() > 1e-8f ||
            1.0f - std::fabs(Quaternion::Dot(local.rotation, s.local.rotation)) > 1e-6f;
        // The limits come to 0.0001 units of distance and about 0.16 degrees of rotation; the
        // absolute value makes q and -q count as equal. The body is marked, not the collider,
        // since the compound holds the shape.
        if (drifted) {
            bs.dirty = true;
            dirty_ = true;
        }
    }
}

void PhysicsSystem::SyncBody(Rigidbody& rb, bool force) {
    auto& s = rb.physicsState();
    if (!s.actor) return;
    // Comes first, because the kinematic state it applies decides how velocity and pose are
    // handled below.
    ApplyBodyProperties(rb, Time::fixedDeltaTime());
    const bool kinematic = s.applied.kinematic;

    // Going back to the last written values makes the comparisons below see no change, so the bad
    // numbers do not reach the world.
    if (!colliders::Finite(rb.velocity) || !colliders::Finite(rb.angularVelocity)) {
        Log::Warning("Rigidbody on '" + rb.transform().GetPath() +
                     "': velocity is not a number; ignored");
        rb.velocity = s.writtenVelocity;
        rb.angularVelocity = s.writtenAngular;
    }
    if (!kinematic) {
        // Only a velocity that game code changed is pushed. If PostStep wrote (0, -3, 0) and the
        // field still says so, the simulation keeps its own; a new (0, 5, 0) replaces it.
        if (!Same(rb.velocity, s.writtenVelocity)) world_->SetLinearVelocity(s.actor, rb.velocity);
        if (!Same(rb.angularVelocity, s.writtenAngular))
            world_->SetAngularVelocity(s.actor, rb.angularVelocity);
    }
    s.writtenVelocity = rb.velocity;
    s.writtenAngular = rb.angularVelocity;

    if (!s.moved && rb.transform().hasChanged) MarkedByHand(rb.transform());
    if (!s.moved && !force) return;
    bullet::Pose pose;
    if (!ObjectPose(rb.gameObject(), pose, s.warnedPose)) return;
    // A forced sync goes on even when the pose equals the last one known, and below it teleports a
    // kinematic body too.
    if (!force && Same(pose, s.pose)) return;
    s.pose = pose;
    // Game code moved the object: a kinematic body travels there (pushing what is in the
    // way), a simulated one is put there.
    if (kinematic && !force)
        world_->SetKinematicTarget(s.actor, pose);
    else
        world_->TeleportBody(s.actor, pose);
    // The body's triggers are separate actors and do not follow the compound. They are forced
    // because their own transforms may not be marked as moved.
    for (Collider* c : s.triggers)
        SyncCollider(*c, true);
}

// Hands over the moves, forces and impulses queued since the last step. Without an actor it
// returns before clearing anything, so they wait until the body is built.
void PhysicsSystem::ApplyPending(Rigidbody& rb) {
    auto& s = rb.physicsState();
    if (!s.actor) return;
    bullet::Actor* a = s.actor;
    if (s.hasMovePosition || s.hasMoveRotation) {
        // Starts from the simulated pose, so a request for position alone keeps the current
        // rotation, and the other way round.
        bullet::Pose target = world_->BodyPose(a);
        if (s.hasMovePosition) target.position = s.movePosition;
        if (s.hasMoveRotation) target.rotation = s.moveRotation;
        if (s.applied.kinematic) {
            // The move flags stay set for a kinematic body: PostStep needs them to know that the
            // reached pose must be written to the transform.
            world_->SetKinematicTarget(a, target);
        } else {
            world_->TeleportBody(a, target);
            s.hasMovePosition = s.hasMoveRotation = false;
            // The transform is set at once and s.pose read back from it, so the next sync does not
            // take its rounding for a move by game code.
            rb.transform().SetPositionAndRotation(target.position, target.rotation);
            bool warned = false;
            ObjectPose(rb.gameObject(), s.pose, warned);
        }
    }
    const Vector3 zero = Vector3::zero();
    if (!s.applied.kinematic) {
        const float m = s.applied.mass;
        // Accelerations are turned into forces by the mass: 3 on a body of mass 2 adds a force of
        // 6. Turning uses the inertia in the same way, and velocity changes become impulses.
        Vector3 force = s.force + s.acceleration * m;
        Vector3 torque = s.torque + world_->InertiaTimes(a, s.angularAcceleration);
        if (!Same(force, zero) || !Same(torque, zero)) world_->ApplyForce(a, force, torque);
        Vector3 impulse = s.impulse + s.velocityChange * m;
        Vector3 angular = s.angularImpulse + world_->InertiaTimes(a, s.angularVelocityChange);
        if (!Same(impulse, zero) || !Same(angular, zero)) world_->ApplyImpulse(a, impulse, angular);
    }
    // Cleared for kinematic bodies as well, so what was queued on them is dropped and does not
    // burst out when they become simulated.
    s.force = s.torque = s.impulse = s.angularImpulse = zero;
    s.acceleration = s.angularAcceleration = s.velocityChange = s.angularVelocityChange = zero;
    // Sleep comes after wake, so it wins when both were requested.
    if (s.wakeRequested) world_->WakeUp(a);
    if (s.sleepRequested) world_->Sleep(a);
    s.wakeRequested = s.sleepRequested = false;
    // Taken after the impulses but before the world steps; CollectEvents uses it as the velocity
    // with which the body met others.
    s.stepStartVelocity = world_->LinearVelocity(a);
}

void PhysicsSystem::ApplyJoints() {
    const float dt = Time::fixedDeltaTime();
    for (HingeJoint* j : joints_) {
        auto& s = j->physicsState();
        // Compares the fields with those the joint was built from; the limits and motor below need
        // no rebuild and are set at each step.
        const bool changed = !Same(j->anchor, s.anchor) || !Same(j->axis, s.axis) ||
                             j->connectedBody.get() != s.connected ||
                             j->enableCollision != s.enableCollision;
        if (changed || !s.joint || world_->JointBroken(s.joint)) {
            if (!s.joint && !changed) continue; // waiting for its bodies
            BuildJoint(*j);
            if (!s.joint) continue;
        }
        float low = j->limits.min, high = j->limits.max;
        // Swaps the local copies only: limits of 45 and -30 act as -30 to 45, and the component
        // keeps what was entered.
        if (low > high) std::swap(low, high);
        world_->SetHingeLimits(s.joint, j->useLimits, low * Mathf::Deg2Rad, high * Mathf::Deg2Rad);
        const float target = j->motor.targetVelocity * Mathf::Deg2Rad;
        bool motorOn = j->useMotor && j->motor.force > 0;
        if (motorOn && j->motor.freeSpin) {
            // Free spin only drives; it never holds the hinge back.
            const float v = world_->HingeVelocity(s.joint);
            // With a target of 90 degrees per second (1.57 rad/s), a hinge turning at 2 rad/s runs
            // free, while one at 1 rad/s is driven. A negative target is compared the other way
            // round.
            if ((target >= 0 && v >= target) || (target < 0 && v <= target)) motorOn = false;
        }
        // Force times step length gives the impulse for one step: 100 over 0.02 s is 2.
        world_->SetHingeMotor(s.joint, motorOn, target, j->motor.force * dt);
    }
}

// Acts only inside SyncTransforms, whose last loop clears the marks; during a Teleport the flag is
// left for the next sync.
void PhysicsSystem::MarkedByHand(Transform& t) {
    // Game code set hasChanged itself, without moving the transform (every move lists it): the
    // transform is read as though it had moved, and cleared with the others.
    if (syncing_) MarkMoved(t);
}

void PhysicsSystem::MarkMoved(Transform& t) {
    moved_.push_back(&t);
    for (const auto& component : t.gameObject().components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            // The moved check counts a component once even if its transform is marked twice.
            if (c->physicsState().registered && !c->physicsState().moved) {
                c->physicsState().moved = true;
                ++lastMovedColliders_;
            }
        } else if (auto* rb = dynamic_cast<Rigidbody*>(component.get())) {
            if (rb->physicsState().registered && !rb->physicsState().moved) {
                rb->physicsState().moved = true;
                ++lastMovedBodies_;
            }
        }
    }
}

void PhysicsSystem::SyncTransforms() {
    // Pending builds come first, since SyncCollider skips dirty colliders and SyncBody skips
    // bodies without an actor.
    Flush();
    // Only the colliders and bodies on transforms that moved have their pose looked at; the
    // others keep theirs and only have their fields read (a changed size or trigger switch).
    MovedTransforms::Get().Take(taken_);
    moved_.clear();
    lastMovedColliders_ = lastMovedBodies_ = 0;
    for (Transform* t : taken_)
        MarkMoved(*t);
    syncing_ = true;
    // Each moved body takes its triggers along, so the collider loop then finds their poses
    // already current.
    for (Rigidbody* rb : bodies_)
        SyncBody(*rb, false);
    for (size_t i = 0; i < colliders_.size(); ++i)
        SyncCollider(*colliders_[i], false);
    syncing_ = false;
    // Builds what the sync itself marked dirty, so the coming step runs with the new shapes.
    Flush();
    // Everything moved has reached the world.
    for (Transform* t : moved_) {
        // Cleared only now, because the loops above take a hasChanged without a moved mark for one
        // set by hand.
        t->hasChanged = false;
        for (const auto& component : t->gameObject().components()) {
            if (auto* c = dynamic_cast<Collider*>(component.get()))
                c->physicsState().moved = false;
            else if (auto* rb = dynamic_cast<Rigidbody*>(component.get()))
                rb->physicsState().moved = false;
        }
    }
}

// The first Flush makes sure there is an actor to move, as a dirty collider would be skipped; the
// second builds whatever the sync found changed.
void PhysicsSystem::Teleport(Collider& c) {
    Flush();
    SyncCollider(c, true);
    Flush();
}

void PhysicsSystem::Teleport(Rigidbody& rb) {
    Flush();
    SyncBody(rb, true);
    Flush();
}

void PhysicsSystem::ControllerMoved(Collider& c) {
    auto& s = c.physicsState();
    if (!s.registered) return;
    // A new height, radius or centre reaches the world with the move, not a step later.
    bullet::ShapeDesc shape;
    Vector3 center;
    std::string problem;
    const Vector3 scale = c.transform().lossyScale();
    // If the shape cannot be described, the old one is kept and only the pose follows below.
    if (c.DescribeShape(scale, shape, center, problem) &&
        (!SameShape(shape, s.shape) || !Same(center, s.center) || !Same(scale, s.scale))) {
        s.dirty = true;
        dirty_ = true;
        Flush();
        return;
    }
    bullet::Pose pose;
    if (!s.actor || !ColliderPose(c, pose)) return;
    // Storing the pose lets the next SyncCollider see no change; otherwise it would treat the walk
    // as a jump and teleport the actor.
    s.pose = pose;
    world_->SetObjectPose(s.actor, pose);
}

// The order matters: the sync builds bodies and applies their properties, ApplyPending relies on
// the mass and kinematic state found there, and the joints need the bodies to exist.
void PhysicsSystem::PreStep(float) {
    SyncTransforms();
    for (Rigidbody* rb : bodies_)
        ApplyPending(*rb);
    ApplyJoints();
}

void PhysicsSystem::PostStep() {
    for (Rigidbody* rb : bodies_) {
        auto& s = rb->physicsState();
        if (!s.actor) continue;
        bool moved = false;
        // A kinematic body normally takes its pose from the transform, so it is read back only
        // when a queued move drove it in this step.
        if (!s.applied.kinematic || s.hasMovePosition || s.hasMoveRotation) {
            bullet::Pose pose = world_->BodyPose(s.actor);
            if (colliders::Finite(pose.position) && Finite(pose.rotation)) {
                if (!Same(pose, s.pose)) {
                    rb->transform().SetPositionAndRotation(pose.position, pose.rotation);
                    // Keep the transform's own rounding, so the next step sees no move.
                    bool warned = false;
                    ObjectPose(rb->gameObject(), s.pose, warned);
                    moved = true;
                }
            } else if (!s.warnedPose) {
                Log::Warning("Rigidbody on '" + rb->transform().GetPath() +
                             "': the simulation produced a pose that is not a number");
                s.warnedPose = true;
            }
        }
        // This ends the kinematic moves; a body that should keep travelling needs a new request
        // for the next step.
        s.hasMovePosition = s.hasMoveRotation = false;
        rb->velocity = world_->LinearVelocity(s.actor);
        rb->angularVelocity = world_->AngularVelocity(s.actor);
        // Remembering what was written is how SyncBody tells a velocity set by game code from the
        // simulation's own.
        s.writtenVelocity = rb->velocity;
        s.writtenAngular = rb->angularVelocity;
        // Triggers follow their body right away, and storing the pose keeps the next sync from
        // moving them again.
        if (moved)
            for (Collider* c : s.triggers) {
                auto& cs = c->physicsState();
                bullet::Pose pose;
                if (cs.actor && ColliderPose(*c, pose)) {
                    world_->SetObjectPose(cs.actor, pose);
                    cs.pose = pose;
                }
            }
    }
}

void PhysicsSystem::FixedStep(float dt) {
    // Written this way round so that a NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    PreStep(dt);
    // Only the world's own step is timed, not the syncing before it or the write-back and events
    // after it.
    auto t0 = std::chrono::steady_clock::now();
    world_->Step(dt, Physics::gravity);
    lastStepMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    PostStep();
    // Comes last because it reads the state after the step; handlers run later, from
    // AfterFixedStep, when the bodies are all written back.
    CollectEvents();
}

std::string PhysicsSystem::Summary() const {
    int statics = 0, triggers = 0, controllers = 0, contacts = 0;
    // Each collider counts once, controllers first. A solid collider on a body is left out, as the
    // body count stands for it.
    for (const Collider* c : colliders_) {
        const auto& s = c->physicsState();
        if (s.rejected) continue; // not in the world
        if (c->isController())
            ++controllers;
        else if (s.trigger)
            ++triggers;
        else if (!s.body)
            ++statics;
    }
    for (const auto& [key, pair] : pairs_)
        if (!pair.trigger) ++contacts;
    const auto stats = world_->stats();
    return "physics: " + ToString(bodyCount()) + " bodies, " + ToString(controllers) +
           " controllers, " + ToString(statics) + " static colliders, " + ToString(triggers) +
           " triggers, " + ToString(contacts) + " contacts, " + ToString(stats.pairs) +
           " pairs, step " + FormatFixed(lastStepMs_, 2) + " ms";
}

} // namespace engine
