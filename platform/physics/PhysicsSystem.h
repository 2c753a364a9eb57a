#pragma once
// PhysicsSystem: keeps the Bullet world in step with the scene. Before each fixed step it builds
// what changed (new, changed or removed colliders and bodies) and pushes moved transforms; it
// steps the world, writes simulated bodies back to their transforms, and turns the contacts of
// the step into trigger and collision events, raised after the step (AfterFixedStep).
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/loop/EngineSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/bullet/BulletWorld.h"

namespace engine {

class Collider;
class Rigidbody;
class HingeJoint;
class CharacterController;
class GameObject;
class Transform;

class PhysicsSystem final : public EngineSystem, private bullet::PairPolicy {
public:
    static PhysicsSystem& Get();

    const char* systemName() const override { return "Physics"; }
    void FixedStep(float dt) override;
    void AfterFixedStep() override;

    // "physics: 3 bodies, 120 static colliders, 9 triggers, 4 contacts, 12 pairs, step 0.21 ms"
    std::string Summary() const override;

    // Components register while they are enabled in an active object.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);
    void Register(HingeJoint& j);
    void Unregister(HingeJoint& j);
    // A destroyed collider leaves the ignored pairs.
    void Forget(Collider& c);

    // Builds whatever was added or changed (cheap when nothing was).
    void Flush();
    // Pushes every moved transform into the world now.
    void SyncTransforms();
    // Follows a transform that was set from outside (teleports) at once.
    void Teleport(Collider& c);
    void Teleport(Rigidbody& rb);
    // A controller moved itself: its capsule follows with a velocity, so it pushes bodies, and
    // takes on a changed size at once.
    void ControllerMoved(Collider& c);

    // Collision rules.
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    void ResetRules();
    // Whether two colliders may touch (layers and ignored pairs; not trigger or body rules).
    bool MayTouch(const Collider& a, const Collider& b) const;
    // Layers that collide with `layer`, as a mask.
    uint32_t CollidingLayers(int layer) const { return collides_[layer & 31]; }

    // For the facade's queries and the character controller.
    bullet::BulletWorld& world() { return *world_; }
    bullet::QueryFilter Filter(QueryMask mask, QueryTriggerInteraction triggers) const;
    void FillHit(const bullet::Hit& hit, const Vector3& origin, const Vector3& direction,
                 float length, RaycastHit& out) const;
    bullet::Actor* ActorOf(const Collider& c) const;
    int ChildOf(const Collider& c) const;

    // Numbers for the summary and tests.
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    double lastStepMilliseconds() const { return lastStepMs_; }
    // Colliders and bodies whose transform moved, as the last SyncTransforms found them (only
    // those have their pose looked at; the others only have their fields read).
    int lastMovedColliders() const { return lastMovedColliders_; }
    int lastMovedBodies() const { return lastMovedBodies_; }

private:
    PhysicsSystem();
    ~PhysicsSystem() override;

    bool ShouldPair(const bullet::Actor& a, const bullet::Actor& b) const override;
    bool ShouldCollide(const Collider& a, const Collider& b) const override;

    // Building.
    Rigidbody* ResolveBody(const Collider& c) const;
    void ResolveAttachments();
    void BuildCollider(Collider& c);
    void DropColliderActor(Collider& c);
    void BuildBody(Rigidbody& rb);
    void ApplyBodyProperties(Rigidbody& rb, float dt);
    void BuildJoint(HingeJoint& j);
    void DropJoint(HingeJoint& j);
    bool ColliderPose(Collider& c, bullet::Pose& pose) const;
    bool ObjectPose(GameObject& go, bullet::Pose& pose, bool& warned) const;

    // The step.
    void PreStep(float dt);
    void SyncCollider(Collider& c, bool force);
    void SyncBody(Rigidbody& rb, bool force);
    void ApplyPending(Rigidbody& rb);
    void ApplyJoints();
    void PostStep();
    void CollectEvents();

    struct Pair;
    struct Event;
    void Raise(const Event& e);
    void DropPairs(const Collider& c);
    static uint64_t PairKey(const Collider& a, const Collider& b);

    std::unique_ptr<bullet::BulletWorld> world_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<HingeJoint*> joints_;
    bool dirty_ = false;            // something must be built
    bool attachmentsDirty_ = false; // bodies came or went: colliders may change owner

    uint32_t collides_[32];
    std::unordered_set<uint64_t> ignoredPairs_;

    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        int64_t seenStep = 0;
        int64_t eventStep = -1; // the step whose event `eventIndex` names
        size_t eventIndex = 0;
    };
    // The pairs' nodes come from a pool that keeps what ended pairs gave back, so contacts that
    // begin and end as objects walk through volumes allocate nothing once the pool has grown.
    std::pmr::unsynchronized_pool_resource pairPool_;
    std::pmr::unordered_map<uint64_t, Pair> pairs_{&pairPool_};
    struct Event {
        enum Kind : uint8_t { Enter, Stay, Exit } kind = Enter;
        bool trigger = false;
        Collider* a = nullptr;
        Collider* b = nullptr;
        std::vector<bullet::ContactRecord::Point> points; // normals from b towards a
        Vector3 velocityA, velocityB;
    };
    static constexpr size_t kContactRoom = 512;
    std::vector<Event> events_;
    int64_t stepCount_ = 0;
    std::vector<bullet::ContactRecord> contacts_;
    double lastStepMs_ = 0;
    // Marks the colliders and bodies on `t` as moved for this sync, and `t` to be cleared.
    void MarkMoved(Transform& t);
    // A transform whose hasChanged is set though it is not listed as moved.
    void MarkedByHand(Transform& t);
    // The transforms that moved since the last sync (MovedTransforms), taken at each sync, and
    // those whose moves the sync read (the taken ones and any marked by hand).
    std::vector<Transform*> taken_, moved_;
    bool syncing_ = false;
    int lastMovedColliders_ = 0, lastMovedBodies_ = 0;
};

} // namespace engine
