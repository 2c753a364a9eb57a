/*
 * Registers the blur's radius and iteration count for reflection by name.
 */
#include "platform/render/Blur.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Blur) {
    t.Field("radius", &Blur::radius);
    t.Field("iterations", &Blur::iterations);
}

} // namespace engine
