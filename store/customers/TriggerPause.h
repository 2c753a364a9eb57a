#pragma once
// The counter volume: a path customer that walks in is held there and puts its goods on the
// counter; the change calculator sends on the one that entered last.
#include "platform/object/Component.h"
#include "store/customers/CustomerMovementController.h"

namespace store {

class TriggerPause : public engine::Behaviour {
    CORNER_COMPONENT(TriggerPause, engine::Behaviour)
public:
    // The TriggerPause created last; empty once it is destroyed.
    static inline engine::Ref<TriggerPause> instance;

    engine::Ref<CustomerMovementController> customerController;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void resumemovement();
};

} // namespace store
