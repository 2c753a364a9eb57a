#pragma once
// The world's private state, shared by the adapter's source files.
#include <memory>
#include <vector>

#include "platform/physics/bullet/BulletInternal.h"
#include "platform/physics/bullet/BulletRayMemo.h"

namespace engine::bullet {

// Asks the facade's rules before Bullet pairs two objects.
struct PairFilter final : btOverlapFilterCallback {
    const PairPolicy* policy = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct BulletWorld::Impl {
    explicit Impl(const PairPolicy& p);
    ~Impl();

    struct Slot {
        std::unique_ptr<Actor> actor;
        std::unique_ptr<Native> native;
    };

    Actor* NewSlot();
    void AddToWorld(Actor* a);
    void BuildBodyShape(Native& n, const std::vector<BodyChild>& children);
    void ApplyProperties(Actor* a, const BodyProperties& p);
    void BreakJoint(Joint* j);

    const PairPolicy& policy;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    PairFilter filter;
    btVector3 gravity{0, -9.81f, 0};
    // Slots before joints: joints are removed from the world first, in ~Impl.
    std::vector<Slot> slots;
    std::vector<std::unique_ptr<Joint>> joints;
    // Rays against single convex objects (RayActor), answered again while nothing changed.
    mutable RayMemo rayMemo;
};

// A new shape stamp (Native::shapeStamp).
std::uint64_t NextShapeStamp();

} // namespace engine::bullet
