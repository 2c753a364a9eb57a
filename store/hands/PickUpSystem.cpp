/*
 * Update looks for a pack first and then handles the key, while FixedUpdate steers whatever is
 * carried. The state between them is currentWeapon, which is null when the hands are empty, and
 * the pair canGrab and wp from the latest look. PickUp and Drop mirror each other: parent, gravity
 * and the ignored collision set by one are undone by the other.
 */
#include "store/hands/PickUpSystem.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::GameObject;
using engine::Physics;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

CORNER_REGISTER(PickUpSystem) {
    t.Field("equipPosition", &PickUpSystem::equipPosition);
    t.Field("distance", &PickUpSystem::distance);
    t.Field("pickupRange", &PickUpSystem::pickupRange);
    t.Field("pickupBtn", &PickUpSystem::pickupBtn);
    t.Field("dropBtn", &PickUpSystem::dropBtn);
    t.Field("currentWeapon", &PickUpSystem::currentWeapon);
    t.Field("wp", &PickUpSystem::wp);
    t.Field("canGrab", &PickUpSystem::canGrab);
    t.Field("playerCollider", &PickUpSystem::playerCollider);
}

bool PickUpSystem::IsAcceptedTag(std::string_view tag) {
    // The match is exact, spelling and case included, so scene tags must read as they do here. A
    // new kind of pack cannot be carried until its tag is added.
    for (std::string_view accepted :
         {"Apple", "Avacado", "Banana", "Milk", "Pineapple", "Orange", "Egg", "Beer"})
        if (tag == accepted) return true;
    return false;
}

void PickUpSystem::Start() {
    playerCollider = GetComponent<engine::Collider>();
    UpdateButtonVisibility();
}

void PickUpSystem::Update() {
    // Must come before the key test, so that PickUp acts on what this frame's ray found.
    CheckWeapon();
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) {
        if (currentWeapon)
            Drop();
        else
            PickUp();
    }
}

void PickUpSystem::CheckWeapon() {
    engine::Camera* camera = engine::Camera::main();
    engine::RaycastHit hit;
    // Cleared first, so a miss, a foreign tag or a missing camera all leave nothing to grab.
    canGrab = false;
    if (camera) {
        const engine::Transform& view = camera->transform();
        // The ray is longer than the reach: by default a pack 7 units away is hit but refused, as
        // 7 is over pickupRange 5. Whatever the ray hits first also hides packs behind it.
        if (Physics::Raycast(view.position(), view.forward(), hit, distance) && hit.gameObject &&
            IsAcceptedTag(hit.gameObject->tag()) && hit.distance <= pickupRange) {
            canGrab = true;
            wp = hit.gameObject;
        }
    }
    UpdateButtonVisibility();
}

void PickUpSystem::UpdateButtonVisibility() {
    const bool carrying = static_cast<bool>(currentWeapon);
    // At most one control shows: carrying hides the pick-up button even when another pack is in
    // view.
    if (pickupBtn) pickupBtn->SetActive(!carrying && canGrab);
    if (dropBtn) dropBtn->SetActive(carrying);
}

void PickUpSystem::PickUp() {
    // canGrab is needed beside wp, which still names the last pack after the aim has left it.
    if (!wp || !canGrab) return;
    if (!equipPosition) {
        engine::Log::Warning(gameObject().name() + ": PickUpSystem: no equipPosition to carry to");
        return;
    }
    currentWeapon = wp;
    engine::Transform& carried = currentWeapon->transform();
    carried.SetPosition(equipPosition->position());
    carried.SetParent(equipPosition.get());
    // Set after parenting, since it is relative to the equip point. It lasts until FixedUpdate
    // applies the equip point's own rotation.
    carried.SetLocalRotation(Quaternion::Euler(0, 180, 0));
    if (auto* body = currentWeapon->GetComponent<Rigidbody>()) {
        // FixedUpdate steers through velocity, which needs a simulated body, and gravity would
        // pull the pack below the hold point.
        body->isKinematic = false;
        body->useGravity = false;
    }
    // The player's own capsule must not push what it carries.
    auto* collider = currentWeapon->GetComponent<engine::Collider>();
    if (playerCollider && collider) Physics::IgnoreCollision(*playerCollider, *collider, true);
    UpdateButtonVisibility();
}

// A pack 0.2 units from the hold point gets a speed of 2 units per second, shrinking as the gap
// closes. A pack without a body is only rotated here.
void PickUpSystem::FixedUpdate() {
    if (!currentWeapon || !equipPosition) return;
    engine::Transform& carried = currentWeapon->transform();
    if (auto* body = currentWeapon->GetComponent<Rigidbody>()) {
        // Steered, not teleported: the pack lags behind the hold point and still collides.
        body->velocity = (equipPosition->position() - carried.position()) * 10.0f;
        body->angularVelocity = Vector3::zero();
    }
    carried.SetRotation(equipPosition->rotation());
}

void PickUpSystem::Drop() {
    if (!currentWeapon) return;
    currentWeapon->transform().SetParent(nullptr);
    if (auto* body = currentWeapon->GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = true;
    }
    auto* collider = currentWeapon->GetComponent<engine::Collider>();
    // Restores the collision that PickUp switched off; otherwise the player would pass through the
    // dropped pack.
    if (playerCollider && collider) Physics::IgnoreCollision(*playerCollider, *collider, false);
    // Reset comes after the steps that still use the pack and before the buttons are refreshed
    // from it.
    currentWeapon.Reset();
    UpdateButtonVisibility();
}

} // namespace store
