#pragma once
// A running sum shown on a text with one decimal. The change calculator writes `sum` directly.
#include "platform/object/Component.h"
#include "store/flow/TextRef.h"

namespace store {

class AutoSumText : public engine::Behaviour {
    CORNER_COMPONENT(AutoSumText, engine::Behaviour)
public:
    TextRef sumText;
    float sum = 0;

    void Start() override;
    void AddValue(float value);
    // Clears the sum but leaves the text as it is until the next AddValue.
    void resetValue();

private:
    void ShowSum();
};

} // namespace store
