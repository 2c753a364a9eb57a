#pragma once
// A key for a button: pressing `key` presses the button on the same object (its onClick runs,
// exactly as a click would) while the button is shown, interactable and not drawn over by one of
// the `blockedBy` objects. A mouse button as the key works only while the pointer is captured:
// then the primary click uses whatever the crosshair offers, and a free pointer clicks the
// button itself. One key press presses one button: the first shortcut that answers takes it
// for the frame, and a button that appeared in this frame waits for the next press.
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/object/Component.h"

namespace engine {

class ButtonShortcut final : public Behaviour {
    CORNER_COMPONENT(ButtonShortcut, Behaviour)
public:
    KeyCode key = KeyCode::None;
    std::vector<Ref<GameObject>> blockedBy;

    void OnEnable() override;
    void Update() override;

private:
    long long enabledFrame_ = -1;
};

} // namespace engine
