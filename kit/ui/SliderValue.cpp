#include "kit/ui/SliderValue.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(SliderValue) {
    t.Field("ValueText", &SliderValue::ValueText);
    t.Field("value", &SliderValue::value);
}

float SliderValue::RoundHundredths(float v) {
    // On the float's exact value, so 0.125f (exactly an eighth) is a tie and goes to 0.12.
    return static_cast<float>(std::nearbyint(static_cast<double>(v) * 100.0) / 100.0);
}

void SliderValue::Update() {
    auto* slider = GetComponent<engine::Slider>();
    if (!slider) return;
    value = slider->value();
    const float rounded = RoundHundredths(value);
    if (ValueText) ValueText->text = engine::ToString(rounded);
    slider->SetValue(rounded);
}

} // namespace Corvane
