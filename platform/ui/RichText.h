#pragma once
// Text styles shared by UI texts and 3D texts, and the rich-text mark-up they understand:
// <b>…</b>, <i>…</i>, <size=N>…</size>, <color=NAME>…</color> and <color=#RRGGBB(AA)>…</color>.
// Tags must be closed and nested; a tag that is not (or is not one of these) stays in the text
// as written, as mainstream engines show it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Horizontal and vertical fractions of an anchor: 0 left / top, 0.5 centre, 1 right / bottom.
float AnchorX(TextAnchor a);
float AnchorYFromTop(TextAnchor a);

// A piece of text in one style, in reading order.
struct TextRun {
    std::string text;
    std::optional<Color> color; // empty: the text's own colour
    bool bold = false;
    bool italic = false;
    int size = 0; // font size of the run

    bool operator==(const TextRun&) const = default;
};

// Splits `text` into styled runs. Without `rich`, the whole text is one run in the base style.
std::vector<TextRun> ParseRichText(std::string_view text, bool rich, int baseSize,
                                   FontStyle baseStyle);
// The text with the mark-up that was understood removed.
std::string StripRichText(std::string_view text);
// The colour names rich text knows (lower case): "yellow" is #FFFF00 here.
bool RichTextColor(std::string_view value, Color& out);

} // namespace engine
