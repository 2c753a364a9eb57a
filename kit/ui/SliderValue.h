#pragma once
// SliderValue: keeps its slider on hundredths (a tie goes to the even digit) and shows the value.
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace engine {
class Text;
}

namespace Corvane {

class SliderValue : public engine::Behaviour {
    CORNER_COMPONENT(SliderValue, engine::Behaviour)
public:
    engine::Ref<engine::Text> ValueText;
    float value = 0;

    void Update() override;
    // To two decimals, ties to the even hundredth.
    static float RoundHundredths(float v);
};

} // namespace Corvane
