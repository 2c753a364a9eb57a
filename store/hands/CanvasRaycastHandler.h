#pragma once
// Shows a button while the player looks at this object.
#include "platform/object/Component.h"
#include "platform/ui/Button.h"

namespace store {

class CanvasRaycastHandler : public engine::Behaviour {
    CORNER_COMPONENT(CanvasRaycastHandler, engine::Behaviour)
public:
    engine::Ref<engine::Button> yourButton;
    float distance = 100;

    void Update() override;
};

} // namespace store
