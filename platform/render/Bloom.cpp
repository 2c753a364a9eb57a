/*
 * Exposes three Bloom members to reflection, each string matching its member's name.
 */
#include "platform/render/Bloom.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Bloom) {
    t.Field("threshold", &Bloom::threshold);
    t.Field("softKnee", &Bloom::softKnee);
    t.Field("color", &Bloom::color);
}

} // namespace engine
