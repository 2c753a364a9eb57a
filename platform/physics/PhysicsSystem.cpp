/*
 * Mirrors the engine's colliders, rigidbodies and hinge joints into a Bullet world. Registering
 * puts a component in a list and raises a dirty flag; the Bullet objects themselves are made
 * later, when Flush rebuilds what is stale. Flush must go in order: attachments decide which body
 * owns a collider, colliders compute shapes, bodies gather those shapes into a compound, and
 * joints need the finished body actors. The bookkeeping lives in each component's physicsState(),
 * which also holds its index in the list, so removal swaps in the last entry instead of searching.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/MovedTransforms.h"
#include "platform/object/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Exact comparison without tolerance, so even the smallest change counts as a difference.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Mainstream drag: each step the velocity is divided by (1 + drag * dt). Bullet's damping is
// the fraction lost per second, so convert for the current step.
float Damping(float drag, float dt) {
    // Written as !(x > 0) so that a NaN drag or step also yields no damping.
    if (!(drag > 0) || !(dt > 0)) return 0.0f;
    float perStep = 1.0f / (1.0f + drag * dt);
    // With drag 1 and dt 0.02, perStep is 1/1.02 = 0.980; raised to the 50 steps in a second it
    // leaves about 0.371 of the velocity, so the damping is about 0.629.
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Turns freeze flags into per-axis multipliers: 0 stops motion on a frozen axis, 1 leaves it free.
// Freezing only y gives (1, 0, 1).
Vector3 Factor(RigidbodyConstraints c, RigidbodyConstraints x, RigidbodyConstraints y,
               RigidbodyConstraints z) {
    return {HasFlag(c, x) ? 0.0f : 1.0f, HasFlag(c, y) ? 0.0f : 1.0f, HasFlag(c, z) ? 0.0f : 1.0f};
}

// Lets ApplyBodyProperties skip the call into the world when nothing differs. A field added to
// BodyProperties must be compared here too, or changes to it alone will not reach an existing
// body.
bool SameProps(const bullet::BodyProperties& a, const bullet::BodyProperties& b) {
    return a.mass == b.mass && a.kinematic == b.kinematic && a.useGravity == b.useGravity &&
           a.linearDamping == b.linearDamping && a.angularDamping == b.angularDamping &&
           Same(a.linearFactor, b.linearFactor) && Same(a.angularFactor, b.angularFactor) &&
           a.continuous == b.continuous;
}

} // namespace

// The single instance is built on the first call, so nothing depends on the order in which globals
// are initialised.
PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem system;
    return system;
}

// The world is handed this object as its pair policy, so it refers back to the system that owns
// it.
PhysicsSystem::PhysicsSystem()
    : world_(std::make_unique<bullet::BulletWorld>(static_cast<const bullet::PairPolicy&>(*this))) {
    ResetRules();
    // Room for a busy scene's contacts and events from the start, so that a step with more of
    // them than any before (a crowd at the counter) does not grow the lists mid-game.
    contacts_.reserve(kContactRoom);
    events_.reserve(kContactRoom);
    taken_.reserve(kContactRoom);
    moved_.reserve(kContactRoom);
}

PhysicsSystem::~PhysicsSystem() = default;

// --- registration ----------------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
    auto& s = c.physicsState();
    if (s.registered) return;
    s = {};
    s.registered = true;
    s.index = colliders_.size();
    colliders_.push_back(&c);
    MovedTransforms::Get().Watch(c.transform());
    dirty_ = true;
}

// Undoes the registration and leaves the state blank, so a second call returns at once. The pairs,
// the actor and the links from the body go first, because they are found through the state that
// the last line clears.
void PhysicsSystem::Unregister(Collider& c) {
    auto& s = c.physicsState();
    if (!s.registered) return;
    DropPairs(c);
    DropColliderActor(c);
    if (Rigidbody* body = s.body) {
        auto& bs = body->physicsState();
        std::erase(bs.solids, &c);
        std::erase(bs.triggers, &c);
        // The body's compound keeps its old children until BuildBody runs again, so the slot is
        // blanked now to keep it from pointing at a collider that may be gone. The range check
        // covers a collider with no slot (-1).
        if (bs.actor && s.child >= 0 && s.child < static_cast<int>(bs.actor->children.size()))
            bs.actor->children[static_cast<size_t>(s.child)].collider = nullptr;
        bs.dirty = true;
        dirty_ = true;
    }
    size_t i = s.index;
    // The last entry fills the gap and learns its new index. With three colliders, removing index
    // 0 moves the one at 2 to 0. This changes the list's order, so positions must not be kept
    // anywhere but in the state.
    colliders_[i] = colliders_.back();
    colliders_[i]->physicsState().index = i;
    colliders_.pop_back();
    MovedTransforms::Get().Unwatch(c.transform());
    s = {};
}

void PhysicsSystem::Register(Rigidbody& rb) {
    auto& s = rb.physicsState();
    // Unlike the collider and joint versions, this one resets fields one by one, since clearing
    // the whole state would lose what was queued before enabling.
    if (s.registered) return;
    // Pending forces and moves made before the body was enabled still apply.
    s.registered = true;
    s.dirty = true;
    s.actor = nullptr;
    s.appliedOnce = false;
    s.writtenVelocity = s.writtenAngular = Vector3::zero();
    s.index = bodies_.size();
    bodies_.push_back(&rb);
    s.moved = false;
    MovedTransforms::Get().Watch(rb.transform());
    // Colliders on this object or below it may now belong to this body, so the owners have to be
    // resolved again.
    dirty_ = attachmentsDirty_ = true;
}

// Takes down what depends on the body before the body itself: hinges first, then trigger actors,
// then the links from its colliders. Those colliders are marked dirty, so the next Flush attaches
// them to another registered body further up or makes them static.
void PhysicsSystem::Unregister(Rigidbody& rb) {
    auto& s = rb.physicsState();
    if (!s.registered) return;
    for (HingeJoint* j : joints_) {
        auto& js = j->physicsState();
        if (js.bodyA == s.actor || js.bodyB == s.actor) DropJoint(*j);
    }
    for (Collider* c : s.triggers)
        DropColliderActor(*c);
    for (Collider* c : colliders_) {
        auto& cs = c->physicsState();
        if (cs.body != &rb) continue;
        cs.body = nullptr;
        cs.child = -1;
        cs.dirty = true;
    }
    if (s.actor) {
        // Sleeping bodies that rest on this one would not notice its removal, so they are woken
        // while the contacts still exist.
        world_->WakeTouching(s.actor);
        world_->Destroy(s.actor);
    }
    size_t i = s.index;
    bodies_[i] = bodies_.back();
    bodies_[i]->physicsState().index = i;
    bodies_.pop_back();
    MovedTransforms::Get().Unwatch(rb.transform());
    s = {};
    dirty_ = attachmentsDirty_ = true;
}

void PhysicsSystem::Register(HingeJoint& j) {
    auto& s = j.physicsState();
    if (s.registered) return;
    s = {};
    s.registered = true;
    s.index = joints_.size();
    joints_.push_back(&j);
    dirty_ = true;
}

void PhysicsSystem::Unregister(HingeJoint& j) {
    auto& s = j.physicsState();
    if (!s.registered) return;
    DropJoint(j);
    size_t i = s.index;
    joints_[i] = joints_.back();
    joints_[i]->physicsState().index = i;
    joints_.pop_back();
    s = {};
}

void PhysicsSystem::Forget(Collider& c) {
    // A pair key holds two 32-bit ids, one in each half. Going through uint32_t stops a negative
    // id from being sign-extended: -5 must become 0xFFFFFFFB, or it would match neither half.
    const uint64_t id = static_cast<uint32_t>(c.GetInstanceID());
    std::erase_if(ignoredPairs_,
                  [id](uint64_t key) { return (key >> 32) == id || (key & 0xFFFFFFFFu) == id; });
}

// --- building --------------------------------------------------------------------------------

Rigidbody* PhysicsSystem::ResolveBody(const Collider& c) const {
    if (c.isController() || c.staticOnly()) return nullptr;
    for (GameObject* go = &c.gameObject(); go; go = detail::ParentOf(*go))
        for (auto& comp : go->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
                if (rb->physicsState().registered) return rb;
    return nullptr;
}

// Marks only the colliders whose owner has changed; BuildCollider then does the move from the old
// body to the new one.
void PhysicsSystem::ResolveAttachments() {
    for (Collider* c : colliders_)
        if (ResolveBody(*c) != c->physicsState().body) c->physicsState().dirty = true;
}

// Reads the object's world pose and returns false if any component is not finite, in which case
// the caller must not use `pose`. The caller's `warned` flag limits the log to one message per bad
// spell, and a good pose rearms it.
bool PhysicsSystem::ObjectPose(GameObject& go, bullet::Pose& pose, bool& warned) const {
    const Transform& t = go.transform();
    pose.position = t.position();
    pose.rotation = t.rotation();
    const Quaternion& q = pose.rotation;
    if (colliders::Finite(pose.position) && colliders::Finite(q.x) && colliders::Finite(q.y) &&
        colliders::Finite(q.z) && colliders::Finite(q.w)) {
        warned = false;
        return true;
    }
    if (!warned)
        Log::Warning("Physics: '" + t.GetPath() +
                     "' has a position or rotation that is not a number; the physics world "
                     "keeps its last good pose");
    warned = true;
    return false;
}

bool PhysicsSystem::ColliderPose(Collider& c, bullet::Pose& pose) const {
    auto& s = c.physicsState();
    if (!ObjectPose(c.gameObject(), pose, s.warnedPose)) return false;
    // The centre is rotated but not scaled here, so s.center must already include the object's
    // scale.
    pose.position = pose.position + pose.rotation * s.center;
    return true;
}

void PhysicsSystem::DropColliderActor(Collider& c) {
    auto& s = c.physicsState();
    if (!s.actor) return;
    world_->WakeTouching(s.actor);
    world_->Destroy(s.actor);
    s.actor = nullptr;
}

// Recomputes a collider's owner, shape, layer and trigger state, then makes an actor only if it
// needs its own. A solid collider with a body gets none: its stored shape is picked up by
// BuildBody, which is why the body is marked dirty here.
void PhysicsSystem::BuildCollider(Collider& c) {
    auto& s = c.physicsState();
    s.dirty = false;
    Rigidbody* body = ResolveBody(c);
    if (body != s.body) {
        if (s.body) {
            auto& old = s.body->physicsState();
            std::erase(old.solids, &c);
            std::erase(old.triggers, &c);
            if (old.actor && s.child >= 0 && s.child < static_cast<int>(old.actor->children.size()))
                old.actor->children[static_cast<size_t>(s.child)].collider = nullptr;
            old.dirty = true;
        }
        s.body = body;
        s.child = -1;
    }
    if (body) body->physicsState().dirty = true;

    const Vector3 scale = c.transform().lossyScale();
    bullet::ShapeDesc shape;
    Vector3 center;
    std::string problem;
    s.scale = scale;
    s.layer = c.gameObject().layer();
    s.trigger = c.isTrigger && !c.isController();
    if (!c.DescribeShape(scale, shape, center, problem)) {
        // Logs a rejection once and again only if the reason changes, so rebuilding a bad collider
        // does not flood the log.
        if (!s.rejected || problem != s.problem)
            Log::Warning(colliders::Describe(c, c.GetType().name.c_str()) + ": " + problem +
                         "; it is left out of the physics world");
        s.rejected = true;
        s.problem = problem;
        DropColliderActor(c);
        return;
    }
    s.rejected = false;
    s.problem.clear();
    s.shape = shape;
    s.center = center;

    DropColliderActor(c);
    if (body && !s.trigger) return; // a solid part of the body's compound
    // A controller that does not detect collisions keeps its stored shape but has no actor in the
    // world.
    if (auto* cc = dynamic_cast<CharacterController*>(&c); cc && !cc->detectCollisions) return;
    bullet::Pose pose;
    if (!ColliderPose(c, pose)) return;
    const bullet::ActorKind kind = c.isController() ? bullet::ActorKind::Controller
                                   : body           ? bullet::ActorKind::BodyTrigger
                                                    : bullet::ActorKind::Static;
    s.actor = world_->CreateObject(kind, shape, pose, &c, body, &c.gameObject(), s.trigger,
                                   1u << s.layer);
    // Hits on a trigger that belongs to a body are credited to the body's transform, not to the
    // child object holding the collider.
    s.actor->hitTransform = body ? &body->transform() : &c.transform();
    s.actor->hitObject = &s.actor->hitTransform->gameObject();
    s.pose = pose;
}

// Gathers the body's colliders afresh and either creates the actor or swaps the children of the
// existing one, which keeps the actor pointer that joints hold valid.
void PhysicsSystem::BuildBody(Rigidbody& rb) {
    auto& s = rb.physicsState();
    bullet::Pose bodyPose;
    if (!ObjectPose(rb.gameObject(), bodyPose, s.warnedPose)) {
        dirty_ = true; // try again once the pose is usable
        return;
    }
    s.dirty = false;
    s.solids.clear();
    s.triggers.clear();
    std::vector<bullet::BodyChild> children;
    const Quaternion inv = Quaternion::Inverse(bodyPose.rotation);
    for (Collider* c : colliders_) {
        auto& cs = c->physicsState();
        // Colliders still marked dirty are left out because their stored shape may be stale, so
        // BuildCollider has to run first.
        if (cs.body != &rb || cs.rejected || cs.dirty) continue;
        if (cs.trigger) {
            s.triggers.push_back(c);
            continue;
        }
        bullet::Pose world;
        if (!ColliderPose(*c, world)) continue;
        // The child index must equal the position in `children`, since other methods use it to
        // find the collider's slot in the actor.
        cs.child = static_cast<int>(children.size());
        // Expresses the collider's pose in the body's frame. For an unrotated body at (1, 0, 0)
        // and a collider at (1, 2, 0), the local position is (0, 2, 0).
        cs.local = {inv * (world.position - bodyPose.position), inv * world.rotation};
        bullet::BodyChild child;
        child.collider = c;
        child.shape = cs.shape;
        child.local = cs.local;
        child.layerBit = 1u << cs.layer;
        children.push_back(child);
        s.solids.push_back(c);
    }
    if (!s.actor) {
        // There is no actor yet, so this only fills s.applied, which CreateBody reads on the next
        // line.
        ApplyBodyProperties(rb, Time::fixedDeltaTime());
        s.actor = world_->CreateBody(&rb, &rb.gameObject(), children, s.applied, bodyPose);
        s.actor->hitTransform = &rb.transform();
        s.actor->hitObject = &rb.transform().gameObject();
    } else {
        world_->SetBodyChildren(s.actor, children, bodyPose);
    }
    s.pose = bodyPose;
}

void PhysicsSystem::ApplyBodyProperties(Rigidbody& rb, float dt) {
    auto& s = rb.physicsState();
    bullet::BodyProperties p;
    float mass = rb.mass;
    if (!(mass > 0) || !std::isfinite(mass)) {
        // Warns only on the switch to the fallback mass; a body already running with 1e-7 stays
        // quiet.
        if (!s.appliedOnce || s.applied.mass != 1e-7f)
            Log::Warning("Rigidbody on '" + rb.transform().GetPath() + "': mass " +
                         ToString(rb.mass) + " must be positive; using 1e-7");
        mass = 1e-7f;
    }
    p.mass = mass;
    p.kinematic = rb.isKinematic;
    p.useGravity = rb.useGravity;
    p.linearDamping = Damping(rb.drag, dt);
    p.angularDamping = Damping(rb.angularDrag, dt);
    const RigidbodyConstraints c = rb.constraints;
    p.linearFactor =
        Factor(c, RigidbodyConstraints::FreezePositionX, RigidbodyConstraints::FreezePositionY,
               RigidbodyConstraints::FreezePositionZ);
    p.angularFactor =
        Factor(c, RigidbodyConstraints::FreezeRotationX, RigidbodyConstraints::FreezeRotationY,
               RigidbodyConstraints::FreezeRotationZ);
    p.continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    const bool changed = !s.appliedOnce || !SameProps(p, s.applied);
    s.applied = p;
    s.appliedOnce = true;
    if (changed && s.actor) world_->SetBodyProperties(s.actor, p);
}

// Safe to repeat: with no joint it only clears the body pointers, which Unregister compares to
// find the hinges of a departing body.
void PhysicsSystem::DropJoint(HingeJoint& j) {
    auto& s = j.physicsState();
    if (s.joint) world_->DestroyJoint(s.joint);
    s.joint = nullptr;
    s.bodyA = s.bodyB = nullptr;
}

// Replaces the hinge with one made from the component's current values. If a needed body has no
// actor, it returns with no joint, and a later Flush that has work to do tries again.
void PhysicsSystem::BuildJoint(HingeJoint& j) {
    auto& s = j.physicsState();
    DropJoint(j);
    auto warn = [&](const std::string& why) {
        // One flag serves all the reasons, so only the first is logged until a hinge is built.
        if (!s.warned) Log::Warning("HingeJoint on '" + j.transform().GetPath() + "': " + why);
        s.warned = true;
    };
    Rigidbody* own = j.GetComponent<Rigidbody>();
    if (!own || !own->physicsState().actor) {
        warn("needs an enabled Rigidbody on the same object; the hinge waits for one");
        return;
    }
    Rigidbody* other = j.connectedBody.get();
    if (other == own) {
        warn("connectedBody is its own body; hinged to the world instead");
        other = nullptr;
    }
    if (other && !other->physicsState().actor) {
        warn("connectedBody '" + other->transform().GetPath() +
             "' is not in the physics world; the hinge waits for it");
        return;
    }
    const Transform& t = j.transform();
    Vector3 axis = t.TransformDirection(j.axis);
    Vector3 anchor = t.TransformPoint(j.anchor);
    // The limit is on the squared length, so an axis shorter than about 1e-6 is refused before
    // normalizing.
    if (!colliders::Finite(anchor) || !colliders::Finite(axis) || axis.sqrMagnitude() < 1e-12f) {
        warn("anchor and axis must be finite and the axis not zero");
        return;
    }
    bullet::HingeDesc d;
    d.bodyA = own->physicsState().actor;
    d.bodyB = other ? other->physicsState().actor : nullptr;
    d.anchor = anchor;
    d.axis = axis.normalized();
    d.enableCollision = j.enableCollision;
    s.joint = world_->CreateHinge(d);
    s.bodyA = d.bodyA;
    s.bodyB = d.bodyB;
    // These are the component's own local values, not the world-space anchor and axis given to the
    // hinge.
    s.anchor = j.anchor;
    s.axis = j.axis;
    s.connected = j.connectedBody.get();
    s.enableCollision = j.enableCollision;
    s.warned = false;
}

void PhysicsSystem::Flush() {
    if (!dirty_) return;
    // Cleared before the work starts, because BuildBody sets it again when a pose is unusable and
    // that request must survive until the next call.
    dirty_ = false;
    if (attachmentsDirty_) {
        attachmentsDirty_ = false;
        ResolveAttachments();
    }
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->physicsState().dirty) BuildCollider(*colliders_[i]);
    for (Rigidbody* rb : bodies_)
        if (rb->physicsState().dirty || !rb->physicsState().actor) BuildBody(*rb);
    for (HingeJoint* j : joints_) {
        auto& s = j->physicsState();
        // Besides new and waiting hinges, those the world reports as broken are built again.
        if (!s.joint || world_->JointBroken(s.joint)) BuildJoint(*j);
    }
}

} // namespace engine
