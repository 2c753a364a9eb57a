/*
 * Turns the main camera's look ray and two keys into a single carried object. Update casts the ray
 * before it reads the keys, so a press acts on what this frame's hit left in CanGrab and wp.
 * PickUp copies wp into Currentweapon and Drop empties it again, which makes Currentweapon the
 * record of what is held.
 */
#include "store/hands/Pickupsystemforother.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Input;
using engine::KeyCode;

CORNER_REGISTER(Pickupsystemforother) {
    t.Field("equipPosition", &Pickupsystemforother::equipPosition);
    t.Field("distance", &Pickupsystemforother::distance);
    t.Field("picupbtn", &Pickupsystemforother::picupbtn);
    t.Field("dropbtn", &Pickupsystemforother::dropbtn);
    t.Field("Currentweapon", &Pickupsystemforother::Currentweapon);
    t.Field("wp", &Pickupsystemforother::wp);
    t.Field("CanGrab", &Pickupsystemforother::CanGrab);
}

void Pickupsystemforother::Update() {
    if (engine::Camera* camera = engine::Camera::main()) {
        const engine::Transform& view = camera->transform();
        engine::RaycastHit hit;
        if (engine::Physics::Raycast(view.position(), view.forward(), hit, distance) &&
            hit.gameObject) {
            if (hit.gameObject->CompareTag("other")) {
                engine::Log::Info("I Grab it");
                CanGrab = true;
                wp = hit.gameObject;
            } else {
                // Only the flag is cleared here; wp keeps the last matching object, so the pick-up
                // below has to test both.
                CanGrab = false;
            }
        }
    }
    if (Input::GetKeyDown(KeyCode::E)) {
        // PickUp overwrites Currentweapon, so the old object is released first; otherwise it would
        // stay parented and kinematic with nothing referring to it.
        if (Currentweapon) Drop();
        if (CanGrab && wp) PickUp();
        if (dropbtn) dropbtn->SetActive(true);
        if (picupbtn) picupbtn->SetActive(false);
    }
    if (Input::GetKeyDown(KeyCode::Q) && Currentweapon) Drop();
}

void Pickupsystemforother::PickUp() {
    // Checked before Currentweapon changes, so a refused pick-up leaves nothing marked as held.
    if (!equipPosition) {
        engine::Log::Warning(gameObject().name() + ": Pickupsystemforother: no equipPosition");
        return;
    }
    Currentweapon = wp;
    engine::Transform& held = Currentweapon->transform();
    held.SetPosition(equipPosition->position());
    held.SetParent(equipPosition.get());
    // Set after the parenting, so the angles are relative to the equip point.
    held.SetLocalEulerAngles({-90, 0, 0});
    if (auto* body = Currentweapon->GetComponent<engine::Rigidbody>()) body->isKinematic = true;
}

// Needs a held object: Currentweapon is dereferenced unchecked, and both calls in Update test it
// first.
void Pickupsystemforother::Drop() {
    Currentweapon->transform().SetParent(nullptr);
    if (auto* body = Currentweapon->GetComponent<engine::Rigidbody>()) body->isKinematic = false;
    Currentweapon.Reset();
    if (picupbtn) picupbtn->SetActive(true);
    if (dropbtn) dropbtn->SetActive(false);
}

} // namespace store
