#pragma once
// Lays styled text runs out inside a rectangle: word wrap, explicit line breaks, the nine
// anchors of mainstream UI text, per-run colour, size, bold and italic. Output is glyph quads in
// the same pixel space as the rect (y up).
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Rect.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/FrameDesc.h"
#include "platform/ui/RichText.h"

namespace engine::gl {

struct TextLayoutParams {
    int fontSize = 14;   // pixels, for runs without a size of their own
    float sizeScale = 1; // run sizes are multiplied by this (canvas units → pixels)
    Rect rect;           // glyphs are placed inside it
    TextAnchor align = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at spaces that would cross the rect's width
    float lineSpacing = 1;
    Color color = Color::white(); // runs without a colour of their own
    float alpha = 1;              // multiplies the alpha of runs with a colour of their own
};

// Appends quads to `out`; returns the size of the laid-out block (width of the widest line, height
// of all lines).
Vector2 LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs,
                   const TextLayoutParams& params, std::vector<GlyphQuad>& out);

} // namespace engine::gl
