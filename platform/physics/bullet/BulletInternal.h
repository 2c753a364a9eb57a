#pragma once
// Shared by the adapter's source files only: conversions, owned shapes and the per-actor state.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet/BulletWorld.h"

namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) {
    return {FromBt(t.getOrigin()), FromBt(t.getRotation())};
}

// A Bullet shape with whatever it points into (mesh arrays).
struct OwnedShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::shared_ptr<const std::vector<Vector3>> vertices;
    std::shared_ptr<const std::vector<int>> indices;
};

// Builds the shape; `owner` goes into the shape's user pointer so child-pair filtering can find
// the collider behind a compound child.
OwnedShape MakeShape(const ShapeDesc& desc, Collider* owner);
// Volume of a convex shape description (bodies spread their mass by volume).
float ShapeVolume(const ShapeDesc& desc);
// Smallest half extent of a shape's local box (continuous collision radius).
float SmallestHalfExtent(const btCollisionShape& shape);

// Kinematic objects and bodies read their pose from here at each step, so Bullet derives the
// velocity of a kinematic move and pushes what it runs into.
class PoseMotionState final : public btMotionState {
public:
    explicit PoseMotionState(const btTransform& t) : pose_(t) {}
    void getWorldTransform(btTransform& t) const override { t = pose_; }
    void setWorldTransform(const btTransform& t) override { pose_ = t; }

private:
    btTransform pose_;
};

struct Native {
    std::unique_ptr<btCollisionObject> object; // a btRigidBody for bodies and controllers
    std::unique_ptr<PoseMotionState> motion;
    OwnedShape shape;                    // the object's shape (a compound for bodies)
    std::vector<OwnedShape> childShapes; // body children
    btTransform principal = btTransform::getIdentity(); // body frame in the object's frame
    btVector3 unitInertia{1, 1, 1};                     // principal inertia of a unit mass
    BodyProperties props;
    std::vector<Joint*> joints;
    size_t index = 0; // in the world's actor list
    // Changes whenever the shape is built (never given twice), so answers kept about the shape
    // (RayMemo) are not taken for a new shape in the same place.
    std::uint64_t shapeStamp = 0;
    btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
};

struct Joint {
    std::unique_ptr<btHingeConstraint> hinge;
    Actor* a = nullptr;
    Actor* b = nullptr;
    bool broken = false;
    btVector3 axisInA{0, 0, 1};
};

inline Actor* ActorOf(const btCollisionObject* o) {
    return o ? static_cast<Actor*>(o->getUserPointer()) : nullptr;
}

// A body's object carries this user index, so a query result tells a body (whose compound
// children are filtered one by one) from the other actors without reading the actor.
constexpr int kBodyObjectIndex = 1;
inline bool IsBodyObject(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyObjectIndex;
}

// The compound child (or 0) a query result or contact point refers to.
inline int ChildIndex(const Actor& a, int index) {
    if (a.kind != ActorKind::Body) return 0;
    return index >= 0 && index < static_cast<int>(a.children.size()) ? index : 0;
}

// Whether a query may look at an actor at all (its layers, triggers, the caster).
inline bool Admits(const QueryFilter& f, const Actor* a) {
    if (!a || a == f.ignore) return false;
    if ((a->layerBits & f.layerMask) == 0) return false;
    if (a->trigger && !f.hitTriggers) return false;
    if (f.skip && f.skip(f.context, *a)) return false;
    return true;
}

// The same for a candidate the broadphase hands a query. The layers are read from the proxy's
// group (the actor's layer bits, set when it enters the world), and the actor itself only when a
// trigger setting, the caster or a skip rule needs it, so a plain query costs what Bullet's own
// mask test costs. Objects that are no actor (added by hand) may pass here; their results are
// dropped (ActorOf gives null).
inline bool Admits(const QueryFilter& f, const btBroadphaseProxy* proxy) {
    if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & f.layerMask) == 0) return false;
    if (f.hitTriggers && !f.ignore && !f.skip) return true;
    return Admits(f, ActorOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)));
}

// The per-child part of the filter, once a result names its child.
inline bool AdmitsChild(const QueryFilter& f, const Actor& a, int child) {
    if (a.kind == ActorKind::Body) {
        const Actor::Child& c = a.children[static_cast<size_t>(child)];
        if (!c.collider || (c.layerBit & f.layerMask) == 0) return false;
    }
    return !f.accept || f.accept(f.context, a, child);
}

} // namespace engine::bullet
