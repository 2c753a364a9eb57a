#pragma once
// Physics: world settings (gravity, layer collision rules, ignored collider pairs) and queries.
// Queries see the world as of the last step plus any collider added or changed since; moved
// transforms reach it at the next step (or at once with SyncTransforms / autoSyncTransforms).
// A cast never reports a collider that contains its origin.
#include <cstdint>
#include <vector>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/object/LayerMask.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {

class Collider;

// The mask argument of the queries: an int bit mask (`1 << 8`, Physics::AllLayers) or a
// LayerMask field.
struct QueryMask {
    uint32_t bits;
    constexpr QueryMask(int mask) : bits(static_cast<uint32_t>(mask)) {}
    constexpr QueryMask(LayerMask mask) : bits(mask.value) {}
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = -1;

    // Project settings, read at every step and query.
    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    static inline bool queriesHitBackfaces = false;
    static inline bool autoSyncTransforms = false;
    // Back to the defaults above and no ignored layers or pairs (tests).
    static void ResetSettings();

    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Pairs are forgotten when either collider is destroyed.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider& a, const Collider& b);
    // Pushes every moved transform into the world now.
    static void SyncTransforms();

    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = Mathf::Infinity,
                        QueryMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hitInfo,
                        float maxDistance = Mathf::Infinity,
                        QueryMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        QueryMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                        QueryMask layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The ray against one collider with Raycast's filters (layers, triggers, origins inside):
    // what Raycast would report if that collider stood alone in the world.
    static bool RaycastCollider(const Collider& collider, const Vector3& origin,
                                const Vector3& direction, RaycastHit& hitInfo, float maxDistance,
                                QueryMask layerMask = DefaultRaycastLayers,
                                QueryTriggerInteraction triggers =
                                    QueryTriggerInteraction::UseGlobal);
    // Raycast leaving out the colliders for which `leaveOut(context, collider)` is true; they are
    // passed over before any of their shapes is tested, so they cost nothing.
    static bool RaycastLeavingOut(const Vector3& origin, const Vector3& direction,
                                  RaycastHit& hitInfo, float maxDistance,
                                  bool (*leaveOut)(const void* context, const Collider& collider),
                                  const void* context, QueryMask layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers =
                                      QueryTriggerInteraction::UseGlobal);
    // Whether `point` lies inside the collider's shape, as the world has it, deeper than `inset`
    // (casts from such a point never report the collider). Spheres, capsules and boxes; false
    // for meshes and for colliders not in the world.
    static bool ColliderContains(const Collider& collider, const Vector3& point, float inset);
    // Changes whenever anything the queries see changes (a move, a collider built or removed):
    // answers kept from queries stay true while it holds.
    static std::uint64_t worldRevision();
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
               QueryMask layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
               QueryMask layerMask = DefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end,
                         QueryMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hitInfo,
                         QueryMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // A sphere swept along a ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                           RaycastHit& hitInfo, float maxDistance = Mathf::Infinity,
                           QueryMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                           QueryMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hitInfo,
                           float maxDistance = Mathf::Infinity,
                           QueryMask layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                  float maxDistance = Mathf::Infinity, QueryMask layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                  QueryMask layerMask = DefaultRaycastLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static std::vector<Collider*>
    OverlapSphere(const Vector3& position, float radius, QueryMask layerMask = AllLayers,
                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vector3& position, float radius,
                            QueryMask layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*>
    OverlapBox(const Vector3& center, const Vector3& halfExtents,
               const Quaternion& orientation = Quaternion::identity(),
               QueryMask layerMask = AllLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity(),
                         QueryMask layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

} // namespace engine
