#pragma once
// Marks an object that SimpleGrabSystem may take; keeps its body at hand.
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

namespace store {

class PickableItem final : public engine::Behaviour {
    CORNER_COMPONENT(PickableItem, engine::Behaviour)
public:
    engine::Ref<engine::Rigidbody> rb; // its own object's body, taken at creation

    engine::Rigidbody* Rb() const { return rb.get(); }
    void Awake() override;
};

} // namespace store
