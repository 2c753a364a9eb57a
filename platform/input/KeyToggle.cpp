/*
 * Flips the target's own active flag on the frame the key goes down; without a target or key,
 * Update does nothing.
 */
#include "platform/input/KeyToggle.h"

#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(KeyToggle) {
    t.Field("key", &KeyToggle::key);
    t.Field("target", &KeyToggle::target);
}

void KeyToggle::Update() {
    if (target && key != KeyCode::None && Input::GetKeyDown(key))
        target->SetActive(!target->activeSelf());
}

} // namespace engine
