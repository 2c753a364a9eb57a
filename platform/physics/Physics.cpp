/*
 * Answers ray, sphere and box queries against the Bullet world and hands collision rules on to the
 * physics system. The casts and overlaps check their input first, and warn and report nothing
 * found when it is unusable. They then bring the system up to date through Ready, ask the world
 * with a filter made from the layer mask and trigger choice, and turn the raw hits into RaycastHit
 * records or a list of colliders. Casts for a single hit repeat a long one over a shorter path,
 * and plain closest-hit rays share a small memo of recent answers.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsSystem.h"

namespace engine {

namespace {

// Rays without an end stop here; long rays are cast again up to their hit, because Bullet's
// hit fraction loses precision over very long rays.
constexpr float kFarthest = 1e5f;
// A cast longer than this that hits is repeated to one unit past the hit. With length 100000 and
// fraction 0.02 the second cast covers 2001 units, so its fraction is spread over a far shorter
// span.
constexpr float kRefineBeyond = 1000.0f;

// A ray that passed CheckCast: `direction` has unit length and `length` is above 0 and at most
// kFarthest, so origin + direction * length is its end point.
struct Cast {
    Vector3 origin, direction;
    float length = 0;
};

// Fills `out` for a usable ray. On false the reason has been logged and `out` may be only partly
// filled, so callers return at once.
bool CheckCast(const char* query, const Vector3& origin, const Vector3& direction,
               float maxDistance, Cast& out) {
    auto reject = [query](const std::string& why) {
        Log::Warning(std::string("Physics.") + query + ": " + why + "; nothing was cast");
        return false;
    };
    if (!colliders::Finite(origin) || !colliders::Finite(direction))
        return reject("the origin or direction is not a number");
    out.origin = origin;
    out.direction = direction.normalized();
    // Tested after normalising, so whatever normalises to zero is refused, not just an exact zero.
    if (out.direction.sqrMagnitude() == 0) return reject("the direction has zero length");
    // Zero and negative distances are refused. Infinity passes and is cut down to kFarthest below.
    if (std::isnan(maxDistance) || !(maxDistance > 0))
        return reject("the distance " + ToString(maxDistance) + " leaves a ray of zero length");
    out.length = std::min(maxDistance, kFarthest);
    return true;
}

// The last few closest-hit rays and what they hit. Many components cast the very same ray in a
// frame (everything that reacts to what the player looks at casts the camera's forward ray), and
// while the world is unchanged the answer is the same; any change gives the world a new revision.
// A ray has one slot, picked from its origin and direction, so asking costs one comparison
// whether or not the answer is kept (a ray that shares its slot with another replaces it).
struct RayMemo {
    // One remembered ray: the request, the world revision it was answered in, and the answer. A
    // miss is kept as well, with `hit` false, so repeating it needs no cast.
    struct Entry {
        // 0 marks an unused entry. Find turns revision 0 away, so an unused entry cannot match.
        std::uint64_t revision = 0;
        Vector3 origin, direction;
        float cast = 0;   // the length asked for
        float length = 0; // the length the hit is measured on (shorter after a refinement)
        std::uint32_t layerMask = 0;
        bool hitTriggers = false, hitBackfaces = false;
        bool hit = false;
        bullet::Hit h;
    };
    // SlotOf masks with kSize - 1, which reaches every slot only for a power of two: 16 gives the
    // mask 15.
    static constexpr std::size_t kSize = 16; // a power of two
    Entry entries[kSize];
    Entry scratch; // the answer of a ray that is not kept

    // No tolerance, since a ray that differs in the last digit may hit something else.
    static bool Exact(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    // Compares the whole request apart from the filter's callbacks; Find has already turned away
    // filters with `accept` or `ignore`.
    static bool Same(const Entry& e, const Cast& c, const bullet::QueryFilter& f) {
        return Exact(e.origin, c.origin) && Exact(e.direction, c.direction) && e.cast == c.length &&
               e.layerMask == f.layerMask && e.hitTriggers == f.hitTriggers &&
               e.hitBackfaces == f.hitBackfaces;
    }
    static std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
    // Mixes the bits of the six coordinates with wrapping unsigned arithmetic and takes four bits
    // from the upper half, where the multiplications have carried the influence of the lower ones.
    // Length and filter are not mixed in, so rays that differ only in those share a slot and
    // replace each other.
    static Entry& SlotOf(Entry* entries, const Cast& c) {
        std::uint32_t h = Bits(c.origin.x) * 0x9E3779B1u;
        h = (h ^ Bits(c.origin.y)) * 0x85EBCA77u;
        h = (h ^ Bits(c.origin.z)) * 0xC2B2AE3Du;
        h = (h ^ Bits(c.direction.x)) * 0x27D4EB2Fu;
        h = (h ^ Bits(c.direction.y)) * 0x165667B1u;
        h = (h ^ Bits(c.direction.z)) * 0x9E3779B1u;
        return entries[(h >> 16) & (kSize - 1)];
    }
    // The kept answer of the ray, or null; `slot` is where to put its answer (the scratch entry
    // for rays whose answers are not kept).
    Entry* Find(std::uint64_t revision, const Cast& c, const bullet::QueryFilter& f,
                Entry*& slot) {
        // The caller thus has an entry to write to even when the ray is not kept.
        slot = &scratch;
        // A filter with `accept` or `ignore` can decide by things an entry does not record, so its
        // answer must not be reused.
        if (f.accept || f.ignore || revision == 0) return nullptr;
        Entry& e = SlotOf(entries, c);
        slot = &e;
        // On a mismatch `slot` still points at the table entry, which the caller overwrites with
        // the new ray.
        return e.revision == revision && Same(e, c, f) ? &e : nullptr;
    }
    // Records the request only; the caller must then store `hit` and `h`. `length` starts as the
    // full length and is shortened later if the hit is refined.
    static void Keep(Entry& e, std::uint64_t revision, const Cast& c,
                     const bullet::QueryFilter& f) {
        e.revision = revision;
        e.origin = c.origin;
        e.direction = c.direction;
        e.cast = e.length = c.length;
        e.layerMask = f.layerMask;
        e.hitTriggers = f.hitTriggers;
        e.hitBackfaces = f.hitBackfaces;
    }
};
RayMemo& Memo() {
    static RayMemo memo;
    return memo;
}

// Refuses zero, negative, infinite and NaN sizes, with a warning that names the query and the
// value.
bool CheckSize(const char* query, const char* what, float v) {
    if (colliders::Finite(v) && v > 0) return true;
    Log::Warning(std::string("Physics.") + query + ": " + what + " " + ToString(v) +
                 " must be positive; nothing was tested");
    return false;
}

// Brings the system up to date before a query. Transforms are synchronised only when
// autoSyncTransforms is set; otherwise callers that moved objects can call SyncTransforms
// themselves.
PhysicsSystem& Ready() {
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.Flush();
    if (Physics::autoSyncTransforms) sys.SyncTransforms();
    return sys;
}

bullet::ShapeDesc SphereShape(float radius) {
    bullet::ShapeDesc s;
    s.kind = bullet::ShapeDesc::Kind::Sphere;
    s.radius = radius;
    return s;
}

// Converts the raw hits and orders them nearest first. `c.length` must be the length they were
// cast over, since their fractions refer to it. The stable sort leaves hits at equal distance in
// the order the world reported them.
std::vector<RaycastHit> Sorted(PhysicsSystem& sys, const std::vector<bullet::Hit>& raw,
                               const Cast& c) {
    std::vector<RaycastHit> out(raw.size());
    for (size_t i = 0; i < raw.size(); ++i)
        sys.FillHit(raw[i], c.origin, c.direction, c.length, out[i]);
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

// Lists a collider once, in the order first reported, however many raw hits name it. Hits without
// a collider are dropped. The search is linear, so the cost grows with the square of the number
// found.
std::vector<Collider*> Colliders(const std::vector<bullet::Hit>& raw) {
    std::vector<Collider*> out;
    for (const bullet::Hit& h : raw)
        if (Collider* c = h.actor->ColliderOf(h.child))
            if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
    return out;
}

} // namespace

void Physics::ResetSettings() {
    gravity = Vector3(0.0f, -9.81f, 0.0f);
    queriesHitTriggers = true;
    queriesHitBackfaces = false;
    autoSyncTransforms = false;
    // The rules set through the Ignore functions are held by the physics system, so it resets its
    // own part.
    PhysicsSystem::Get().ResetRules();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsSystem::Get().GetIgnoreLayerCollision(layer1, layer2);
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    PhysicsSystem::Get().IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
    return PhysicsSystem::Get().GetIgnoreCollision(a, b);
}

void Physics::SyncTransforms() { PhysicsSystem::Get().SyncTransforms(); }

// The other Raycast overloads and Linecast end up here. The world is asked only when the memo has
// no answer for this exact ray at the current revision.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                      float maxDistance, QueryMask layerMask, QueryTriggerInteraction triggers) {
    Cast c;
    if (!CheckCast("Raycast", origin, direction, maxDistance, c)) return false;
    PhysicsSystem& sys = Ready();
    const bullet::QueryFilter f = sys.Filter(layerMask, triggers);
    // Read after Ready, because bringing the system up to date may change the world and with it
    // the revision.
    const std::uint64_t revision = sys.world().revision();
    RayMemo::Entry* slot;
    RayMemo::Entry* entry = Memo().Find(revision, c, f, slot);
    if (!entry) {
        entry = slot;
        // Goes before the refinement, because it sets the entry's length back to the full one.
        RayMemo::Keep(*entry, revision, c, f);
        entry->hit = sys.world().RayClosest(c.origin, c.origin + c.direction * c.length, f,
                                            entry->h);
        if (entry->hit && c.length > kRefineBeyond) {
            // The extra unit keeps the second ray from ending short of the surface through
            // rounding, and the minimum keeps it within the length asked for: a hit at fraction
            // 0.5 of 3000 is cast again over 1501.
            const float near = std::min(c.length, entry->h.fraction * c.length + 1.0f);
            bullet::Hit again;
            // If the second ray finds nothing, the first hit stands. Hit and length must change
            // together, since FillHit measures the fraction on that length.
            if (sys.world().RayClosest(c.origin, c.origin + c.direction * near, f, again)) {
                entry->h = again;
                entry->length = near;
            }
        }
    }
    // On a miss `hitInfo` is left as the caller passed it.
    if (!entry->hit) return false;
    // The memo keeps the raw hit, so `hitInfo` is filled afresh for each caller, also when no cast
    // was made.
    sys.FillHit(entry->h, c.origin, c.direction, entry->length, hitInfo);
    return true;
}

// Casts against the actor that holds the collider, so other objects in front do not block the ray.
// Unlike Collider::Raycast it applies the layer mask and trigger settings.
bool Physics::RaycastCollider(const Collider& collider, const Vector3& origin,
                              const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                              QueryMask layerMask, QueryTriggerInteraction triggers) {
    Cast c;
    if (!CheckCast("RaycastCollider", origin, direction, maxDistance, c)) return false;
    PhysicsSystem& sys = Ready();
    bullet::Actor* actor = sys.ActorOf(collider);
    // A collider without an actor is not in the world; that counts as a plain miss, without a
    // warning.
    if (!actor) return false;
    bullet::QueryFilter f = sys.Filter(layerMask, triggers);
    f.context = &collider;
    // The actor may be a body with several colliders, and hits on the others must not count.
    f.accept = [](const void* self, const bullet::Actor& a, int child) {
        return a.ColliderOf(child) == self;
    };
    bullet::Hit h;
    float length = c.length;
    const int child = sys.ChildOf(collider); // -1: no quick answer
    if (!sys.world().RayActor(actor, c.origin, c.origin + c.direction * length, f, h, child))
        return false;
    if (length > kRefineBeyond) {
        const float near = std::min(length, h.fraction * length + 1.0f);
        bullet::Hit again;
        if (sys.world().RayActor(actor, c.origin, c.origin + c.direction * near, f, again,
                                 child)) {
            h = again;
            length = near;
        }
    }
    sys.FillHit(h, c.origin, c.direction, length, hitInfo);
    return true;
}

bool Physics::RaycastLeavingOut(const Vector3& origin, const Vector3& direction,
                                RaycastHit& hitInfo, float maxDistance,
                                bool (*leaveOut)(const void*, const Collider&), const void* context,
                                QueryMask layerMask, QueryTriggerInteraction triggers) {
    // With nothing to leave out this is an ordinary Raycast, memo included. With a callback the
    // memo is not used, because the answer also depends on what the callback decides.
    if (!leaveOut) return Raycast(origin, direction, hitInfo, maxDistance, layerMask, triggers);
    Cast c;
    if (!CheckCast("Raycast", origin, direction, maxDistance, c)) return false;
    PhysicsSystem& sys = Ready();
    // Carries the callback and its context through the filter's single context pointer. It lives
    // on this stack frame, which outlasts both casts.
    struct LeaveOut {
        bool (*leaveOut)(const void*, const Collider&);
        const void* context;
        bool Of(const Collider* collider) const {
            return collider && leaveOut(context, *collider);
        }
    } out{leaveOut, context};
    bullet::QueryFilter f = sys.Filter(layerMask, triggers);
    f.context = &out;
    // A whole actor is passed over when every collider of it is left out; a body's children that
    // are left out among others are dropped from its hits.
    f.skip = [](const void* self, const bullet::Actor& a) {
        const auto& o = *static_cast<const LeaveOut*>(self);
        // An actor that is not a body has one collider, which decides for the whole actor.
        if (a.kind != bullet::ActorKind::Body) return o.Of(a.collider);
        // One child that is not left out keeps the body in the cast: with A left out and B not,
        // the body is tested and `accept` then drops the hits on A. Children without a collider
        // have no say.
        for (const auto& child : a.children)
            if (child.collider && !o.Of(child.collider)) return false;
        return true;
    };
    f.accept = [](const void* self, const bullet::Actor& a, int child) {
        return !static_cast<const LeaveOut*>(self)->Of(a.ColliderOf(child));
    };
    bullet::Hit h;
    if (!sys.world().RayClosest(c.origin, c.origin + c.direction * c.length, f, h)) return false;
    float length = c.length;
    if (c.length > kRefineBeyond) {
        // The shorter second cast uses the same filter, so what was left out stays left out.
        const float near = std::min(c.length, h.fraction * c.length + 1.0f);
        bullet::Hit again;
        if (sys.world().RayClosest(c.origin, c.origin + c.direction * near, f, again)) {
            h = again;
            length = near;
        }
    }
    sys.FillHit(h, c.origin, c.direction, length, hitInfo);
    return true;
}

// Gives false without a warning for a point that is not finite or a collider that is not in the
// world.
bool Physics::ColliderContains(const Collider& collider, const Vector3& point, float inset) {
    if (!colliders::Finite(point)) return false;
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.Flush();
    bullet::Actor* actor = sys.ActorOf(collider);
    return actor && sys.world().Contains(actor, sys.ChildOf(collider), point, inset);
}

std::uint64_t Physics::worldRevision() {
    PhysicsSystem& sys = PhysicsSystem::Get();
    // Flushed first so that waiting changes are counted. Equal results from two calls mean the
    // world did not change in between.
    sys.Flush();
    return sys.world().revision();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      QueryMask layerMask, QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(origin, direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, QueryMask layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Raycast(ray.origin, ray.direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance, QueryMask layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

// Uses neither the memo nor a second cast: the hits are measured on the full length and come back
// nearest first.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, QueryMask layerMask,
                                            QueryTriggerInteraction triggers) {
    Cast c;
    if (!CheckCast("RaycastAll", origin, direction, maxDistance, c)) return {};
    PhysicsSystem& sys = Ready();
    std::vector<bullet::Hit> raw;
    sys.world().RayAll(c.origin, c.origin + c.direction * c.length, sys.Filter(layerMask, triggers),
                       raw);
    return Sorted(sys, raw, c);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, QueryMask layerMask,
                                            QueryTriggerInteraction triggers) {
    return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                       QueryMask layerMask, QueryTriggerInteraction triggers) {
    const Vector3 d = end - start;
    // Raycast normalises the direction, so the distance between the points is passed as the reach:
    // from (0, 0, 0) to (0, 3, 4) that is 5. Equal points give a zero direction, which is refused
    // with a warning.
    return Raycast(start, d, hitInfo, d.magnitude(), layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, QueryMask layerMask,
                       QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return Linecast(start, end, ignored, layerMask, triggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                         RaycastHit& hitInfo, float maxDistance, QueryMask layerMask,
                         QueryTriggerInteraction triggers) {
    Cast c;
    // The ray is checked first, and a bad one ends the test, so one warning is logged even if the
    // radius is bad too.
    if (!CheckCast("SphereCast", origin, direction, maxDistance, c) ||
        !CheckSize("SphereCast", "radius", radius))
        return false;
    PhysicsSystem& sys = Ready();
    const bullet::QueryFilter f = sys.Filter(layerMask, triggers);
    const bullet::ShapeDesc sphere = SphereShape(radius);
    // A sphere looks the same from all sides, so the identity rotation will do.
    const bullet::Pose from{c.origin, Quaternion::identity()};
    bullet::Hit h;
    if (!sys.world().SweepClosest(sphere, from, c.origin + c.direction * c.length, f, h))
        return false;
    if (c.length > kRefineBeyond) {
        const float near = std::min(c.length, h.fraction * c.length + 1.0f);
        bullet::Hit again;
        if (sys.world().SweepClosest(sphere, from, c.origin + c.direction * near, f, again)) {
            h = again;
            // FillHit below must measure the new fraction on the shortened path, so the length
            // changes along with the hit.
            c.length = near;
        }
    }
    sys.FillHit(h, c.origin, c.direction, c.length, hitInfo);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, float maxDistance, QueryMask layerMask,
                         QueryTriggerInteraction triggers) {
    RaycastHit ignored;
    return SphereCast(ray.origin, radius, ray.direction, ignored, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo, float maxDistance,
                         QueryMask layerMask, QueryTriggerInteraction triggers) {
    return SphereCast(ray.origin, radius, ray.direction, hitInfo, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vector3& origin, float radius,
                                               const Vector3& direction, float maxDistance,
                                               QueryMask layerMask,
                                               QueryTriggerInteraction triggers) {
    Cast c;
    if (!CheckCast("SphereCastAll", origin, direction, maxDistance, c) ||
        !CheckSize("SphereCastAll", "radius", radius))
        return {};
    PhysicsSystem& sys = Ready();
    std::vector<bullet::Hit> raw;
    sys.world().SweepAll(SphereShape(radius), {c.origin, Quaternion::identity()},
                         c.origin + c.direction * c.length, sys.Filter(layerMask, triggers), raw);
    // The sweep is not repeated for long paths, so the full length goes with the hits.
    return Sorted(sys, raw, c);
}

std::vector<RaycastHit> Physics::SphereCastAll(const Ray& ray, float radius, float maxDistance,
                                               QueryMask layerMask,
                                               QueryTriggerInteraction triggers) {
    return SphereCastAll(ray.origin, radius, ray.direction, maxDistance, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius,
                                              QueryMask layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!CheckSize("OverlapSphere", "radius", radius)) return {};
    if (!colliders::Finite(position)) {
        Log::Warning("Physics.OverlapSphere: the position is not a number; nothing was tested");
        return {};
    }
    PhysicsSystem& sys = Ready();
    std::vector<bullet::Hit> raw;
    // The last argument asks for all overlaps; CheckSphere passes true there, because one is
    // enough for its answer.
    sys.world().Overlap(SphereShape(radius), {position, Quaternion::identity()},
                        sys.Filter(layerMask, triggers), raw, false);
    return Colliders(raw);
}

bool Physics::CheckSphere(const Vector3& position, float radius, QueryMask layerMask,
                          QueryTriggerInteraction triggers) {
    if (!CheckSize("CheckSphere", "radius", radius)) return false;
    if (!colliders::Finite(position)) {
        Log::Warning("Physics.CheckSphere: the position is not a number; nothing was tested");
        return false;
    }
    PhysicsSystem& sys = Ready();
    std::vector<bullet::Hit> raw;
    sys.world().Overlap(SphereShape(radius), {position, Quaternion::identity()},
                        sys.Filter(layerMask, triggers), raw, true);
    // Only whether something was found matters, so the hits are not turned into colliders.
    return !raw.empty();
}

namespace {

// The common part of OverlapBox and CheckBox. The result tells only whether the test was made;
// what it found is in `raw`, which is empty when nothing overlaps.
bool BoxQuery(const char* query, const Vector3& center, const Vector3& halfExtents,
              const Quaternion& orientation, QueryMask layerMask, QueryTriggerInteraction triggers,
              bool firstOnly, std::vector<bullet::Hit>& raw) {
    // Comes before the size check, because std::min gives an order-dependent result when a value
    // is NaN.
    if (!colliders::Finite(center) || !colliders::Finite(halfExtents) ||
        !colliders::Finite(orientation.w) ||
        !colliders::Finite(Vector3(orientation.x, orientation.y, orientation.z))) {
        Log::Warning(std::string("Physics.") + query +
                     ": a value is not a number; nothing was tested");
        return false;
    }
    // The smallest half extent stands for all three: (1, 0, 2) is refused because of its 0.
    if (!CheckSize(query, "half extent", std::min({halfExtents.x, halfExtents.y, halfExtents.z})))
        return false;
    PhysicsSystem& sys = Ready();
    bullet::ShapeDesc box;
    box.kind = bullet::ShapeDesc::Kind::Box;
    box.halfExtents = halfExtents;
    // The orientation may come in at another length; the pose is given a normalised one.
    sys.world().Overlap(box, {center, Quaternion::Normalize(orientation)},
                        sys.Filter(layerMask, triggers), raw, firstOnly);
    return true;
}

} // namespace

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, QueryMask layerMask,
                                           QueryTriggerInteraction triggers) {
    std::vector<bullet::Hit> raw;
    if (!BoxQuery("OverlapBox", center, halfExtents, orientation, layerMask, triggers, false, raw))
        return {};
    return Colliders(raw);
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation, QueryMask layerMask,
                       QueryTriggerInteraction triggers) {
    std::vector<bullet::Hit> raw;
    // Both parts are needed: a refused test and a test that found nothing each give false.
    return BoxQuery("CheckBox", center, halfExtents, orientation, layerMask, triggers, true, raw) &&
           !raw.empty();
}

} // namespace engine
