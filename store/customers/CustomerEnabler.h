#pragma once
// A queue zone: customers inside it look ahead and stop behind the one in front; outside, their
// look-ahead is off and the last pause state stays.
#include "platform/object/Component.h"

namespace store {

class CustomerEnabler : public engine::Behaviour {
    CORNER_COMPONENT(CustomerEnabler, engine::Behaviour)
public:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace store
