/*
 * Remembers the AICharacterControl looked up on the latest body to enter, so a later resume call
 * reaches that one; with none held, resume does nothing.
 */
#include "store/customers/TriggerEnterHandler.h"

#include "platform/object/Reflect.h"
#include "store/customers/CustomerBody.h"

namespace store {

CORNER_REGISTER(TriggerEnterHandler) {
    t.Field("aiController", &TriggerEnterHandler::aiController);
    t.Method("resume", &TriggerEnterHandler::resume);
}

void TriggerEnterHandler::OnTriggerEnter(engine::Collider& other) {
    aiController = BodyOf(other).GetComponent<AICharacterControl>();
}

void TriggerEnterHandler::resume() {
    if (aiController) aiController->resume();
}

} // namespace store
