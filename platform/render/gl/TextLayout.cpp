/*
 * Turns styled runs into glyph quads in stages: decode the text into one Item per codepoint, fetch
 * the glyphs, cut the items into Lines, then align the block and append its quads. Lines refer to
 * items by index range, so the item vector must stay unchanged once breaking starts. Nothing is
 * appended to the output until the glyphs are known to belong to one atlas generation. An unusable
 * atlas, a font size that is not positive or a restart during the second lookup returns an empty
 * size.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::gl {

namespace {

struct Item {
    std::uint32_t codepoint;
    Color color;
    int size;
    bool bold, italic;
    const FontAtlas::Glyph* glyph;
};

struct Line {
    // The range is half open: end is the first item not on the line.
    size_t begin = 0, end = 0; // items
    float width = 0;
    float height = 0, ascender = 0;
};

// Newlines and characters without even a fallback glyph take no width.
float advanceOf(const Item& it) { return it.glyph ? it.glyph->advance : 0.0f; }

} // namespace

Vector2 LayoutText(FontAtlas& atlas, const std::vector<TextRun>& runs, const TextLayoutParams& p,
                   std::vector<GlyphQuad>& out) {
    if (!atlas.valid() || p.fontSize <= 0) return {};
    std::vector<Item> items;
    auto lookUp = [&](Item& it) {
        if (it.codepoint == '\n') return;
        it.glyph = atlas.GetGlyph(it.codepoint, it.size, it.bold, it.italic);
        if (!it.glyph) it.glyph = atlas.GetGlyph('?', it.size, it.bold, it.italic);
    };
    for (const TextRun& run : runs) {
        // A run's own size still has to be scaled, while p.fontSize is already in pixels. A run of
        // 20 at scale 1.5 becomes 30.
        const int size = std::clamp(
            run.size > 0 ? static_cast<int>(std::lround(static_cast<float>(run.size) * p.sizeScale))
                         : p.fontSize,
            1, 512);
        Color c = p.color;
        if (run.color) {
            c = *run.color;
            c.a *= p.alpha;
        }
        for (size_t i = 0; i < run.text.size();) {
            std::uint32_t cp = NextCodepoint(run.text, i);
            // Dropping carriage returns makes CR LF count as a single line break.
            if (cp == '\r') continue;
            if (cp == '\t') cp = ' ';
            Item it{cp, c, size, run.bold, run.italic, nullptr};
            lookUp(it);
            items.push_back(it);
        }
    }
    // Glyph lookups may have restarted the atlas; look every glyph up again so no quad points at
    // texels of an earlier generation (a second restart means the text cannot fit at all).
    const auto gen = atlas.generation();
    for (auto& it : items)
        lookUp(it);
    if (atlas.generation() != gen) return {};

    // Break into lines.
    std::vector<Line> lines;
    Line line;
    // SIZE_MAX means the current line has no space to break at yet.
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.codepoint == '\n') {
            line.end = i;
            lines.push_back(line);
            line = {i + 1, i + 1, 0, 0, 0};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float adv = advanceOf(it);
        // Requiring i > line.begin leaves at least one item on each wrapped line, even when the
        // rect is narrower than a glyph. Spaces may hang over the edge instead of starting a new
        // line.
        if (p.wrap && p.rect.width > 0 && line.width + adv > p.rect.width && i > line.begin &&
            it.codepoint != ' ') {
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                // The space belongs to neither line. With advances of 10 and a width of 50, "abc
                // defg" overflows at e: the first line ends at the space with width 30, and the
                // next starts at d with width 10 before e is added.
                line.end = lastSpace;
                line.width = widthAtSpace;
                lines.push_back(line);
                line = {lastSpace + 1, lastSpace + 1, 0, 0, 0};
                for (size_t k = line.begin; k < i; ++k)
                    line.width += advanceOf(items[k]);
            } else {
                // No usable space, so the word is cut before the current character.
                line.end = i;
                lines.push_back(line);
                line = {i, i, 0, 0, 0};
            }
            lastSpace = SIZE_MAX;
        }
        if (it.codepoint == ' ') {
            lastSpace = i;
            // Taken before the space's own advance is added, so a break here leaves it out of the
            // line's width.
            widthAtSpace = line.width;
        }
        line.width += adv;
    }
    // The last line is stored even if empty, so a trailing newline, or text with no items, still
    // adds a line's height.
    line.end = items.size();
    lines.push_back(line);

    // Each line is as tall as its largest run (an empty line as the base size).
    float blockHeight = 0;
    for (Line& ln : lines) {
        int size = 0;
        for (size_t i = ln.begin; i < ln.end; ++i)
            size = std::max(size, items[i].size);
        if (size == 0) size = p.fontSize;
        ln.height = atlas.LineHeight(size) * p.lineSpacing;
        ln.ascender = atlas.Ascender(size);
        blockHeight += ln.height;
    }
    const float fx = AnchorX(p.align), fy = AnchorYFromTop(p.align);
    // For a rect from 0 to 100 and a block 40 high, a factor of 0.5 puts the top at 70 and the
    // bottom at 30.
    const float top = p.rect.yMax() - (p.rect.height - blockHeight) * fy;
    float widest = 0, lineTop = top;
    for (const Line& ln : lines) {
        widest = std::max(widest, ln.width);
        // Whole pixels keep small text crisp.
        float x = std::round(p.rect.x + (p.rect.width - ln.width) * fx);
        const float baseline = std::round(lineTop - ln.ascender);
        // The running top stays unrounded, so rounding each baseline does not add up over many
        // lines.
        lineTop -= ln.height;
        for (size_t i = ln.begin; i < ln.end; ++i) {
            const Item& it = items[i];
            if (!it.glyph) continue;
            const auto* g = it.glyph;
            if (g->width > 0 && g->height > 0) {
                // The quad's bottom is bearingY minus the height from the baseline: 10 and 13 put
                // it 3 pixels below.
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
