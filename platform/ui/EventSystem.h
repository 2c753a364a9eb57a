#pragma once
// Routes the mouse and touches to UI objects: hit-testing over every canvas (topmost raycast
// target by canvas sortingOrder, then hierarchy order), enter/exit, down/up/click, drags and
// drops, scrolling and the current selection. The UISystem runs Process() right after input is
// read each frame. Touches are pointers with their finger id; the mouse buttons are pointers
// -1 (left), -2 (right) and -3 (middle), which share the mouse's enter/exit state.
#include <map>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/object/Component.h"
#include "platform/ui/EventInterfaces.h"

namespace engine {

class EventSystem final : public Behaviour {
    CORNER_COMPONENT(EventSystem, Behaviour)
public:
    // Pixels a pointer must move from its press before a drag begins.
    int pixelDragThreshold = 10;
    Ref<GameObject> firstSelectedGameObject;

    // The enabled EventSystem (the last one enabled). With none, a default object named
    // "EventSystem" is created in the active scene; null only when no scene is active.
    static EventSystem* current();
    // The enabled EventSystem, or null; never creates one.
    static EventSystem* Existing();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // Sends OnDeselect to the old selection and OnSelect to the new one.
    void SetSelectedGameObject(GameObject* go);
    // True when the pointer (the mouse by default, or a touch's finger id) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state this frame, or null when that pointer is not known.
    const PointerEventData* GetPointer(int pointerId) const;

    // One frame of pointer processing (the UISystem calls it).
    void Process();

    // For the QA runner and tests.
    // The topmost raycast target at a screen point, or null.
    static GameObject* FindUIAt(Vector2 screen);
    // The pixel centre of a UI element's rect; false when the object has no RectTransform.
    static bool ScreenCenterOf(GameObject& go, Vector2& out);
    // Moves the mouse there and presses the left button: down next frame, up the frame after,
    // so the event system sees a real press and release.
    static void QueueClick(Vector2 screen);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        Vector2 lastPosition{};
        bool hasPosition = false;
    };
    void ProcessPress(PointerEventData& e, bool pressed, bool released, bool canceled,
                      GameObject* target);
    void ProcessMove(PointerEventData& e, GameObject* target);
    void ProcessDrag(PointerEventData& e);
    void ProcessMouse();
    void ProcessTouches();
    void DeselectIfSelectionChanged(GameObject* target, PointerEventData& e);

    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

} // namespace engine
