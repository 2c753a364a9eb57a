#pragma once
// The look-ahead of a path customer: is the first collider on its ray another customer's? It
// answers what one ray against the whole world answers, without testing every capsule of the
// queue ahead: the other customers' colliders near the ray are tested alone, nearest box first
// (those holding the ray's origin are passed over: a cast never reports them), and the world only
// up to the nearest customer they give, leaving the customers out (nothing beyond it can come
// first, and they were all asked).
// The customers' boxes are kept while the physics world stands unchanged, so all the look-aheads
// of a frame share them.
#include "platform/core/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

namespace engine {
class Collider;
class GameObject;
} // namespace engine

namespace store {

class CustomerLookAhead {
public:
    // The collider of another customer (an object tagged "Customer" other than `self`) that the
    // ray (`origin` along `direction`, at most `distance`, all layers) meets first, with its hit;
    // null when the first collider met belongs to something else, to `self`, or nothing is met.
    static engine::Collider* Find(const engine::GameObject& self, const engine::Vector3& origin,
                                  const engine::Vector3& direction, float distance,
                                  engine::RaycastHit& hit);

    // The same question put as one ray against every collider (what the look-ahead used to cast).
    static engine::Collider* FindWithWorldRay(const engine::GameObject& self,
                                              const engine::Vector3& origin,
                                              const engine::Vector3& direction, float distance,
                                              engine::RaycastHit& hit);
};

} // namespace store
