#pragma once
// A volume that remembers the agent customer that entered last, so a control can send it on.
#include "platform/object/Component.h"
#include "store/customers/AICharacterControl.h"

namespace store {

class TriggerEnterHandler : public engine::Behaviour {
    CORNER_COMPONENT(TriggerEnterHandler, engine::Behaviour)
public:
    engine::Ref<AICharacterControl> aiController;

    void OnTriggerEnter(engine::Collider& other) override;
    void resume();
};

} // namespace store
