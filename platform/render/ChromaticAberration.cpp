/*
 * Registers the effect's type for reflection without adding fields of its own.
 */
#include "platform/render/ChromaticAberration.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(ChromaticAberration) {}

} // namespace engine
