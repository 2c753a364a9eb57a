/*
 * Turns the frame's touch and mouse state into handler calls on UI objects. Process handles
 * touches first and the mouse second; a pointer is hit-tested, then goes through press and
 * release, hover and drag, in that order. What must last between frames (who was pressed, who is
 * dragged, what is hovered) stays in pointers_ under the pointer's id. Small templates find the
 * nearest handler up the parent chain and call it. Disabling a system releases what its pointers
 * still hold.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <set>

#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace engine {

CORNER_REGISTER(EventSystem) {
    t.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    t.Field("firstSelectedGameObject", &EventSystem::firstSelectedGameObject);
    t.ExecutionOrder(-1000);
}

namespace {

constexpr float kDoubleClickTime = 0.3f;

// Kept in the order of enabling, so the back entry is the current system; users prune dead entries
// first.
std::vector<Ref<EventSystem>>& enabledSystems() {
    static std::vector<Ref<EventSystem>> list;
    return list;
}

template <class I> bool hasHandler(const GameObject& go) {
    for (auto& c : go.components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// Calls the handler on every enabled component of the object that implements it.
template <class I, class F> bool execute(GameObject* go, F&& call) {
    if (!go || !go->activeInHierarchy()) return false;
    // Targets are gathered before the first call because a handler may add or remove components,
    // which would upset a loop over the live list. The second check skips one that an earlier
    // handler disabled or destroyed.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t && t->isActiveAndEnabled()) call(*dynamic_cast<I*>(t.get()));
    return !targets.empty();
}

// The object itself or its nearest ancestor that handles the event.
template <class I> GameObject* handlerFor(GameObject* go) {
    for (GameObject* g = go; g; g = detail::ParentOf(*g))
        if (g->activeInHierarchy() && hasHandler<I>(*g)) return g;
    return nullptr;
}

template <class I, class F> GameObject* executeHierarchy(GameObject* go, F&& call) {
    GameObject* h = handlerFor<I>(go);
    if (h) execute<I>(h, call);
    return h;
}

bool isAncestorOrSelf(GameObject* ancestor, GameObject* go) {
    for (GameObject* g = go; g; g = detail::ParentOf(*g))
        if (g == ancestor) return true;
    return false;
}

GameObject* commonRoot(GameObject* a, GameObject* b) {
    for (GameObject* g = a; g; g = detail::ParentOf(*g))
        if (isAncestorOrSelf(g, b)) return g;
    return nullptr;
}

} // namespace

EventSystem* EventSystem::Existing() {
    auto& list = enabledSystems();
    std::erase_if(list, [](const Ref<EventSystem>& e) { return !e; });
    return list.empty() ? nullptr : list.back().get();
}

EventSystem* EventSystem::current() {
    if (EventSystem* e = Existing()) return e;
    Scene* scene = World::Get().activeScene();
    if (!scene || !scene->isLoaded()) return nullptr;
    GameObject* go = GameObject::Create("EventSystem", scene);
    return go->AddComponent<EventSystem>();
}

void EventSystem::OnEnable() {
    auto& list = enabledSystems();
    std::erase_if(list, [&](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    list.emplace_back(this);
    UISystem::Get();
}

void EventSystem::OnDisable() {
    std::erase_if(enabledSystems(),
                  [&](const Ref<EventSystem>& e) { return !e || e.get() == this; });
    bool dying = false;
    for (GameObject* g = &gameObject(); g && !dying; g = detail::ParentOf(*g))
        dying = g->pendingDestroy();
    // Switched off in play, held pointers are let go so nothing stays pressed; when the scene
    // is being torn down, no game code is called any more.
    for (auto& [id, p] : pointers_) {
        if (dying) break;
        // Released and canceled together give OnPointerUp and, for a running drag, OnEndDrag, but
        // neither click nor drop. A pointer that holds nothing skips the release, and ProcessMove
        // with null then sends the exits.
        ProcessPress(p.data, false, p.data.pointerPress || p.data.pointerDrag, true, nullptr);
        ProcessMove(p.data, nullptr);
    }
    pointers_.clear();
}

void EventSystem::Start() {
    if (firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.get());
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Handlers run while selecting_ is set, so a call made from OnDeselect or OnSelect is refused.
    // If it were nested, the outer call could overwrite the selection made by the inner one.
    if (selecting_) {
        Log::Warning("EventSystem: SetSelectedGameObject called while selecting; ignored");
        return;
    }
    if (selected_.get() == go) return;
    selecting_ = true;
    PointerEventData e;
    execute<IDeselectHandler>(selected_.get(), [&](IDeselectHandler& h) { h.OnDeselect(e); });
    // OnDeselect still sees the old object as selected, and OnSelect already sees the new one.
    selected_ = Ref<GameObject>(go);
    execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(e); });
    selecting_ = false;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

GameObject* EventSystem::FindUIAt(Vector2 screen) {
    auto hits = UISystem::Get().RaycastAll(screen);
    return hits.empty() ? nullptr : &hits.front().graphic->gameObject();
}

bool EventSystem::ScreenCenterOf(GameObject& go, Vector2& out) {
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return false;
    UISystem::Get().RunLayout();
    out = rt->screenRect().center();
    return true;
}

void EventSystem::QueueClick(Vector2 screen) {
    Input::QueueMousePosition(screen);
    Input::QueueKeyPress(KeyCode::Mouse0);
}

void EventSystem::DeselectIfSelectionChanged(GameObject* target, PointerEventData&) {
    // A press on a child without its own select handler keeps the selection, because the search
    // climbs to the same object. Pressing elsewhere, or on nothing, clears it; the new object is
    // not selected here.
    GameObject* selectable = handlerFor<ISelectHandler>(target);
    if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
}

// Press and release can both be true in one call; the press half runs first, so a tap within a
// single frame can still give down, up and click.
void EventSystem::ProcessPress(PointerEventData& e, bool pressed, bool released, bool canceled,
                               GameObject* target) {
    if (pressed) {
        e.eligibleForClick = true;
        e.delta = Vector2{};
        e.dragging = false;
        e.useDragThreshold = true;
        e.used = false;
        e.pressPosition = e.position;
        // Clearing comes before OnPointerDown, so a selection made by that handler is kept.
        DeselectIfSelectionChanged(target, e);
        // A touch has no hover before it lands.
        if (e.pointerEnter.get() != target) ProcessMove(e, target);

        GameObject* pressedGo =
            executeHierarchy<IPointerDownHandler>(target, [&](auto& h) { h.OnPointerDown(e); });
        // An object that handles clicks but not presses still becomes the pressed one, otherwise
        // the release below would have nothing to match.
        if (!pressedGo) pressedGo = handlerFor<IPointerClickHandler>(target);
        const float now = Time::unscaledTime();
        // Time is counted from press to press on the same object. Presses at 1.0 s and 1.2 s are
        // 0.2 s apart and give clickCount 2; another at 1.6 s comes 0.4 s later and starts again
        // at 1.
        if (pressedGo && pressedGo == e.lastPress.get() && now - e.clickTime < kDoubleClickTime)
            ++e.clickCount;
        else
            e.clickCount = 1;
        e.clickTime = now;
        e.pointerPress = Ref<GameObject>(pressedGo);
        e.rawPointerPress = Ref<GameObject>(target);
        e.pointerDrag = Ref<GameObject>(handlerFor<IDragHandler>(target));
        execute<IInitializePotentialDragHandler>(e.pointerDrag.get(),
                                                 [&](auto& h) { h.OnInitializePotentialDrag(e); });
    }
    if (released) {
        execute<IPointerUpHandler>(e.pointerPress.get(), [&](auto& h) { h.OnPointerUp(e); });
        // A click needs the handler under the release to be the object that took the press.
        // Pressing one button and letting go over another gives the first its OnPointerUp and no
        // click.
        GameObject* clickHandler = handlerFor<IPointerClickHandler>(target);
        if (!canceled && e.pointerPress && e.pointerPress.get() == clickHandler &&
            e.eligibleForClick) {
            execute<IPointerClickHandler>(clickHandler, [&](auto& h) { h.OnPointerClick(e); });
        } else if (!canceled && e.pointerDrag && e.dragging) {
            // Drop goes to the object under the pointer before the dragged object hears the end.
            executeHierarchy<IDropHandler>(target, [&](auto& h) { h.OnDrop(e); });
        }
        e.eligibleForClick = false;
        e.lastPress = e.pointerPress;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
        if (e.pointerDrag && e.dragging)
            execute<IEndDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(e); });
        e.dragging = false;
        e.pointerDrag.Reset();
    }
}

void EventSystem::ProcessMove(PointerEventData& e, GameObject* target) {
    GameObject* old = e.pointerEnter.get();
    // Without an old object, because the hover is new or the object was destroyed, parents
    // remembered in hovered may still await their exit, so those go out before the fresh enters.
    if (!target || !old) {
        // Leave everything still hovered, innermost first.
        auto hovered = std::move(e.hovered);
        // The list is moved out first, so handlers see it empty and cannot change the one being
        // looped over.
        e.hovered.clear();
        for (auto& h : hovered)
            execute<IPointerExitHandler>(h.get(), [&](auto& x) { x.OnPointerExit(e); });
        e.pointerEnter.Reset();
        if (!target) return;
        old = nullptr;
    }
    if (old == target) return;
    // Parents shared by both objects get neither exit nor enter. Moving from button A to button B
    // in one panel, common is the panel: A gets an exit, B an enter, and the panel hears nothing.
    GameObject* common = old ? commonRoot(old, target) : nullptr;
    for (GameObject* g = old; g && g != common; g = detail::ParentOf(*g)) {
        execute<IPointerExitHandler>(g, [&](auto& x) { x.OnPointerExit(e); });
        std::erase_if(e.hovered, [&](const Ref<GameObject>& h) { return !h || h.get() == g; });
    }
    e.pointerEnter = Ref<GameObject>(target);
    for (GameObject* g = target; g && g != common; g = detail::ParentOf(*g)) {
        execute<IPointerEnterHandler>(g, [&](auto& x) { x.OnPointerEnter(e); });
        e.hovered.emplace_back(g);
    }
}

void EventSystem::ProcessDrag(PointerEventData& e) {
    if (!e.pointerDrag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const float threshold = static_cast<float>(std::max(0, pixelDragThreshold));
        // Squared lengths are compared. With a threshold of 10, a move of (6, 7) gives 85, below
        // 100, and waits; (8, 6) gives exactly 100 and starts the drag.
        if (e.useDragThreshold &&
            (e.pressPosition - e.position).sqrMagnitude() < threshold * threshold)
            return;
        execute<IBeginDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnBeginDrag(e); });
        e.dragging = true;
    }
    // A drag takes over the press: the pressed object is released without a click.
    if (e.pointerPress.get() != e.pointerDrag.get()) {
        execute<IPointerUpHandler>(e.pointerPress.get(), [&](auto& h) { h.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress.Reset();
        e.rawPointerPress.Reset();
    }
    execute<IDragHandler>(e.pointerDrag.get(), [&](auto& h) { h.OnDrag(e); });
}

void EventSystem::ProcessTouches() {
    std::set<int> live, released;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        live.insert(t.fingerId);
        Pointer& p = pointers_[t.fingerId];
        PointerEventData& e = p.data;
        e.pointerId = t.fingerId;
        e.button = PointerButton::Left;
        e.position = t.position;
        e.delta = t.deltaPosition;
        GameObject* target = FindUIAt(t.position);
        e.pointerCurrentRaycast = Ref<GameObject>(target);
        const bool pressed = t.phase == TouchPhase::Began;
        const bool canceled = t.phase == TouchPhase::Canceled;
        const bool ended = t.phase == TouchPhase::Ended || canceled;
        ProcessPress(e, pressed, ended, canceled, target);
        if (!ended) {
            ProcessMove(e, target);
            ProcessDrag(e);
        } else {
            ProcessMove(e, nullptr);
            released.insert(t.fingerId);
        }
    }
    // Released fingers are forgotten; fingers that vanished without an end (an input reset)
    // are let go without a click.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // Negative ids are the mouse pointers, which ProcessMouse owns and which must outlast the
        // frame.
        if (it->first < 0 || (live.count(it->first) && !released.count(it->first))) {
            ++it;
            continue;
        }
        if (!live.count(it->first)) {
            ProcessPress(it->second.data, false, true, true, nullptr);
            ProcessMove(it->second.data, nullptr);
        }
        it = pointers_.erase(it);
    }
}

void EventSystem::ProcessMouse() {
    // Without a mouse there is no pointer to hit-test, hover or press.
    if (!Input::mousePresent()) return;
    const bool locked = Cursor::lockState() == CursorLockMode::Locked;
    const Vector3 m = Input::mousePosition();
    // A locked cursor points at nothing, as in mainstream engines.
    const Vector2 pos = locked ? Vector2(-1, -1) : Vector2(m.x, m.y);
    // This reference stays valid while the loop adds further ids, as inserting into a std::map
    // moves no element.
    Pointer& left = pointers_[-1];
    const Vector2 delta = left.hasPosition ? pos - left.lastPosition : Vector2{};
    left.lastPosition = pos;
    left.hasPosition = true;
    GameObject* target = locked ? nullptr : FindUIAt(pos);

    struct Button {
        int id;
        int mouseButton;
        PointerButton button;
    };
    for (Button b : {Button{-1, 0, PointerButton::Left}, Button{-2, 1, PointerButton::Right},
                     Button{-3, 2, PointerButton::Middle}}) {
        PointerEventData& e = pointers_[b.id].data;
        e.pointerId = b.id;
        e.button = b.button;
        e.position = pos;
        e.delta = delta;
        e.scrollDelta = Input::mouseScrollDelta();
        e.pointerCurrentRaycast = Ref<GameObject>(target);
        // Left comes first in the list and has updated the hover by now. Copying its pointerEnter
        // keeps ProcessPress from sending the enters again for the other buttons.
        if (b.id != -1) e.pointerEnter = left.data.pointerEnter;
        // The mouse key codes must be consecutive: buttons 0, 1 and 2 give 323, 324 and 325.
        ProcessPress(e, Input::GetKeyDown(static_cast<KeyCode>(323 + b.mouseButton)),
                     Input::GetKeyUp(static_cast<KeyCode>(323 + b.mouseButton)), false, target);
        if (b.id == -1) ProcessMove(e, target);
        // Locking makes the position jump to (-1, -1), which would otherwise pass for drag
        // movement.
        if (!locked) ProcessDrag(e);
    }
    PointerEventData& e = left.data;
    if (e.scrollDelta.sqrMagnitude() > 0)
        executeHierarchy<IScrollHandler>(target, [&](auto& h) { h.OnScroll(e); });
}

void EventSystem::Process() {
    ProcessTouches();
    ProcessMouse();
}

} // namespace engine
