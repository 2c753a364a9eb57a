/*
 * Checks the listed objects afresh on every query and stops at the first active one; empty
 * references are passed over.
 */
#include "platform/ui/HideWhileActive.h"

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(HideWhileActive) { t.Field("whileActive", &HideWhileActive::whileActive); }

bool HideWhileActive::HidesSubtree() const {
    for (const auto& o : whileActive)
        if (o && o->activeInHierarchy()) return true;
    return false;
}

} // namespace engine
