/*
 * Turns a customer's CustomerMovementController on when a collider of theirs enters this volume
 * and off when it leaves.
 */
#include "store/customers/CustomerEnabler.h"

#include "platform/object/Reflect.h"
#include "store/customers/CustomerBody.h"
#include "store/customers/CustomerMovementController.h"

namespace store {

CORNER_REGISTER(CustomerEnabler) {}

namespace {
// The tag is tested on the collider, but the controller is looked up on its body's object.
void Switch(engine::Collider& other, bool on) {
    if (!other.CompareTag("Customer")) return;
    if (auto* controller = BodyOf(other).GetComponent<CustomerMovementController>())
        controller->SetEnabled(on);
}
} // namespace

void CustomerEnabler::OnTriggerEnter(engine::Collider& other) { Switch(other, true); }
void CustomerEnabler::OnTriggerExit(engine::Collider& other) { Switch(other, false); }

} // namespace store
