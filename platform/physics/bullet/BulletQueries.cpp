// Queries against the Bullet world: rays, convex casts, overlaps and penetrations.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/physics/bullet/BulletInternal.h"
#include "platform/physics/bullet/BulletWorldImpl.h"

namespace engine::bullet {

namespace {

// Answers rays, sweeps, overlaps and point tests, mostly by handing Bullet a callback object and
// turning its results into Hit or Penetration records. needsCollision screens an object by its
// broadphase proxy; addSingleResult then finds the actor and child and filters again. A closest
// search lowers m_closestHitFraction so that farther candidates drop out, while a collecting
// search leaves it alone and appends to the caller's vector. RayActor skips the broadphase and may
// answer from the ray memo, whose entries are kept before filtering. Shapes that cannot be cast,
// such as meshes, give no result.
int ShapeChild(const Actor& a, const btCollisionWorld::LocalShapeInfo* info) {
    if (a.kind != ActorKind::Body || !info) return 0;
    return ChildIndex(a, info->m_triangleIndex); // compounds name their child here
}

// Gives -1 for bodies, whose index names a child and not a triangle, and for results without shape
// info.
int Triangle(const Actor& a, const btCollisionWorld::LocalShapeInfo* info) {
    return a.kind != ActorKind::Body && info ? info->m_triangleIndex : -1;
}

// A ray against one convex object, unfiltered: its one result as Bullet gives it.
struct RawRay final : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        answer.hit = true;
        answer.fraction = r.m_hitFraction;
        answer.normal = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() *
                                            r.m_hitNormalLocal;
        m_collisionObject = r.m_collisionObject;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
    // Stays at its default, hit false, when Bullet reports nothing, so a miss can be kept in the
    // memo just like a hit.
    RayMemo::Answer answer;
};

// Serves both ray searches: with hits null it keeps the closest hit in best, otherwise it appends
// each accepted hit to the vector. Hits in best are unfinished, so callers pass them through
// Finished().
struct RayCallback final : btCollisionWorld::RayResultCallback {
    RayCallback(const QueryFilter& f, const btVector3& a, const btVector3& b, std::vector<Hit>* all)
        : filter(f), from(a), to(b), hits(all) {
        // Bullet's triangle test reads this flag, so it matters for meshes: triangles seen from
        // behind are then passed over.
        if (!f.hitBackfaces) m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(filter, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        Actor* a = ActorOf(r.m_collisionObject);
        // Returning the unchanged closest fraction ignores this result and lets the search go on
        // at its present length.
        if (!a) return m_closestHitFraction;
        // Only a body's hit names a child that needs filtering; other actors are not looked at.
        const bool body = IsBodyObject(r.m_collisionObject);
        int child = 0;
        if (body || filter.accept) {
            // For actors other than bodies this yields child 0; they come here just so that
            // AdmitsChild is asked when filter.accept is set.
            child = ShapeChild(*a, r.m_localShapeInfo);
            if (!AdmitsChild(filter, *a, child)) return m_closestHitFraction;
        }
        Hit h;
        h.actor = a;
        h.child = child;
        h.fraction = r.m_hitFraction;
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        h.normal = FromBt(n);
        h.triangle = !body && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // hasHit() tests this pointer, so it must be set for an accepted hit and left alone for a
        // refused one.
        m_collisionObject = r.m_collisionObject;
        if (hits) {
            hits->push_back(Finished(h));
            // The fraction is not lowered, so a hit at 0.3 does not hide a later one at 0.8. Hits
            // arrive in the order Bullet visits the objects, not sorted by distance.
            return m_closestHitFraction;
        }
        best = h; // finished once the closest is known
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    // The point and the unit normal of a hit that is kept.
    Hit Finished(Hit h) const {
        // The fraction runs from 0 at from to 1 at to: a ray from x = 0 to x = 10 with fraction
        // 0.25 hits at x = 2.5.
        h.point = FromBt(from.lerp(to, h.fraction));
        h.normal = h.normal.normalized();
        return h;
    }

    // Held by reference, so the caller's filter must outlive the callback.
    const QueryFilter& filter;
    btVector3 from, to;
    std::vector<Hit>* hits;
    Hit best;
};

// Collects hits of a convex shape moved along a straight line, with the same two modes as
// RayCallback: closest into best, or appended to hits. Hits are complete when stored and need no
// finishing step.
struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btVector3& d, std::vector<Hit>* all)
        : filter(f), dir(d), hits(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return Admits(filter, proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // A fraction of 0 means the shape already touches the object where the sweep starts.
        if (filter.skipInitialOverlap && r.m_hitFraction <= 0) return m_closestHitFraction;
        // Bullet may give the normal in the object's own frame; it must be turned into world space
        // before it is compared with dir.
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Touching something while moving away from it or along it is no hit.
        if (n.dot(dir) >= 0) return m_closestHitFraction;
        Actor* a = ActorOf(r.m_hitCollisionObject);
        if (!a) return m_closestHitFraction;
        int child = ShapeChild(*a, r.m_localShapeInfo);
        if (!AdmitsChild(filter, *a, child)) return m_closestHitFraction;
        Hit h;
        h.actor = a;
        h.child = child;
        h.fraction = r.m_hitFraction;
        h.normal = FromBt(n.safeNormalize());
        h.point = FromBt(r.m_hitPointLocal); // Bullet reports the point in world space
        h.triangle = Triangle(*a, r.m_localShapeInfo);
        if (hits) {
            hits->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        // Lowering the fraction makes Bullet drop results farther along than this one, so best
        // ends up as the closest accepted hit.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const QueryFilter& filter;
    // The whole displacement, not a unit vector: just the sign of its dot product with the normal
    // is used. A sweep of zero length gives a dot product of 0 and so no hits.
    btVector3 dir;
    std::vector<Hit>* hits;
    Hit best;
};

// Gathers contacts between a probe object and the world. One of overlaps and penetrations must be
// set before the test runs, because addSingleResult falls back to overlaps without a null check.
struct ContactCallback final : btCollisionWorld::ContactResultCallback {
    ContactCallback(const QueryFilter& f, const btCollisionObject* s) : filter(f), self(s) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Once done is set, the remaining objects are turned away here before Bullet runs a
        // narrow-phase test on them.
        if (done) return false;
        if (proxy->m_clientObject == self) return false;
        return Admits(filter, proxy);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        // A positive distance is a gap between the surfaces; exactly 0 still counts as touching.
        if (done || cp.getDistance() > 0) return 0;
        // The probe may be either object of the pair, so the other actor, its child index and the
        // direction of the normal are chosen by this flag.
        const bool selfIs0 = w0->getCollisionObject() == self;
        Actor* a = ActorOf(selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject());
        if (!a) return 0;
        int child = ChildIndex(*a, selfIs0 ? index1 : index0);
        if (!AdmitsChild(filter, *a, child)) return 0;
        if (penetrations) {
            // The normal points from the second object towards the first.
            btVector3 n = selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
            // A distance of -0.02 becomes a depth of 0.02, and the normal points towards the
            // probe, the way it would move to get free. Each contact point makes its own entry, so
            // an actor and child can appear several times.
            penetrations->push_back({a, child, FromBt(n), -cp.getDistance()});
            return 0;
        }
        // A pair of shapes can touch at several points, but an actor and child are listed once.
        // The search covers the caller's whole vector, including entries that were there before
        // the call.
        for (const Hit& h : *overlaps)
            if (h.actor == a && h.child == child) return 0;
        Hit h;
        h.actor = a;
        h.child = child;
        h.point = FromBt(cp.getPositionWorldOnB());
        overlaps->push_back(h);
        if (firstOnly) done = true;
        return 0;
    }

    const QueryFilter& filter;
    const btCollisionObject* self;
    std::vector<Hit>* overlaps = nullptr;
    std::vector<Penetration>* penetrations = nullptr;
    bool firstOnly = false;
    bool done = false;
};

// Builds a temporary convex shape for sweeps and overlap probes. The caller owns it and must keep
// it alive for the length of the query; null means the description has no convex form.
std::unique_ptr<btConvexShape> CastShape(const ShapeDesc& d) {
    switch (d.kind) {
    case ShapeDesc::Kind::Sphere:
        return std::make_unique<btSphereShape>(d.radius);
    case ShapeDesc::Kind::Capsule: {
        // The height includes both round caps, while Bullet wants the cylinder between them:
        // height 2 and radius 0.5 leave 1. A height below the diameter is clamped to 0, which
        // makes a sphere.
        float cylinder = std::max(0.0f, d.height - 2.0f * d.radius);
        if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, cylinder);
        if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, cylinder);
        return std::make_unique<btCapsuleShape>(d.radius, cylinder);
    }
    case ShapeDesc::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(d.halfExtents));
        float smallest = std::min({d.halfExtents.x, d.halfExtents.y, d.halfExtents.z});
        // The margin lies inside the box, so it must stay below the smallest half extent: 0.02
        // gives a margin of 0.01, while 0.5 gives the full 0.04.
        box->setMargin(std::min(0.04f, smallest * 0.5f));
        return box;
    }
    // Bullet sweeps convex shapes, and a triangle mesh is not one.
    case ShapeDesc::Kind::Mesh:
        break;
    }
    return nullptr;
}

