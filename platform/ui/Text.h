#pragma once
// A UI text. The drawer lays out runs() (the text split by its colour, bold, italic and size
// mark-up) inside the rect with fontSize (canvas units), alignment and lineSpacing.
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextDisplay.h"

namespace engine {

class Text : public Graphic, public TextDisplay {
    CORNER_COMPONENT(Text, Graphic)
public:
    std::string text;
    std::string font; // a font name for the drawer; empty for its default font
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool richText = true;
    // A rim drawn round every glyph (alpha 0: none), so a text reads on light and dark alike.
    Color outlineColor{0, 0, 0, 0};

    // Styled runs of the text, parsed again only when the text or its base style changed.
    const std::vector<TextRun>& runs() const;

    const std::string& GetText() const override { return text; }
    void SetText(const std::string& value) override { text = value; }
    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }

private:
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable int parsedSize_ = -1;
    mutable FontStyle parsedStyle_ = FontStyle::Normal;
    mutable bool parsedRich_ = false;
};

} // namespace engine
