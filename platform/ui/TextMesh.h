#pragma once
// Text placed in the 3D world (price tags, the amount due on the counter). The renderer draws
// runs() at the object's transform: characterSize world units per font unit, placed by anchor
// and lines aligned by alignment. fontSize 0 means the renderer's default size.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextDisplay.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class TextMesh final : public Component, public TextDisplay {
    CORNER_COMPONENT(TextMesh, Component)
public:
    std::string text;
    Color color = Color::white();
    float characterSize = 1.0f;
    int fontSize = 0;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.0f;
    float offsetZ = 0.0f;
    int tabSize = 4;
    bool richText = true;

    std::vector<TextRun> runs() const;

    const std::string& GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }
};

} // namespace engine
