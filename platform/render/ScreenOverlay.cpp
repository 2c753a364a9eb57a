/*
 * Registers the overlay's textures, amount and distortion with reflection under the names given
 * here.
 */
#include "platform/render/ScreenOverlay.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(ScreenOverlay) {
    t.Field("texture", &ScreenOverlay::texture);
    t.Field("normalMap", &ScreenOverlay::normalMap);
    t.Field("amount", &ScreenOverlay::amount);
    t.Field("distortion", &ScreenOverlay::distortion);
}

} // namespace engine
