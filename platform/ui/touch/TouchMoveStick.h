#pragma once
// An on-screen stick: a finger (or the mouse) pressed on it and dragged moves the
// "Horizontal"/"Vertical" axes, -1..1 at `radius` canvas units from where it started. Within
// deadZone (a fraction of the radius) the axes read 0; beyond, the value is rescaled so it
// starts from 0. With `floating` the stick centres where the finger lands, otherwise on the
// rect's centre. The stick's object needs a raycast target graphic (an Image) to be pressed.
#include <string>

#include "platform/core/Vector2.h"
#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"
#include "platform/ui/RectTransform.h"

namespace engine {

class TouchMoveStick final : public Behaviour,
                             public IPointerDownHandler,
                             public IDragHandler,
                             public IPointerUpHandler,
                             public IInitializePotentialDragHandler {
    CORNER_COMPONENT(TouchMoveStick, Behaviour)
public:
    float radius = 60.0f;
    float deadZone = 0.1f;
    bool floating = true;
    Ref<RectTransform> knob; // moved with the finger for the drawer; optional
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

    // The stick's current value, each axis -1..1.
    Vector2 value() const { return value_; }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;

private:
    void Apply(Vector2 offsetPixels);
    void Release();
    Vector2 value_{};
    Vector2 origin_{};
    int pointer_ = 0;
    bool held_ = false;
};

} // namespace engine