// Runs the contact test with a probe that is never added to the world, so the query leaves no
// trace in it. The shape and the probe live in this call, which is why cb.self is filled in here
// and must not be used after it returns.
void Contacts(btCollisionWorld& world, const ShapeDesc& shape, const Pose& pose,
              ContactCallback& cb) {
    std::unique_ptr<btConvexShape> s = CastShape(shape);
    if (!s) return;
    btCollisionObject probe;
    probe.setCollisionShape(s.get());
    probe.setWorldTransform(ToBt(pose));
    cb.self = &probe;
    world.contactTest(&probe, cb);
}

} // namespace

// Finds the nearest admitted hit along the segment; out is written only when the result is true.
bool BulletWorld::RayClosest(const Vector3& from, const Vector3& to, const QueryFilter& filter,
                             Hit& out) const {
    btVector3 a = ToBt(from), b = ToBt(to);
    RayCallback cb(filter, a, b, nullptr);
    impl_->world.rayTest(a, b, cb);
    if (!cb.hasHit()) return false;
    out = cb.Finished(cb.best);
    return true;
}

// Appends to out without clearing or sorting it.
void BulletWorld::RayAll(const Vector3& from, const Vector3& to, const QueryFilter& filter,
                         std::vector<Hit>& out) const {
    btVector3 a = ToBt(from), b = ToBt(to);
    RayCallback cb(filter, a, b, &out);
    impl_->world.rayTest(a, b, cb);
}

