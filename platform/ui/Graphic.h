#pragma once
// Base of everything a canvas draws (Image, Text). The drawer reads the public values; the
// event system hits only graphics with raycastTarget set.
#include "platform/core/Color.h"
#include "platform/object/Component.h"

namespace engine {

class RectTransform;

class Graphic : public Behaviour {
    CORNER_COMPONENT(Graphic, Behaviour)
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform& rectTransform();
    void Awake() override;
};

} // namespace engine
