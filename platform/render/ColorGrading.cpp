/*
 * Registers the grading controls for reflection, so saturation, contrast, brightness and tint can
 * be reached by name.
 */
#include "platform/render/ColorGrading.h"

#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(ColorGrading) {
    t.Field("saturation", &ColorGrading::saturation);
    t.Field("contrast", &ColorGrading::contrast);
    t.Field("brightness", &ColorGrading::brightness);
    t.Field("colorFilter", &ColorGrading::colorFilter);
}

} // namespace engine
