#pragma once
// Hides the UI subtree it sits on (drawing, hit-testing and button shortcuts) while any of
// `whileActive` is active, without deactivating it: the HUD steps aside for the counter view,
// the touch controls for an open panel, and the game's own SetActive calls on the same objects
// keep their meaning.
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/UIGate.h"

namespace engine {

class HideWhileActive final : public Behaviour, public UIGate {
    CORNER_COMPONENT(HideWhileActive, Behaviour)
public:
    std::vector<Ref<GameObject>> whileActive;

    bool HidesSubtree() const override;
};

} // namespace engine
