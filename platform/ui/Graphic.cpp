/*
 * Registers a graphic's two fields and asks RectTransform::Of for its object's rect, both on
 * demand and once in Awake.
 */
#include "platform/ui/Graphic.h"

#include "platform/object/Reflect.h"
#include "platform/ui/RectTransform.h"

namespace engine {

CORNER_REGISTER(Graphic) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
}

RectTransform& Graphic::rectTransform() { return RectTransform::Of(gameObject()); }

void Graphic::Awake() { RectTransform::Of(gameObject()); }

} // namespace engine
