#pragma once
// An on-screen key: holds `key` down while a finger (or the mouse) presses it, through the same
// Input state the keyboard writes, so game code cannot tell them apart. The button's object
// needs a raycast target graphic (an Image).
#include <set>

#include "platform/input/KeyCode.h"
#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class TouchButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
    CORNER_COMPONENT(TouchButton, Behaviour)
public:
    KeyCode key = KeyCode::None;

    bool isPressed() const { return !pointers_.empty(); }

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;

private:
    std::set<int> pointers_; // several fingers may hold one button
    KeyCode heldKey_ = KeyCode::None;
};

} // namespace engine
