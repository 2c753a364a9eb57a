/*
 * Polls for taps each frame and, when one hits this object, opens the panel, hides ATM and plays
 * the clip. The sound belongs to the hiding: with ATM unset the panel still opens, but silently.
 */
#include "store/hands/ObjectClickHandler.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "store/hands/CounterTap.h"

namespace store {

CORNER_REGISTER(ObjectClickHandler) {
    t.Field("panelToActivate", &ObjectClickHandler::panelToActivate);
    t.Field("ATM", &ObjectClickHandler::ATM);
    t.Field("audioSource", &ObjectClickHandler::audioSource);
}

void ObjectClickHandler::Update() {
    ForEachTap([this](engine::Vector2 at) { HandleClick(at); });
}

void ObjectClickHandler::HandleClick(engine::Vector2 screenPosition) {
    // A hit on anything in front of this object ends here.
    if (!TapHits(screenPosition, gameObject())) return;
    if (panelToActivate) panelToActivate->SetActive(true);
    if (ATM) {
        ATM->SetActive(false);
        if (audioSource && audioSource->clip) audioSource->PlayOneShot(audioSource->clip);
    }
    engine::Log::Info(gameObject().name() + " clicked. Panel activated, ATM deactivated.");
}

} // namespace store
