/*
 * Switches the card off at each trigger entry and on again at each exit; an unset card is skipped.
 */
#include "store/hands/ATMCardManager.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(ATMCardManager) { t.Field("atmCard", &ATMCardManager::atmCard); }

void ATMCardManager::OnTriggerEnter(engine::Collider&) {
    if (atmCard) atmCard->SetActive(false);
}

void ATMCardManager::OnTriggerExit(engine::Collider&) {
    if (atmCard) atmCard->SetActive(true);
}

} // namespace store
