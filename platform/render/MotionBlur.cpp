/*
 * Registers the motion blur component's two settings under their field names.
 */
#include "platform/render/MotionBlur.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(MotionBlur) {
    t.Field("shutterAngle", &MotionBlur::shutterAngle);
    t.Field("sampleCount", &MotionBlur::sampleCount);
}

} // namespace engine
