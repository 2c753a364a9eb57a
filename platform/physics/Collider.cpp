/*
 * Ties a collider to the physics system over its life and answers questions about that one shape.
 * Enabling registers it, disabling unregisters it and destruction makes the system forget it. The
 * other methods look at the registered flag first, and those that read the world flush the system
 * beforehand, because body, actor and child are bookkeeping the system keeps.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/physics/ColliderShapes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Collider) {
    t.Field("isTrigger", &Collider::isTrigger);
    t.Method("OnTeleported", &Collider::OnTeleported);
}

void Collider::OnEnable() { PhysicsSystem::Get().Register(*this); }
void Collider::OnDisable() { PhysicsSystem::Get().Unregister(*this); }
void Collider::OnDestroy() { PhysicsSystem::Get().Forget(*this); }

void Collider::OnTeleported() {
    if (state_.registered) PhysicsSystem::Get().Teleport(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!state_.registered) return nullptr;
    PhysicsSystem::Get().Flush();
    return state_.body;
}

Bounds Collider::bounds() const {
    Bounds b(transform().position(), Vector3::zero());
    if (!state_.registered) return b;
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.Flush();
    Vector3 mn, mx;
    // A body's solid colliders share its actor, so the child index picks this shape's own box.
    if (bullet::Actor* a = sys.ActorOf(*this); a && sys.world().Aabb(a, sys.ChildOf(*this), mn, mx))
        b.SetMinMax(mn, mx);
    return b;
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hitInfo, float maxDistance) const {
    // 0.5 lies between the squared length of a zero direction and that of a unit one, so rounding
    // cannot confuse the two.
    if (!colliders::Finite(ray.origin) || ray.direction.sqrMagnitude() < 0.5f ||
        std::isnan(maxDistance) || !(maxDistance > 0)) {
        Log::Warning(colliders::Describe(*this, GetType().name.c_str()) +
                     ": Raycast needs a finite origin, a direction and a positive distance");
        return false;
    }
    if (!state_.registered) return false;
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.Flush();
    bullet::Actor* a = sys.ActorOf(*this);
    if (!a) return false;
    // Infinity times a zero direction component is not a number, so an endless ray gets a finite
    // end.
    const float length = std::isinf(maxDistance) ? 1e5f : maxDistance;
    bullet::QueryFilter f;
    f.hitBackfaces = Physics::queriesHitBackfaces;
    f.context = this;
    // The actor may hold several colliders; only hits on this one count.
    f.accept = [](const void* self, const bullet::Actor& actor, int child) {
        return actor.ColliderOf(child) == self;
    };
    bullet::Hit hit;
    if (!sys.world().RayActor(a, ray.origin, ray.GetPoint(length), f, hit)) return false;
    sys.FillHit(hit, ray.origin, ray.direction, length, hitInfo);
    return true;
}

} // namespace engine
