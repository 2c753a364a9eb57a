/*
 * Holds a tagged customer inside the volume and lets its goods be handled while it stands there.
 * Entry stores the customer's controller in customerController and pauses it. It moves again when
 * resumemovement is called or when its collider leaves the volume. The stored reference is kept
 * after the exit, so resumemovement acts on whatever the latest tagged entry stored.
 */
#include "store/customers/TriggerPause.h"

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "store/customers/CustomerBody.h"
#include "store/customers/CustomerItem.h"

namespace store {

using engine::Log;

CORNER_REGISTER(TriggerPause) {
    t.Field("customerController", &TriggerPause::customerController);
    t.Method("resumemovement", &TriggerPause::resumemovement);
}

void TriggerPause::Awake() { instance = this; }

void TriggerPause::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Customer")) return;
    engine::GameObject& body = BodyOf(other);
    // A tagged body without a controller empties the field, so a later resumemovement only logs
    // and returns.
    customerController = body.GetComponent<CustomerMovementController>();
    if (!customerController) return;
    customerController->PauseByTrigger();
    // The goods are the ones of the customer standing here; the shared instance serves
    // customers that carry none of their own.
    CustomerItem* items = body.GetComponent<CustomerItem>();
    if (!items) items = CustomerItem::Instance.get();
    if (items) items->HandleIdle();
    Log::Info({"Movement paused by trigger for ", body.name()});
}

void TriggerPause::resumemovement() {
    if (!customerController) {
        Log::Info("customer Controller ");
        return;
    }
    Log::Info({"customer Controller ", customerController->name()});
    customerController->ResumeFromTrigger();
}

void TriggerPause::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag("Customer")) return;
    engine::GameObject& body = BodyOf(other);
    // Looked up from the leaving body, because customerController may already hold a customer that
    // came in later.
    auto* controller = body.GetComponent<CustomerMovementController>();
    if (!controller) return;
    controller->ResumeFromTrigger();
    Log::Info({"Movement resumed by trigger for ", body.name()});
}

} // namespace store
