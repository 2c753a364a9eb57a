#pragma once
// An on-screen look area: a finger (or the mouse) dragged on it adds its motion, times
// sensitivity per pixel, to "Mouse X"/"Mouse Y" for that frame, as mouse motion does. The
// pad's object needs a raycast target graphic (an Image, which may be clear).
#include <string>

#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class TouchLookPad final : public Behaviour,
                           public IPointerDownHandler,
                           public IDragHandler,
                           public IPointerUpHandler,
                           public IInitializePotentialDragHandler {
    CORNER_COMPONENT(TouchLookPad, Behaviour)
public:
    float sensitivity = 0.1f;
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDisable() override { held_ = false; }

private:
    int pointer_ = 0;
    bool held_ = false;
};

} // namespace engine
