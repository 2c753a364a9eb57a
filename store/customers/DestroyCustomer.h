#pragma once
// The exit volume at the end of a customer's route: a customer that walks in is reported through
// the static OnCustomerDestroyed event and destroyed.
#include <functional>
#include <string>

#include "platform/object/Component.h"

namespace store {

class DestroyCustomer : public engine::Behaviour {
    CORNER_COMPONENT(DestroyCustomer, engine::Behaviour)
public:
    using CustomerDestroyed = std::function<void(engine::GameObject& customer)>;

    std::string customerTag = "Customer";

    // Shared by every exit. Subscribe returns an id for Unsubscribe; a subscriber that is a
    // component (`owner`) is dropped once that component is gone, so a forgotten unsubscribe
    // cannot call into a destroyed object.
    static int Subscribe(CustomerDestroyed handler, const engine::Object* owner = nullptr);
    static void Unsubscribe(int id);
    static int subscriberCount();
    // Raises the event (the exit does this just before destroying the customer).
    static void Raise(engine::GameObject& customer);

    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace store
