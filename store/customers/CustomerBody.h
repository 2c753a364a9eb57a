#pragma once
// The customer a collider belongs to: the object of its body when it moves with one (colliders
// may sit on children), else its own object.
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace store {

inline engine::GameObject& BodyOf(engine::Collider& collider) {
    engine::Rigidbody* body = collider.attachedRigidbody();
    return body ? body->gameObject() : collider.gameObject();
}

} // namespace store
