#pragma once
// Marks the root of the on-screen touch controls (usually a canvas of its own). Its subtree is
// drawn and takes pointer events only while touch controls are shown, which the app decides
// (a touch screen, or --touch) with TouchControls::SetVisible. Hiding does not deactivate the
// objects, so the game's own SetActive on the same objects keeps its meaning.
//
// With `device` Desktop it marks the desktop's counterpart instead, shown only while the touch
// controls are not: the crosshair (a finger aims with the look pad), the keys on a controls card.
#include "platform/object/Component.h"
#include "platform/ui/UIGate.h"

namespace engine {

enum class TouchControlsDevice { Touch, Desktop };

class TouchControls final : public Behaviour, public UIGate {
    CORNER_COMPONENT(TouchControls, Behaviour)
public:
    TouchControlsDevice device = TouchControlsDevice::Touch;

    static void SetVisible(bool visible);
    static bool visible();

    bool HidesSubtree() const override {
        return visible() != (device == TouchControlsDevice::Touch);
    }
};

} // namespace engine