namespace {

// The shortest distance between the segments p0-p1 and q0-q1.
btScalar SegmentDistance(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                         const btVector3& q1) {
    const btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar s = 0, t = 0;
    // Both segments are points; dividing by a or e below would be a division by about zero.
    if (a <= SIMD_EPSILON && e <= SIMD_EPSILON) return r.length();
    if (a <= SIMD_EPSILON) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= SIMD_EPSILON) {
            // The second segment is a point, as when CertainMiss tests a sphere, so the first
            // segment's nearest parameter is enough.
            s = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2), denom = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs of points are equally
            // near; s starts at 0 and the steps below correct it if t leaves its range.
            s = denom > SIMD_EPSILON ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1))
                                     : btScalar(0);
            // Nearest t for the chosen s; if it has to be clamped, s is worked out again for that
            // end. Segment (0,0)-(10,0) against (4,3)-(4,1): s = 0.4, t = 6 / 4 = 1.5, so t
            // becomes 1, s stays 0.4 and the distance is 1.
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                s = btClamped((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).length();
}

// True when the ray from-to certainly passes a sphere or capsule by, so that testing the shape
// could only say "no hit"; false when it may hit and for other shapes. Bullet's ray test reports
// a hit for a ray that passes close by (its convex cast stops once it is near enough: we have
// seen hits for rays passing 15 mm outside a capsule), so only rays passing more than 5 cm by
// are certain misses.
bool CertainMiss(const btCollisionObject* o, int child, bool compound, const btVector3& from,
                 const btVector3& to) {
    constexpr btScalar kSlack = 0.05f;
    const btCollisionShape* s = o->getCollisionShape();
    btTransform t = o->getWorldTransform();
    if (compound) {
        auto* c = static_cast<const btCompoundShape*>(s);
        // An unknown child proves nothing, so the answer is false and the real ray test decides.
        if (child < 0 || child >= c->getNumChildShapes()) return false;
        t = t * c->getChildTransform(child);
        s = c->getChildShape(child);
    }
    // The transform is rigid, so distances measured in the shape's own frame equal those in the
    // world.
    const btVector3 a = t.invXform(from), b = t.invXform(to);
    switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(s)->getRadius();
        // The centre is passed as a segment of zero length. For radius 0.5, a ray passing the
        // centre at 0.54 is still tested and one at 0.56 is skipped.
        return SegmentDistance(a, b, btVector3(0, 0, 0), btVector3(0, 0, 0)) > r + kSlack;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* cap = static_cast<const btCapsuleShape*>(s);
        btVector3 top(0, 0, 0);
        // A capsule is the set of points within its radius of a core segment; the half height
        // excludes the caps, so -top to top is that segment.
        top[cap->getUpAxis()] = cap->getHalfHeight();
        return SegmentDistance(a, b, -top, top) > cap->getRadius() + kSlack;
    }
    default:
        return false;
    }
}

} // namespace

