#pragma once
// The Bullet adapter: the only code that talks to Bullet. Its interface speaks the engine's types;
// the facade (colliders, bodies, the physics system) decides what goes into the world and when.
// This header includes no Bullet header, so the facade may include it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace engine {
class Collider;
class Rigidbody;
class GameObject;
class Transform;
} // namespace engine

namespace engine::bullet {

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// A collision shape, sizes already scaled into world units.
struct ShapeDesc {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 halfExtents;
    float radius = 0;
    float height = 0;                                     // capsule: total height, caps included
    int axis = 1;                                         // capsule: 0 x, 1 y, 2 z
    std::shared_ptr<const std::vector<Vector3>> vertices; // mesh, in the shape's frame
    std::shared_ptr<const std::vector<int>> indices;
};

enum class ActorKind : uint8_t {
    Static,      // a collider without a body (may still be moved by its transform)
    Body,        // a Rigidbody: every solid collider under it as one compound
    BodyTrigger, // a trigger collider under a Rigidbody, following it
    Controller,  // a CharacterController's kinematic capsule
};

struct Native; // backend state of an actor

// One collision object in the world.
struct Actor {
    ActorKind kind = ActorKind::Static;
    bool trigger = false;
    bool dynamic = false;         // a simulated (not kinematic) body
    uint32_t layerBits = 1;       // 1 << layer; for a body, the union of its children's
    Collider* collider = nullptr; // Static, BodyTrigger, Controller
    Rigidbody* body = nullptr;    // Body, BodyTrigger
    GameObject* object = nullptr; // the collider's object; for a body, the body's object
    // What a query's hit on this actor reports (set by the physics system): the body's transform
    // and object when it has a body, else the collider's. Kept here so that filling a hit reads
    // the actor alone rather than the collider and its transform too.
    Transform* hitTransform = nullptr;
    GameObject* hitObject = nullptr;
    struct Child {
        Collider* collider = nullptr; // null once the collider left (until the body is rebuilt)
        uint32_t layerBit = 1;
    };
    std::vector<Child> children; // Body: one per compound child, in order
    Native* native = nullptr;

    Collider* ColliderOf(int child) const {
        if (kind != ActorKind::Body) return collider;
        return child >= 0 && child < static_cast<int>(children.size()) ? children[child].collider
                                                                       : nullptr;
    }
};

// Which actors may touch; the facade's collision rules (layers, ignored pairs, event rules).
class PairPolicy {
public:
    virtual ~PairPolicy() = default;
    virtual bool ShouldPair(const Actor& a, const Actor& b) const = 0;
    // For bodies made of several colliders: whether two colliders of a pair may touch.
    virtual bool ShouldCollide(const Collider& a, const Collider& b) const = 0;
};

struct BodyChild {
    Collider* collider = nullptr;
    ShapeDesc shape;
    Pose local; // relative to the body object's position and rotation, in world units
    uint32_t layerBit = 1;
};

struct BodyProperties {
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    float linearDamping = 0; // per step fraction, [0, 1]
    float angularDamping = 0;
    Vector3 linearFactor{1, 1, 1};
    Vector3 angularFactor{1, 1, 1};
    bool continuous = false;
};

struct ContactRecord {
    struct Point {
        Vector3 point;     // on B
        Vector3 normalOnB; // from B towards A
        float distance = 0;
    };
    Actor* a = nullptr;
    int childA = 0;
    Actor* b = nullptr;
    int childB = 0;
    int count = 0;
    Point points[4];
};

struct QueryFilter {
    uint32_t layerMask = 0xFFFFFFFFu;
    bool hitTriggers = true;
    bool hitBackfaces = false;      // rays against mesh triangles seen from behind
    bool skipInitialOverlap = true; // casts: ignore what the shape already overlaps at the start
    const Actor* ignore = nullptr;  // the caster's own actor
    // An extra test per candidate (character sweeps apply the collision rules); may be null.
    bool (*accept)(const void* context, const Actor& actor, int child) = nullptr;
    const void* context = nullptr;
    // Actors left out before any of their shapes is tested (so they cost nothing); may be null.
    bool (*skip)(const void* context, const Actor& actor) = nullptr;
};

struct Hit {
    Actor* actor = nullptr;
    int child = 0;
    Vector3 point;
    Vector3 normal;
    float fraction = 0; // along the cast, [0, 1]
    int triangle = -1;
};

struct Penetration {
    Actor* actor = nullptr;
    int child = 0;
    Vector3 normal; // the direction that pushes the query shape out
    float depth = 0;
};

struct Joint; // a hinge constraint

struct HingeDesc {
    Actor* bodyA = nullptr;
    Actor* bodyB = nullptr; // null: hinged to the world
    Vector3 anchor;         // world
    Vector3 axis;           // world, normalised
    bool enableCollision = false;
};

class BulletWorld {
public:
    explicit BulletWorld(const PairPolicy& policy);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // Static colliders, body triggers and controllers: one shape at a world pose.
    Actor* CreateObject(ActorKind kind, const ShapeDesc& shape, const Pose& pose,
                        Collider* collider, Rigidbody* body, GameObject* object, bool trigger,
                        uint32_t layerBit);
    void SetObjectPose(Actor* actor, const Pose& pose);
    // Moves a controller without giving it a velocity (teleports, overlap recovery).
    void TeleportObject(Actor* actor, const Pose& pose);

