/*
 * Registers the pointer flag with reflection under the name "pointerEnter".
 */
#include "kit/ui/UIRaycastEvent.h"

#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(UIRaycastEvent) { t.Field("pointerEnter", &UIRaycastEvent::pointerEnter); }

} // namespace Corvane