bool BulletWorld::RayActor(const Actor* actor, const Vector3& from, const Vector3& to,
                           const QueryFilter& filter, Hit& out, int child) const {
    if (!Admits(filter, actor)) return false;
    btVector3 a = ToBt(from), b = ToBt(to);
    const btCollisionObject* o = actor->native->object.get();
    const bool compound = actor->kind == ActorKind::Body && o->getCollisionShape()->isCompound();
    if (child >= 0 && CertainMiss(o, child, compound, a, b)) return false;
    if (!compound && o->getCollisionShape()->isConvex()) {
        // One convex shape: Bullet reports at most one result, which the filter then takes or
        // leaves; the result itself is kept for the same question.
        const RayMemo::Answer& r =
            impl_->rayMemo.Get(*o, actor->native->shapeStamp, a, b, [&] {
                RawRay raw;
                // A ray has no orientation; Bullet wants transforms but just their origins matter.
                btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
                btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(),
                                                raw);
                return raw.answer;
            });
        // The memo's key holds no filter, so the kept answer is shared by callers with different
        // filters and each applies its own here.
        if (!r.hit || !AdmitsChild(filter, *actor, 0)) return false;
        Hit h;
        h.actor = const_cast<Actor*>(actor);
        h.child = 0;
        h.fraction = r.fraction;
        h.normal = FromBt(r.normal);
        h.triangle = -1;
        // This callback runs no test; it lends its Finished() so that point and normal are made
        // the same way as in the other ray queries.
        RayCallback finish(filter, a, b, nullptr);
        out = finish.Finished(h);
        return true;
    }
    // Compounds and meshes can yield several candidates, so the filter has to take part while
    // Bullet searches, and the memo is not used.
    RayCallback cb(filter, a, b, nullptr);
    btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
    btCollisionWorld::rayTestSingle(ta, tb, const_cast<btCollisionObject*>(o),
                                    o->getCollisionShape(), o->getWorldTransform(), cb);
    if (!cb.hasHit()) return false;
    out = cb.Finished(cb.best);
    return true;
}

bool BulletWorld::SweepClosest(const ShapeDesc& shape, const Pose& from, const Vector3& to,
                               const QueryFilter& filter, Hit& out) const {
    std::unique_ptr<btConvexShape> s = CastShape(shape);
    if (!s) return false;
    // The end pose keeps the starting rotation, so the shape slides without turning.
    btTransform a = ToBt(from), b(ToBt(from.rotation), ToBt(to));
    SweepCallback cb(filter, b.getOrigin() - a.getOrigin(), nullptr);
    impl_->world.convexSweepTest(s.get(), a, b, cb);
    if (!cb.hasHit()) return false;
    out = cb.best;
    return true;
}

