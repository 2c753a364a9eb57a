#pragma once
// The counter button: shown while the player looks at the counter; pressing it switches to the
// counter view. OnBackButtonClick is the way back to walking.
#include "platform/object/Component.h"
#include "platform/ui/Button.h"

namespace store {

class RaycastTagDetection : public engine::Behaviour {
    CORNER_COMPONENT(RaycastTagDetection, engine::Behaviour)
public:
    float distance = 10;
    engine::Ref<engine::GameObject> counterButton;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> CounterCamera;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> Cf2;
    engine::Ref<engine::Button> counterButtonComponent;

    void Start() override;
    void Update() override;

    void OnCounterButtonClick();
    void OnBackButtonClick();
};

} // namespace store
