/*
 * Registers the vignette's own shape, colour and centre fields with reflection; intensity is not
 * among them.
 */
#include "platform/render/Vignette.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Vignette) {
    t.Field("smoothness", &Vignette::smoothness);
    t.Field("roundness", &Vignette::roundness);
    t.Field("color", &Vignette::color);
    t.Field("center", &Vignette::center);
}

} // namespace engine
