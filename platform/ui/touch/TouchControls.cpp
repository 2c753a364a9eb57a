/*
 * Holds one visibility flag shared by all instances; it starts false, so Touch subtrees are hidden
 * and Desktop ones can show until SetVisible(true).
 */
#include "platform/ui/touch/TouchControls.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(TouchControlsDevice, {"Touch", TouchControlsDevice::Touch},
            {"Desktop", TouchControlsDevice::Desktop});

CORNER_REGISTER(TouchControls) { t.Field("device", &TouchControls::device); }

namespace {
bool g_visible = false;
} // namespace

void TouchControls::SetVisible(bool visible) { g_visible = visible; }
bool TouchControls::visible() { return g_visible; }

} // namespace engine
