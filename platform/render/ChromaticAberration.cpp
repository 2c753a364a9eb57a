#include "platform/render/ChromaticAberration.h"

#include "platform/scene/Reflect.h"

namespace engine {

CORNER_REGISTER(ChromaticAberration) {}

} // namespace engine
