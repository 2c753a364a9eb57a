#pragma once
// Pointer events and the handler interfaces components implement to receive them. The
// EventSystem finds handlers by walking up from the object under the pointer, as mainstream
// engines do, so a handler on a parent receives events for its children's graphics.
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/object/Ref.h"

namespace engine {

class GameObject;

enum class PointerButton { Left, Right, Middle };

struct PointerEventData {
    // The mouse buttons are -1 (left), -2 (right), -3 (middle); a touch is its finger id.
    int pointerId = -1;
    PointerButton button = PointerButton::Left;
    Vector2 position{};      // screen pixels, y up from the bottom-left
    Vector2 delta{};         // motion since the previous frame
    Vector2 pressPosition{}; // where the press began
    Vector2 scrollDelta{};
    int clickCount = 0;  // presses on the same object within the double-click time
    float clickTime = 0; // unscaled time of the last press
    bool eligibleForClick = false;
    bool dragging = false;
    // Set false in OnInitializePotentialDrag to drag from the first pixel of motion.
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;          // the object the pointer is over
    Ref<GameObject> pointerPress;          // the object that took the press (down or click)
    Ref<GameObject> lastPress;             // the previous press, for click counting
    Ref<GameObject> rawPointerPress;       // the object under the pointer at the press
    Ref<GameObject> pointerDrag;           // the object being dragged
    Ref<GameObject> pointerCurrentRaycast; // the topmost raycast target this frame
    std::vector<Ref<GameObject>> hovered;  // pointerEnter and its ancestors that got an enter

    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

// Interfaces with a virtual destructor each, so a component may implement several.
#define CORNER_EVENT_INTERFACE(Name, Method)                                                       \
    class Name {                                                                                   \
    public:                                                                                        \
        virtual ~Name() = default;                                                                 \
        virtual void Method(PointerEventData& eventData) = 0;                                      \
    }

CORNER_EVENT_INTERFACE(IPointerEnterHandler, OnPointerEnter);
CORNER_EVENT_INTERFACE(IPointerExitHandler, OnPointerExit);
CORNER_EVENT_INTERFACE(IPointerDownHandler, OnPointerDown);
CORNER_EVENT_INTERFACE(IPointerUpHandler, OnPointerUp);
CORNER_EVENT_INTERFACE(IPointerClickHandler, OnPointerClick);
CORNER_EVENT_INTERFACE(IInitializePotentialDragHandler, OnInitializePotentialDrag);
CORNER_EVENT_INTERFACE(IBeginDragHandler, OnBeginDrag);
CORNER_EVENT_INTERFACE(IDragHandler, OnDrag);
CORNER_EVENT_INTERFACE(IEndDragHandler, OnEndDrag);
CORNER_EVENT_INTERFACE(IDropHandler, OnDrop);
CORNER_EVENT_INTERFACE(IScrollHandler, OnScroll);
CORNER_EVENT_INTERFACE(ISelectHandler, OnSelect);
CORNER_EVENT_INTERFACE(IDeselectHandler, OnDeselect);

#undef CORNER_EVENT_INTERFACE

} // namespace engine
