#pragma once
// Shows the music box's button while the pointer points at the music box.
#include "platform/object/Component.h"
#include "platform/ui/Button.h"

namespace store {

class MusicBoxRaycast : public engine::Behaviour {
    CORNER_COMPONENT(MusicBoxRaycast, engine::Behaviour)
public:
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::GameObject> musicBox;
    float rayDistance = 10;

    void Update() override;
};

} // namespace store
