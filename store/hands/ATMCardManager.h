#pragma once
// Hides the ATM card while any body is inside this volume.
#include "platform/object/Component.h"

namespace store {

class ATMCardManager : public engine::Behaviour {
    CORNER_COMPONENT(ATMCardManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> atmCard;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

} // namespace store
