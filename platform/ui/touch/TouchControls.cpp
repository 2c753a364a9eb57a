#include "platform/ui/touch/TouchControls.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(TouchControls) {}

namespace {
bool g_visible = false;
} // namespace

void TouchControls::SetVisible(bool visible) { g_visible = visible; }
bool TouchControls::visible() { return g_visible; }

} // namespace engine
