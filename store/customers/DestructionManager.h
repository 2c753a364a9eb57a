#pragma once
// Shows the customer's ATM card when the scene reports a destroyed object (the scene binds
// ObjectDestroyed to the event it counts).
#include "platform/object/Component.h"

namespace store {

class DestructionManager : public engine::Behaviour {
    CORNER_COMPONENT(DestructionManager, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> atmCard;
    int destroyedObjectsCount = 0;

    void ObjectDestroyed();

private:
    void ShowAtmCard();
};

} // namespace store
