/*
 * Registers the three references of a key tip by name; no logic of its own runs here.
 */
#include "kit/ui/HintMessageKey.h"

#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(HintMessageKey) {
    t.Field("NormalKey", &HintMessageKey::NormalKey);
    t.Field("MouseKey", &HintMessageKey::MouseKey);
    t.Field("MessageText", &HintMessageKey::MessageText);
}

} // namespace Corvane
