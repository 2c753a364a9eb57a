/*
 * Turns a customer's entry into the exit volume into one event and one destruction. The subscriber
 * list is shared by all exits, and entries whose owner is gone are dropped before the list is
 * counted or called.
 */
#include "store/customers/DestroyCustomer.h"

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(DestroyCustomer) { t.Field("customerTag", &DestroyCustomer::customerTag); }

namespace {
struct Subscriber {
    int id;
    DestroyCustomer::CustomerDestroyed handler;
    engine::Ref<engine::Object> owner;
    // Tells a subscriber registered without an owner, which is kept, from one whose owner has
    // died; in both cases the owner reference is null.
    bool owned;
};
std::vector<Subscriber>& subscribers() {
    static std::vector<Subscriber> list;
    return list;
}
// Ids start at 1, which leaves 0 free to mean no subscription, as InfoManager uses it.
int nextId = 1;

void DropGone() {
    auto& list = subscribers();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const Subscriber& s) { return s.owned && !s.owner; }),
               list.end());
}
} // namespace

int DestroyCustomer::Subscribe(CustomerDestroyed handler, const engine::Object* owner) {
    int id = nextId++;
    subscribers().push_back({id, std::move(handler),
                             engine::Ref<engine::Object>(const_cast<engine::Object*>(owner)),
                             owner != nullptr});
    return id;
}

void DestroyCustomer::Unsubscribe(int id) {
    auto& list = subscribers();
    list.erase(
        std::remove_if(list.begin(), list.end(), [id](const Subscriber& s) { return s.id == id; }),
        list.end());
}

int DestroyCustomer::subscriberCount() {
    DropGone();
    return static_cast<int>(subscribers().size());
}

void DestroyCustomer::Raise(engine::GameObject& customer) {
    DropGone();
    // A handler may unsubscribe while the event runs: call a copy.
    std::vector<Subscriber> calls = subscribers();
    engine::Ref<engine::GameObject> alive(&customer);
    for (const Subscriber& s : calls) {
        // Checked again because an earlier handler in this same loop may have destroyed the owner.
        if (s.owned && !s.owner) continue;
        // A handler may also destroy the customer, and the reference passed on would then dangle.
        if (!alive) return;
        s.handler(customer);
    }
}

void DestroyCustomer::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(customerTag)) return;
    engine::Rigidbody* body = other.attachedRigidbody();
    // The tag is read from the collider, but the object reported and destroyed is the one carrying
    // the rigidbody, if there is one.
    engine::GameObject& customer = body ? body->gameObject() : other.gameObject();
    if (customer.pendingDestroy()) return; // two colliders of one customer
    engine::Log::Info("Destroying customer: " + customer.name());
    Raise(customer);
    engine::Destroy(&customer);
}

} // namespace store
