#pragma once
// The customer's ATM card on the counter: a tap opens the calculator panel and hides the card.
#include "platform/audio/AudioSource.h"
#include "platform/core/Vector2.h"
#include "platform/object/Component.h"

namespace store {

class ObjectClickHandler : public engine::Behaviour {
    CORNER_COMPONENT(ObjectClickHandler, engine::Behaviour)
public:
    engine::Ref<engine::GameObject> panelToActivate;
    engine::Ref<engine::GameObject> ATM;
    engine::Ref<engine::AudioSource> audioSource;

    void Update() override;
    void HandleClick(engine::Vector2 screenPosition);
};

} // namespace store
