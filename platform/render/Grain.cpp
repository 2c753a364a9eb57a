/*
 * Registers the grain's size and colour switch for reflection.
 */
#include "platform/render/Grain.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Grain) {
    t.Field("size", &Grain::size);
    t.Field("colored", &Grain::colored);
}

} // namespace engine
