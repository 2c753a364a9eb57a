#include "kit/ui/UIRaycastEvent.h"

#include "platform/scene/Reflect.h"

namespace Corvane {

CORNER_REGISTER(UIRaycastEvent) { t.Field("pointerEnter", &UIRaycastEvent::pointerEnter); }

} // namespace Corvane
