#pragma once
// The key a button answers, shown on its label: "Place milk  [F]" on a desktop, "Place milk"
// while the touch controls are shown, where there is no key to press. Only the suffix comes
// and goes, so whatever else game code writes into the label stays; the label is the first
// Text on the object or under it.
#include <string>

#include "platform/object/Component.h"

namespace engine {

class KeyHint final : public Behaviour {
    CORNER_COMPONENT(KeyHint, Behaviour)
public:
    std::string face; // the key as the label shows it: "F", "Click", "Esc"

    void OnEnable() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show();
};

} // namespace engine
