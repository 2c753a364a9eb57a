#pragma once
// Shows and hides an object with a key (a debug overlay on F3, for example). The object's
// state is the scene's until the first press.
#include "platform/input/KeyCode.h"
#include "platform/object/Component.h"

namespace engine {

class KeyToggle final : public Behaviour {
    CORNER_COMPONENT(KeyToggle, Behaviour)
public:
    KeyCode key = KeyCode::F3;
    Ref<GameObject> target;

    void Update() override;
};

} // namespace engine
