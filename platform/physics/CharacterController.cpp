/*
 * Moves an upright capsule by sweeping it through the physics world and writing the result to the
 * transform. Move builds a Capsule from the fields, pushes it out of overlaps if enabled, and lets
 * Step sweep it up, sideways and down; when the step lift turns out to be of no use, Step runs
 * again without it. The outcome is stored before the object's components hear of the hits.
 * grounded_ carries over from one move to the next: it allows the step lift and restarts the fall
 * speed that SimpleMove builds up.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeGeometry.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(CharacterController) {
    t.Field("height", &CharacterController::height);
    t.Field("radius", &CharacterController::radius);
    t.Field("center", &CharacterController::center);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Field("minMoveDistance", &CharacterController::minMoveDistance);
    t.Field("detectCollisions", &CharacterController::detectCollisions);
    t.Field("enableOverlapRecovery", &CharacterController::enableOverlapRecovery);
    t.Method("OnTeleported", &CharacterController::OnTeleported);
}

namespace {

constexpr int kSlideIterations = 4;
constexpr int kRecoveryIterations = 4;
constexpr float kBackOff = 0.001f; // kept between the swept shell and what it hit

// What the capsule collides with: solid colliders of colliding layers that are not ignored and
// not on its own object.
bool Obstacle(const void* self, const bullet::Actor& actor, int child) {
    auto* cc = static_cast<const CharacterController*>(self);
    const Collider* other = actor.ColliderOf(child);
    if (!other || other->isTrigger || &other->gameObject() == &cc->gameObject()) return false;
    return PhysicsSystem::Get().MayTouch(*cc, *other);
}

// Overlap recovery leaves simulated bodies alone: the solver pushes those out of the capsule.
bool Fixed(const void* self, const bullet::Actor& actor, int child) {
    if (actor.kind == bullet::ActorKind::Body && actor.dynamic) return false;
    return Obstacle(self, actor, child);
}

} // namespace

// One move's settings with the object's scale applied. Move has it filled anew each time, so
// changed fields count from the next move on.
struct CharacterController::Capsule {
    float radius = 0, height = 0, skin = 0, step = 0, slopeCos = 0;
    Vector3 offset;          // from the transform's position to the capsule's centre, world
    bullet::ShapeDesc body;  // the capsule itself
    bullet::ShapeDesc shell; // grown by the skin: what the sweeps move
    bullet::QueryFilter sweep;
    bullet::QueryFilter recovery;
    PhysicsSystem* system = nullptr;
};

bool CharacterController::DescribeShape(const Vector3& scale, bullet::ShapeDesc& shape,
                                        Vector3& centerOut, std::string& problem) const {
    if (!colliders::Finite(radius) || !colliders::Finite(height) || !colliders::Finite(center) ||
        !(radius > 0) || !(height > 0)) {
        problem = "radius " + ToString(radius) + ", height " + ToString(height) + " and center " +
                  ToString(center) + " must be finite, radius and height positive";
        return false;
    }
    float r, h;
    colliders::ScaledCapsule(radius, height, 1, scale, r, h);
    if (!(r > 0) || !colliders::Finite(r) || !colliders::Finite(h)) {
        problem = "the object's scale " + ToString(scale) + " leaves the capsule no volume";
        return false;
    }
    shape = {};
    shape.kind = bullet::ShapeDesc::Kind::Capsule;
    shape.radius = r;
    shape.height = h;
    shape.axis = 1;
    centerOut = Vector3::Scale(center, scale);
    return true;
}

// On failure c may be half filled and must not be used; problem then holds the reason.
bool CharacterController::MakeCapsule(Capsule& c, std::string& problem) const {
    const Transform& t = transform();
    Vector3 scaledCenter;
    if (!DescribeShape(t.lossyScale(), c.body, scaledCenter, problem)) return false;
    if (!colliders::Finite(skinWidth) || !colliders::Finite(stepOffset) ||
        !colliders::Finite(slopeLimit)) {
        problem = "skinWidth, stepOffset and slopeLimit must be finite";
        return false;
    }
    c.radius = c.body.radius;
    c.height = c.body.height;
    c.skin = std::clamp(skinWidth, 0.0001f, c.radius);
    c.step = std::clamp(stepOffset, 0.0f, c.height);
    // Compared with the y of unit normals: a 45 degree limit gives about 0.707, so a slope with
    // normal y 0.8 is walkable and one with 0.6 is not.
    c.slopeCos = std::cos(std::clamp(slopeLimit, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // The rotation moves the centre around the transform but does not tilt the capsule itself,
    // which is swept unrotated.
    c.offset = t.rotation() * scaledCenter;
    c.shell = c.body;
    c.shell.radius += c.skin;
    // The skin is added at both ends, so the straight middle keeps its length: radius 0.5, height
    // 2 and skin 0.08 give 0.58 and 2.16, with 1 between the caps in both cases.
    c.shell.height += 2.0f * c.skin;
    c.system = &PhysicsSystem::Get();
    const bullet::Actor* self = physicsState().actor;
    c.sweep.layerMask = c.system->CollidingLayers(gameObject().layer());
    c.sweep.hitTriggers = false;
    c.sweep.skipInitialOverlap = false; // touching and pushing in is blocked, not ignored
    c.sweep.ignore = self;
    c.sweep.accept = &Obstacle;
    c.sweep.context = this;
    c.recovery = c.sweep;
    c.recovery.accept = &Fixed;
    return true;
}

// Undoes one overlap per pass, the deepest, and queries again, because each push changes the other
// depths. After the last pass the position is returned even if some overlap remains.
Vector3 CharacterController::Recover(const Capsule& c, Vector3 pos) const {
    std::vector<bullet::Penetration> found;
    for (int i = 0; i < kRecoveryIterations; ++i) {
        found.clear();
        c.system->world().Penetrations(c.shell, {pos, Quaternion::identity()}, c.recovery, found);
        const bullet::Penetration* deepest = nullptr;
        for (const auto& p : found)
            if (p.depth > 1e-4f && (!deepest || p.depth > deepest->depth)) deepest = &p;
        if (!deepest) break;
        // The extra kBackOff leaves a gap: a depth of 0.03 moves the capsule 0.031 along the
        // normal.
        pos += deepest->normal * (deepest->depth + kBackOff);
    }
    return pos;
}

Vector3 CharacterController::SurfaceNormal(const Capsule& c, const bullet::Hit& hit) const {
    // A capsule landing on an edge reports the edge's rounded normal; a short ray just past the
    // edge, away from the capsule, finds the face it lands on.
    if (hit.normal.y >= c.slopeCos) return hit.normal;
    const Vector3 across = -Vector3(hit.normal.x, 0.0f, hit.normal.z).normalized() * 0.02f;
    const Vector3 top = hit.point + across + Vector3(0.0f, 0.05f, 0.0f);
    bullet::Hit face;
    if (c.system->world().RayClosest(top, top - Vector3(0.0f, 0.1f, 0.0f), c.sweep, face))
        return face.normal;
    return hit.normal;
}

// Works in three sweeps and changes pos and hits but none of the controller's fields, so Move can
// run it twice. When steepStep comes back true, both hold an abandoned attempt and the caller has
// to reset them.
CollisionFlags CharacterController::Step(const Capsule& c, const Vector3& motion, bool useStep,
                                         Vector3& pos, std::vector<ControllerColliderHit>& hits,
                                         bool& steepStep) const {
    steepStep = false;
    bullet::BulletWorld& world = c.system->world();
    const Vector3 moveDirection = motion.normalized();
    const float startY = pos.y;
    Vector3 travelled;
    CollisionFlags flags = CollisionFlags::None;

    auto report = [&](const bullet::Hit& h) {
        Collider* other = h.actor->ColliderOf(h.child);
        if (!other) return;
        // One entry per collider: the first contact wins, so a wall touched in several slide
        // passes is told once.
        for (const auto& seen : hits)
            if (seen.collider == other) return;
        ControllerColliderHit hit;
        hit.controller = const_cast<CharacterController*>(this);
        hit.collider = other;
        hit.rigidbody = other->physicsState().body;
        hit.gameObject = &other->gameObject();
        hit.transform = &other->transform();
        hit.point = h.point;
        hit.normal = h.normal;
        hit.moveDirection = moveDirection;
        // The straight distance from where the step began, not the path length: 0.3 up and 0.4
        // sideways give 0.5.
        hit.moveLength = travelled.magnitude();
        hits.push_back(hit);
    };
    // Sweeps the shell by `delta`; moves and returns the hit, if any.
    auto cast = [&](const Vector3& delta, bullet::Hit& hit) {
        const float len = delta.magnitude();
        if (len < 1e-7f) return false;
        const bool blocked =
            world.SweepClosest(c.shell, {pos, Quaternion::identity()}, pos + delta, c.sweep, hit);
        // Stops kBackOff short of the contact, so the next sweep has a gap to start from: a length
        // of 0.5 with a hit at fraction 0.4 moves 0.199. The max keeps a very close hit from
        // pulling the capsule back.
        const float moved = blocked ? std::max(0.0f, hit.fraction * len - kBackOff) : len;
        pos += delta * (moved / len);
        travelled += delta * (moved / len);
        return blocked;
    };

    const float upMove = std::max(motion.y, 0.0f);
    const float downMove = std::max(-motion.y, 0.0f);
    const Vector3 side(motion.x, 0.0f, motion.z);
    const bool hasSide = side.sqrMagnitude() > 1e-12f;
    // grounded_ is still the result of the previous move here, so a capsule in the air gets no
    // lift.
    const float lift = useStep && hasSide && grounded_ ? c.step : 0.0f;

    // Up: the upward part of the move plus the step lift.
    float lifted = 0;
    if (upMove + lift > 0) {
        bullet::Hit h;
        const float before = pos.y;
        // Above stands for the caller's own upward motion being cut short. With no upward motion
        // and a lift of 0.3 stopped at 0.1, nothing is flagged or reported.
        if (cast({0.0f, upMove + lift, 0.0f}, h) && pos.y - before < upMove - 1e-4f) {
            flags |= CollisionFlags::Above;
            report(h);
        }
        lifted = std::max(0.0f, pos.y - before - upMove);
    }

    // Sideways: slide along what is in the way; steep ground counts as a wall.
    if (hasSide) {
        Vector3 remaining = side;
        const Vector3 intent = side.normalized();
        for (int i = 0; i < kSlideIterations && remaining.sqrMagnitude() > 1e-12f; ++i) {
            bullet::Hit h;
            const Vector3 before = pos;
            if (!cast(remaining, h)) break;
            report(h);
            Vector3 n = h.normal;
            const bool walkable = n.y >= c.slopeCos;
            if (lifted > 0 && n.y < -0.1f) {
                // The step lift raised the capsule into the edge of something overhead: a low
                // passage it fits under unlifted. Walk again without the lift.
                steepStep = true;
                return flags;
            }
            if (walkable)
                flags |= CollisionFlags::Below;
            else if (n.y < -0.1f)
                flags |= CollisionFlags::Above;
            else
                flags |= CollisionFlags::Sides;
            if (!walkable) {
                Vector3 flat(n.x, 0.0f, n.z);
                // A steep normal is flattened so that sliding stays level; its upward part would
                // carry the capsule up the slope.
                if (flat.sqrMagnitude() > 1e-8f) n = flat.normalized();
            }
            Vector3 rest = remaining - (pos - before);
            // Removes the part that runs into the surface. On walkable ground this climbs: (1, 0,
            // 0) against normal (-0.6, 0.8, 0) becomes (0.64, 0.48, 0). Straight into a wall
            // nothing is left and the loop ends.
            remaining = rest - n * Vector3::Dot(rest, n);
            if (Vector3::Dot(remaining, intent) <= 1e-6f) break; // never turn back
        }
    }

    // Down: the downward part of the move plus whatever the step lifted.
    const float downTotal = downMove + lifted;
    // With no fall and no lift this sweep is skipped, and Below can only come from the sideways
    // pass.
    if (downTotal > 0) {
        bullet::Hit h;
        const float before = pos.y;
        if (cast({0.0f, -downTotal, 0.0f}, h)) {
            flags |= CollisionFlags::Below;
            report(h);
            // Landed higher than a step may be: the lift carried it onto a ledge.
            const float footY = startY - c.shell.height * 0.5f;
            // The rounded lower cap can rest on an edge well above its lowest point, so the
            // contact height is measured from where the foot was at the start.
            if (lifted > 0 && h.point.y - footY > c.step + 1e-3f) {
                steepStep = true;
                return flags;
            }
            // Tests the face behind an edge instead of h.normal, or the rim of an ordinary step
            // could pass for a steep slope.
            if (SurfaceNormal(c, h).y < c.slopeCos) {
                // Too steep to stand on. Reached by the step lift: not a step. Otherwise slide
                // down it with what is left of the fall.
                if (lifted > 0 && pos.y > startY + 1e-4f) {
                    steepStep = true;
                    return flags;
                }
                float rest = downTotal - (before - pos.y);
                Vector3 along = Vector3(0.0f, -rest, 0.0f);
                // Drops the part of the fall that presses into the slope: (0, -1, 0) on normal
                // (0.8, 0.6, 0) becomes (0.48, -0.64, 0).
                along = along - h.normal * Vector3::Dot(along, h.normal);
                bullet::Hit h2;
                if (cast(along, h2)) report(h2);
            }
        }
    }
    return flags;
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning(colliders::Describe(*this, "CharacterController") +
                     ": Move called while it is disabled or inactive");
        return CollisionFlags::None;
    }
    if (!colliders::Finite(motion)) {
        Log::Warning(colliders::Describe(*this, "CharacterController") + ": Move by " +
                     ToString(motion) + " is not a number; ignored");
        return CollisionFlags::None;
    }
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.Flush();
    Capsule cap;
    std::string problem;
    if (!MakeCapsule(cap, problem)) {
        if (!warned_)
            Log::Warning(colliders::Describe(*this, "CharacterController") + ": " + problem +
                         "; it does not move");
        warned_ = true;
        return CollisionFlags::None;
    }
    warned_ = false;
    Transform& t = transform();
    const Vector3 origin = t.position();
    if (!colliders::Finite(origin)) return CollisionFlags::None;
    // Too short a move still clears velocity_ and flags_, but grounded_ keeps its value. With
    // minMoveDistance at 0 even a zero motion goes on, so overlap recovery can still run.
    if (motion.magnitude() < std::max(0.0f, minMoveDistance)) {
        velocity_ = Vector3::zero();
        flags_ = CollisionFlags::None;
        return flags_;
    }

    const Vector3 start = origin + cap.offset;
    const Vector3 from = enableOverlapRecovery ? Recover(cap, start) : start;
    std::vector<ControllerColliderHit> hits;
    Vector3 pos = from;
    bool steepStep = false;
    CollisionFlags flags = Step(cap, motion, true, pos, hits, steepStep);
    if (steepStep) {
        // The step lift put the capsule onto ground too steep to stand on: walk without it.
        pos = from;
        hits.clear();
        flags = Step(cap, motion, false, pos, hits, steepStep);
    }

    t.SetPosition(pos - cap.offset);
    const float dt = Time::deltaTime();
    // Measured from start rather than from, so a recovery push counts as motion too.
    velocity_ = dt > 0 ? (pos - start) / dt : Vector3::zero();
    flags_ = flags;
    grounded_ = HasFlag(flags, CollisionFlags::Below);
    sys.ControllerMoved(*this);

    // Tell this object's components what the move ran into.
    Ref<CharacterController> self(this);
    for (const ControllerColliderHit& hit : hits) {
        Ref<Collider> other(hit.collider);
        // A hook may destroy either object or change the component list, so both references and
        // the size are checked anew before each call.
        for (size_t i = 0; self && other && i < gameObject().components().size(); ++i) {
            Component* c = gameObject().components()[i].get();
            if (!c->engineState().destroyed && (c->GetType().hooks & HookControllerHit))
                c->OnControllerColliderHit(hit);
        }
        if (!self) break;
    }
    // The local copy is returned because a hook may have destroyed the controller or called Move
    // again, which overwrites flags_.
    return flags;
}

// Takes a speed per second and ignores its y, since the vertical part comes from fallSpeed_.
// Returns grounded_ as it stands after the move.
bool CharacterController::SimpleMove(const Vector3& speed) {
    if (!colliders::Finite(speed)) {
        Log::Warning(colliders::Describe(*this, "CharacterController") + ": SimpleMove by " +
                     ToString(speed) + " is not a number; ignored");
        return grounded_;
    }
    const float dt = Time::deltaTime();
    // Gravity builds up while falling and starts again from rest on the ground.
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity.y * dt;
    // On the ground gravity still gives a small downward motion, which makes the down sweep run
    // and renews grounded_: with gravity at -9.81 and a dt of 0.02 it is about 0.004.
    Move({speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    if (grounded_) fallSpeed_ = 0;
    return grounded_;
}

// A jump in position is not motion, so the speed built up before it is dropped; grounded_ and
// flags_ stay until a later Move sets them.
void CharacterController::OnTeleported() {
    velocity_ = Vector3::zero();
    fallSpeed_ = 0;
    Collider::OnTeleported();
}

void CharacterController::AppendWorldTriangles(std::vector<Vector3>& vertices,
                                               std::vector<int>& indices) const {
    const Transform& t = transform();
    float r, h;
    colliders::ScaledCapsule(radius, height, 1, t.lossyScale(), r, h);
    // The same centre as in MakeCapsule: scaled first, then turned with the object. The mesh
    // leaves out the skin.
    const Vector3 c = t.position() + t.rotation() * Vector3::Scale(center, t.lossyScale());
    // The controller's capsule always stands upright.
    geometry::Append(
        geometry::Capsule(r, h, 1), [&](const Vector3& v) { return c + v; }, vertices, indices);
}

} // namespace engine
