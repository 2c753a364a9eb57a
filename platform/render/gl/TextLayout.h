#pragma once
// Lays coloured text runs out inside a rectangle: word wrap, explicit line breaks, the nine
// alignments of mainstream UI text. Output is glyph quads in the same pixel space as the rect.
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/FrameDesc.h"

namespace engine::gl {

struct TextRun {
    std::string text;
    Color color = Color::white();
};

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct TextLayoutParams {
    int fontSize = 14;
    Rect rect;        // y up; glyphs are placed inside it
    TextAlign align = TextAlign::UpperLeft;
    bool wrap = true; // break lines at spaces that would cross the rect's width
    float lineSpacing = 1;
};

// Appends quads to `out`; returns the size of the laid-out block (width of the widest line, height
// of all lines).
Vector2 LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs,
                   const TextLayoutParams& params, std::vector<GlyphQuad>& out);

} // namespace engine::gl
