#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::gl {

namespace {

struct Item {
    std::uint32_t codepoint;
    Color color;
    const FontAtlas::Glyph* glyph;
};

struct Line {
    size_t begin = 0, end = 0; // items
    float width = 0;
};

float advanceOf(const Item& it) { return it.glyph ? it.glyph->advance : 0.0f; }

} // namespace

Vector2 LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs, const TextLayoutParams& p,
                   std::vector<GlyphQuad>& out) {
    if (!atlas.valid() || p.fontSize <= 0) return {};
    std::vector<Item> items;
    for (const TextRun& run : runs) {
        for (size_t i = 0; i < run.text.size();) {
            std::uint32_t cp = NextCodepoint(run.text, i);
            if (cp == '\r') continue;
            const FontAtlas::Glyph* g = cp == '\n' ? nullptr : atlas.GetGlyph(cp, p.fontSize);
            if (!g && cp != '\n') g = atlas.GetGlyph('?', p.fontSize);
            items.push_back({cp, run.color, g});
        }
    }
    // Glyph lookups may have restarted the atlas; look every glyph up again in that case so no
    // quad points at texels of an earlier generation.
    const auto gen = atlas.generation();
    for (auto& it : items)
        if (it.codepoint != '\n') it.glyph = atlas.GetGlyph(it.codepoint, p.fontSize);
    if (atlas.generation() != gen) return {};

    // Break into lines.
    std::vector<Line> lines;
    Line line;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.codepoint == '\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = advanceOf(it);
        if (p.wrap && p.rect.width > 0 && line.width + adv > p.rect.width && i > line.begin &&
            it.codepoint != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                line.end = lastSpace;
                line.width = widthAtSpace;
                lines.push_back(line);
                line.begin = lastSpace + 1;
                line.width = 0;
                for (size_t k = line.begin; k < i; ++k) line.width += advanceOf(items[k]);
            } else {
                line.end = i;
                lines.push_back(line);
                line = {i, i, 0};
            }
            lastSpace = SIZE_MAX;
        }
        if (it.codepoint == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += adv;
    }
    line.end = items.size();
    lines.push_back(line);

    const float lineHeight = atlas.LineHeight(p.fontSize) * p.lineSpacing;
    const float ascender = atlas.Ascender(p.fontSize);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const int row = static_cast<int>(p.align) / 3, col = static_cast<int>(p.align) % 3;
    float top = p.rect.yMax();
    if (row == 1) top = p.rect.y + (p.rect.height + blockHeight) / 2;
    else if (row == 2) top = p.rect.yMin() + blockHeight;
    float widest = 0;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& ln = lines[l];
        widest = std::max(widest, ln.width);
        float x = p.rect.x;
        if (col == 1) x = p.rect.x + (p.rect.width - ln.width) / 2;
        else if (col == 2) x = p.rect.xMax() - ln.width;
        // Whole pixels keep small text crisp.
        const float baseline = std::round(top - ascender - lineHeight * static_cast<float>(l));
        x = std::round(x);
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const Item& it = items[i];
            if (!it.glyph) continue;
            const auto* g = it.glyph;
            if (g->width > 0 && g->height > 0) {
                Rect r(x + static_cast<float>(g->bearingX),
                       baseline + static_cast<float>(g->bearingY - g->height),
                       static_cast<float>(g->width), static_cast<float>(g->height));
                out.push_back({r, g->uv, it.color});
            }
            x += g->advance;
        }
    }
    return {widest, blockHeight};
}

} // namespace engine::gl
