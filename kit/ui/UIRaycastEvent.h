#pragma once
// UIRaycastEvent: remembers whether the pointer is over its UI element.
#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace Corvane {

class UIRaycastEvent : public engine::Behaviour,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerExitHandler {
    CORNER_COMPONENT(UIRaycastEvent, engine::Behaviour)
public:
    bool pointerEnter = false;
    void OnPointerEnter(engine::PointerEventData&) override { pointerEnter = true; }
    void OnPointerExit(engine::PointerEventData&) override { pointerEnter = false; }
};

} // namespace Corvane
