/*
 * Counts reported destructions and shows the ATM card when the count reaches one, then starts
 * over.
 */
#include "store/customers/DestructionManager.h"

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(DestructionManager) {
    t.Field("atmCard", &DestructionManager::atmCard);
    t.Field("destroyedObjectsCount", &DestructionManager::destroyedObjectsCount);
    t.Method("ObjectDestroyed", &DestructionManager::ObjectDestroyed);
}

void DestructionManager::ObjectDestroyed() {
    ++destroyedObjectsCount;
    engine::Log::Info(engine::Format("Objects destroyed: {0}", destroyedObjectsCount));
    // From 0, each call goes to 1, shows the card and returns to 0. A starting value of 1 would
    // step to 2 and miss this test.
    if (destroyedObjectsCount == 1) {
        ShowAtmCard();
        destroyedObjectsCount = 0;
    }
}

void DestructionManager::ShowAtmCard() {
    if (!atmCard) {
        engine::Log::Error(gameObject().name() +
                           ": DestructionManager: the ATM card object is not assigned");
        // The caller still resets the count, so the next report tries again.
        return;
    }
    atmCard->SetActive(true);
    engine::Log::Info("ATM Card Activated");
}

} // namespace store
