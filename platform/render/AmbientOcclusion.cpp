/*
 * Reflects radius under its own name; the inherited intensity isn't listed here.
 */
#include "platform/render/AmbientOcclusion.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(AmbientOcclusion) { t.Field("radius", &AmbientOcclusion::radius); }

} // namespace engine