    // Bodies: the compound of their solid colliders, centred on the centre of mass.
    Actor* CreateBody(Rigidbody* body, GameObject* object, const std::vector<BodyChild>& children,
                      const BodyProperties& props, const Pose& objectPose);
    void SetBodyChildren(Actor* actor, const std::vector<BodyChild>& children,
                         const Pose& objectPose);
    void SetBodyProperties(Actor* actor, const BodyProperties& props);
    Pose BodyPose(const Actor* actor) const; // of the body's object
    void TeleportBody(Actor* actor, const Pose& objectPose);
    // Moves a kinematic body now; at the next step Bullet derives its velocity from the move,
    // so it pushes what it runs into.
    void SetKinematicTarget(Actor* actor, const Pose& objectPose);
    Vector3 LinearVelocity(const Actor* actor) const;
    Vector3 AngularVelocity(const Actor* actor) const;
    void SetLinearVelocity(Actor* actor, const Vector3& v);
    void SetAngularVelocity(Actor* actor, const Vector3& w);
    void ApplyForce(Actor* actor, const Vector3& force, const Vector3& torque);
    void ApplyImpulse(Actor* actor, const Vector3& linear, const Vector3& angular);
    // World inertia tensor times a vector (turns angular accelerations into torques).
    Vector3 InertiaTimes(const Actor* actor, const Vector3& v) const;
    Vector3 WorldCenterOfMass(const Actor* actor) const;
    bool IsSleeping(const Actor* actor) const;
    void WakeUp(Actor* actor);
    void Sleep(Actor* actor);

    void Destroy(Actor* actor);
    // Runs the pair rules again for an actor (after a layer or ignore change); its broadphase
    // entry takes the actor's layer bits, which the queries' masks are tested on.
    void Refilter(Actor* actor);
    // Wakes every body touching the actor (it moved or is going away).
    void WakeTouching(Actor* actor);

    void Step(float dt, const Vector3& gravity);
    // Contacts of the last step with at least one point closer than touchDistance.
    void CollectContacts(float touchDistance, std::vector<ContactRecord>& out) const;

    // Queries. Casts report fractions along from -> to.
    bool RayClosest(const Vector3& from, const Vector3& to, const QueryFilter& filter,
                    Hit& out) const;
    void RayAll(const Vector3& from, const Vector3& to, const QueryFilter& filter,
                std::vector<Hit>& out) const;
    // `child` (a body's compound child, 0 for other actors) lets a ray that passes a sphere or
    // capsule by a clear margin be answered without the shape test; -1 tests as it is.
    bool RayActor(const Actor* actor, const Vector3& from, const Vector3& to,
                  const QueryFilter& filter, Hit& out, int child = -1) const;
    // Convex casts (sphere, capsule or box). Shapes already overlapped at the start are skipped.
    bool SweepClosest(const ShapeDesc& shape, const Pose& from, const Vector3& to,
                      const QueryFilter& filter, Hit& out) const;
    void SweepAll(const ShapeDesc& shape, const Pose& from, const Vector3& to,
                  const QueryFilter& filter, std::vector<Hit>& out) const;
    // Colliders overlapping a convex shape; stops after the first when firstOnly.
    void Overlap(const ShapeDesc& shape, const Pose& pose, const QueryFilter& filter,
                 std::vector<Hit>& out, bool firstOnly) const;
    void Penetrations(const ShapeDesc& shape, const Pose& pose, const QueryFilter& filter,
                      std::vector<Penetration>& out) const;
    bool Aabb(const Actor* actor, int child, Vector3& min, Vector3& max) const;
    // Whether `point` lies inside the shape (a body's compound child) deeper than `inset`:
    // spheres, capsules and boxes; false for other shapes.
    bool Contains(const Actor* actor, int child, const Vector3& point, float inset) const;

    // Hinges. A joint breaks (and must be made again) when one of its bodies is rebuilt or goes.
    Joint* CreateHinge(const HingeDesc& desc);
    void DestroyJoint(Joint* joint);
    bool JointBroken(const Joint* joint) const;
    void SetHingeMotor(Joint* joint, bool on, float targetVelocity, float maxImpulse);
    void SetHingeLimits(Joint* joint, bool on, float low, float high);
    float HingeAngle(const Joint* joint) const;    // radians
    float HingeVelocity(const Joint* joint) const; // radians per second

    struct Stats {
        int manifolds = 0; // touching pairs of the last step
        int pairs = 0;     // broadphase pairs
    };
    Stats stats() const;

    // The btDiscreteDynamicsWorld, for benchmarks that compare against Bullet itself.
    void* nativeWorld() const;

    // Changes whenever anything a query could see changes (an object made, moved, refiltered or
    // destroyed, a step). Unique across worlds, so a value never matches another world's.
    std::uint64_t revision() const { return revision_; }

private:
    void Touch();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::uint64_t revision_ = 0;
};

} // namespace engine::bullet
