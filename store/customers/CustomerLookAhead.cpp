#include "store/customers/CustomerLookAhead.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/object/TagIndex.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "store/customers/CustomerBody.h"

namespace store {

namespace {

constexpr const char* kCustomerTag = "Customer";
// The world ray reaches this far past the nearest customer hit, so that it meets that customer
// itself rather than stopping short of it by a rounding.
constexpr float kReach = 1e-3f;
// How deep inside a collider the origin must lie to count as held by it (rounding aside).
constexpr float kInside = 1e-3f;

struct Entry {
    engine::Ref<engine::Collider> collider; // empty once destroyed
    const engine::GameObject* owner; // the customer it belongs to (its body's object)
    engine::Vector3 min, max;
};

// Every customer collider in the world with its box, kept while the world and the objects' tags
// stay as they were.
struct Customers {
    std::uint64_t revision = 0;
    std::uint64_t tags = 0; // TagIndex::version()
    bool valid = false;
    std::vector<Entry> entries;
    std::vector<std::pair<float, const Entry*>> near; // one query's candidates, reused
    // The same colliders by address, with their customer: the world ray asks about every
    // collider it passes, and this answers "another customer's?" without comparing tags.
    std::vector<std::pair<const engine::Collider*, const engine::GameObject*>> owners;

    // The customer a collider in the world belongs to when it is a customer's, else null.
    const engine::GameObject* OwnerOf(const engine::Collider& c) const {
        auto at = std::lower_bound(owners.begin(), owners.end(),
                                   std::pair<const engine::Collider*, const engine::GameObject*>(
                                       &c, nullptr));
        return at != owners.end() && at->first == &c ? at->second : nullptr;
    }

    void Refresh() {
        const std::uint64_t revision = engine::Physics::worldRevision();
        const engine::TagIndex& index = engine::TagIndex::Get();
        if (valid && revision == this->revision && index.version() == tags) return;
        const auto& objects = index.Tagged(kCustomerTag);
        entries.clear();
        for (engine::GameObject* go : objects) {
            if (!go->activeInHierarchy()) continue;
            for (auto& component : go->components()) {
                auto* c = dynamic_cast<engine::Collider*>(component.get());
                if (!c || !c->enabled()) continue;
                const engine::Bounds b = c->bounds();
                entries.push_back({c, &BodyOf(*c), b.min(), b.max()});
            }
        }
        // Reading the boxes builds whatever was pending, which may move the revision on.
        this->revision = engine::Physics::worldRevision();
        tags = index.version();
        valid = true;
        owners.clear();
        for (const Entry& e : entries)
            owners.emplace_back(e.collider.get(), e.owner);
        std::sort(owners.begin(), owners.end());
    }
};

Customers& Kept() {
    static Customers customers;
    return customers;
}

// Where the ray enters the box grown by 5 cm (0 when it starts inside), or a negative value when
// it misses it within `length`. The world ray reports a hit for a ray that only passes close by
// a capsule (Physics::RaycastCollider says how close), so a box must take in those rays too.
float Enters(const engine::Vector3& o, const engine::Vector3& d, float length, const Entry& e) {
    constexpr float kSlack = 0.05f;
    float near = 0, far = length;
    const float origin[3] = {o.x, o.y, o.z}, dir[3] = {d.x, d.y, d.z};
    const float lo[3] = {e.min.x - kSlack, e.min.y - kSlack, e.min.z - kSlack};
    const float hi[3] = {e.max.x + kSlack, e.max.y + kSlack, e.max.z + kSlack};
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return -1;
            continue;
        }
        float t0 = (lo[axis] - origin[axis]) / dir[axis];
        float t1 = (hi[axis] - origin[axis]) / dir[axis];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1;
    }
    return near;
}

bool IsOtherCustomer(const engine::Collider& c, const engine::GameObject& self) {
    return c.CompareTag(kCustomerTag) && &BodyOf(const_cast<engine::Collider&>(c)) != &self;
}

} // namespace

engine::Collider* CustomerLookAhead::FindWithWorldRay(const engine::GameObject& self,
                                                      const engine::Vector3& origin,
                                                      const engine::Vector3& direction,
                                                      float distance, engine::RaycastHit& hit) {
    if (!engine::Physics::Raycast(origin, direction, hit, distance, engine::Physics::AllLayers) ||
        !hit.collider || !IsOtherCustomer(*hit.collider, self))
        return nullptr;
    return hit.collider;
}

engine::Collider* CustomerLookAhead::Find(const engine::GameObject& self,
                                          const engine::Vector3& origin,
                                          const engine::Vector3& direction, float distance,
                                          engine::RaycastHit& hit) {
    const float length = direction.magnitude();
    if (!(length > 0) || !(distance > 0) || !std::isfinite(distance))
        return FindWithWorldRay(self, origin, direction, distance, hit); // its warnings
    const engine::Vector3 dir = direction / length;
    Customers& kept = Kept();
    kept.Refresh();

    // The other customers' colliders whose boxes the ray passes through, nearest entry first.
    kept.near.clear();
    for (const Entry& e : kept.entries) {
        if (e.owner == &self) continue;
        const float at = Enters(origin, dir, distance, e);
        if (at >= 0) kept.near.emplace_back(at, &e);
    }
    if (kept.near.empty()) return nullptr;
    std::sort(kept.near.begin(), kept.near.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    engine::Collider* nearest = nullptr;
    engine::RaycastHit best;
    for (const auto& [at, e] : kept.near) {
        if (nearest && at > best.distance) break; // no hit in a box farther than the best hit
        engine::Collider* c = e->collider.get();
        // A cast never reports a collider that holds its origin (customers crowding the lane
        // stand inside each other), so there is nothing to test.
        if (!c || engine::Physics::ColliderContains(*c, origin, kInside)) continue;
        engine::RaycastHit h;
        if (engine::Physics::RaycastCollider(*c, origin, dir, h, distance,
                                             engine::Physics::AllLayers) &&
            (!nearest || h.distance < best.distance)) {
            nearest = c;
            best = h;
        }
    }
    if (!nearest) return nullptr;

    // Something else (a wall, a volume, the customer's own body) may come first. The other
    // customers were all asked above, and the customer's own colliders that hold the origin
    // cannot be met: the world ray leaves both out.
    struct Asking {
        const engine::GameObject* self;
        engine::Vector3 origin;
        const Customers* kept;
    } asking{&self, origin, &kept};
    auto leaveOut = [](const void* context, const engine::Collider& c) {
        const auto& a = *static_cast<const Asking*>(context);
        // The kept list names every customer collider in the world (it is current: the world
        // and the tags are as they were when it was worked out).
        const engine::GameObject* owner = a.kept->OwnerOf(c);
        if (owner && owner != a.self) return true;
        return &BodyOf(const_cast<engine::Collider&>(c)) == a.self &&
               engine::Physics::ColliderContains(c, a.origin, kInside);
    };
    const float reach = std::min(distance, best.distance + kReach);
    engine::RaycastHit first;
    if (engine::Physics::RaycastLeavingOut(origin, dir, first, reach, leaveOut, &asking,
                                           engine::Physics::AllLayers) &&
        first.collider && first.distance < best.distance)
        return nullptr;
    hit = best;
    return nearest;
}

} // namespace store
