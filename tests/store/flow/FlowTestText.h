#pragma once
// A plain text component for store tests: the engine's text interface on a scene object, so
// components that show values can be tested without a canvas.
#include <string>

#include "platform/object/Component.h"
#include "platform/ui/TextDisplay.h"

namespace corner::test {

class FlowTestText : public engine::Behaviour, public engine::TextDisplay {
    CORNER_COMPONENT(FlowTestText, engine::Behaviour)
public:
    std::string text;
    engine::Color color;
    const std::string& GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    engine::Color GetColor() const override { return color; }
    void SetColor(const engine::Color& c) override { color = c; }
};

// A new object carrying a test text.
FlowTestText* MakeText(const char* name, const std::string& initial = "");

} // namespace corner::test
