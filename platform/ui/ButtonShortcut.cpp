/*
 * Checks in Update whether the key went down and, if nothing stands in the way, presses the button
 * on the same object. All shortcuts share one table of the frame in which each key was last used.
 */
#include "platform/ui/ButtonShortcut.h"

#include <map>

#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIGate.h"

namespace engine {
namespace {

// The frame in which each key last pressed a button.
std::map<KeyCode, long long>& taken() {
    static std::map<KeyCode, long long> t;
    return t;
}

// Climbs from the object to its root and looks at each step for an enabled gate on that very
// object.
bool hiddenByGate(const GameObject& go) {
    for (const Transform* t = &go.transform(); t; t = t->parent())
        for (const UIGate* gate : UIGate::all())
            if (auto* c = dynamic_cast<const Component*>(gate);
                c && &c->gameObject() == &t->gameObject() && c->enabled() && gate->HidesSubtree())
                return true;
    return false;
}

bool isMouseButton(KeyCode key) { return key >= KeyCode::Mouse0 && key <= KeyCode::Mouse6; }

} // namespace

CORNER_REGISTER(ButtonShortcut) {
    t.Field("key", &ButtonShortcut::key);
    t.Field("blockedBy", &ButtonShortcut::blockedBy);
}

void ButtonShortcut::OnEnable() { enabledFrame_ = Time::frameCount(); }

void ButtonShortcut::Update() {
    if (key == KeyCode::None || !Input::GetKeyDown(key)) return;
    const long long frame = Time::frameCount();
    if (frame == enabledFrame_) return;
    if (isMouseButton(key) && Cursor::lockState() != CursorLockMode::Locked) return;
    // A new key starts at -1, which matches no frame. A check failing below leaves the slot
    // unclaimed, so another shortcut may still answer.
    auto [slot, fresh] = taken().try_emplace(key, -1);
    if (slot->second == frame) return;
    Button* button = GetComponent<Button>();
    if (!button || !button->IsInteractable() || hiddenByGate(gameObject())) return;
    for (const auto& b : blockedBy)
        if (b && b->activeInHierarchy()) return;
    // Claimed before the press, so the key already counts as taken while the listeners run.
    slot->second = frame;
    button->Press();
}

} // namespace engine