void BulletWorld::SweepAll(const ShapeDesc& shape, const Pose& from, const Vector3& to,
                           const QueryFilter& filter, std::vector<Hit>& out) const {
    std::unique_ptr<btConvexShape> s = CastShape(shape);
    if (!s) return;
    btTransform a = ToBt(from), b(ToBt(from.rotation), ToBt(to));
    SweepCallback cb(filter, b.getOrigin() - a.getOrigin(), &out);
    impl_->world.convexSweepTest(s.get(), a, b, cb);
}

void BulletWorld::Overlap(const ShapeDesc& shape, const Pose& pose, const QueryFilter& filter,
                          std::vector<Hit>& out, bool firstOnly) const {
    ContactCallback cb(filter, nullptr);
    cb.overlaps = &out;
    // With firstOnly set, the search ends after one new overlap, enough for a yes or no answer.
    cb.firstOnly = firstOnly;
    Contacts(impl_->world, shape, pose, cb);
}

void BulletWorld::Penetrations(const ShapeDesc& shape, const Pose& pose, const QueryFilter& filter,
                               std::vector<Penetration>& out) const {
    ContactCallback cb(filter, nullptr);
    cb.penetrations = &out;
    Contacts(impl_->world, shape, pose, cb);
}

// World-space box of an actor, or of one child of a compound body. For other shapes child is
// ignored. An unknown child gives false and leaves min and max as they were.
bool BulletWorld::Aabb(const Actor* a, int child, Vector3& min, Vector3& max) const {
    const btCollisionObject* o = a->native->object.get();
    const btCollisionShape* s = o->getCollisionShape();
    btVector3 mn, mx;
    if (a->kind == ActorKind::Body && s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        if (child < 0 || child >= c->getNumChildShapes()) return false;
        c->getChildShape(child)->getAabb(o->getWorldTransform() * c->getChildTransform(child), mn,
                                         mx);
    } else {
        s->getAabb(o->getWorldTransform(), mn, mx);
    }
    min = FromBt(mn);
    max = FromBt(mx);
    return true;
}

// Tells whether a point lies strictly inside a shape shrunk by inset on each side; a point exactly
// on the shrunken surface is outside. An unknown child of a compound gives false.
bool BulletWorld::Contains(const Actor* a, int child, const Vector3& point, float inset) const {
    const btCollisionObject* o = a->native->object.get();
    const btCollisionShape* s = o->getCollisionShape();
    btTransform t = o->getWorldTransform();
    if (a->kind == ActorKind::Body && s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        if (child < 0 || child >= c->getNumChildShapes()) return false;
        t = t * c->getChildTransform(child);
        s = c->getChildShape(child);
    }
    const btVector3 p = t.invXform(ToBt(point));
    switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
        const btScalar r = static_cast<const btSphereShape*>(s)->getRadius() - inset;
        // The sign must be tested before squaring: radius 0.5 with inset 0.6 gives -0.1, whose
        // square would accept points within 0.1 of the centre.
        return r > 0 && p.length2() < r * r;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* cap = static_cast<const btCapsuleShape*>(s);
        const int up = cap->getUpAxis();
        const btScalar r = cap->getRadius() - inset;
        if (r <= 0) return false;
        btVector3 q = p;
        // Removes the cylinder's part of the axial distance, leaving the distance to the core
        // segment. With half height 0.5, a point 0.8 up the axis becomes 0.3 and one at 0.2
        // becomes 0.
        q[up] = std::max(btScalar(0), std::fabs(q[up]) - cap->getHalfHeight());
        return q.length2() < r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
        // These extents include the margin, so they are the full size of the box. An inset larger
        // than an extent makes the comparison fail without a separate check.
        const btVector3 h = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
        return std::fabs(p.x()) < h.x() - inset && std::fabs(p.y()) < h.y() - inset &&
               std::fabs(p.z()) < h.z() - inset;
    }
    // Meshes and empty shapes are never said to contain a point.
    default:
        return false;
    }
}

} // namespace engine::bullet
