// Text laid out with the real font: alignment, wrapping, line breaks and colour runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/gl/TextLayout.h"

namespace corner::test {
using namespace engine;
using namespace engine::gl;

namespace {

// Without a colour the run leaves the choice to TextLayoutParams::color.
TextRun MakeRun(std::string text, std::optional<Color> color = std::nullopt) {
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    return r;
}
} // namespace

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string font = FontAtlas::FindDefaultFont("");
        // A machine without the font skips these tests, while a font that is found but cannot be
        // opened fails them.
        if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(atlas_.Open(font, error)) << error;
    }
    // Smallest rect around all the quads. The limits start inside out so that the first quad
    // replaces them; an empty list would return that inverted rect, so the caller checks the quad
    // count first.
    static Rect bounds(const std::vector<GlyphQuad>& q) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& g : q) {
            x0 = std::min(x0, g.rect.xMin());
            y0 = std::min(y0, g.rect.yMin());
            x1 = std::max(x1, g.rect.xMax());
            y1 = std::max(y1, g.rect.yMax());
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
    FontAtlas atlas_{512};
};

TEST_F(TextLayoutTest, NineAlignmentsPlaceTheBlockInsideTheRect) {
    const Rect r(0, 0, 300, 100);
    // The anchors count row by row from the top left: 5 gives row 1 and column 2, the middle
    // right.
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        std::vector<GlyphQuad> q;
        TextLayoutParams p;
        p.fontSize = 20;
        p.rect = r;
        p.align = static_cast<TextAnchor>(a);
        LayoutText(atlas_, {MakeRun("Wide", Color::white())}, p, q);
        ASSERT_EQ(q.size(), 4u);
        const Rect b = bounds(q);
        const int col = a % 3, row = a / 3;
        const float cx = b.center().x, cy = b.center().y;
        // The limits leave a few pixels of slack because the bounds follow the drawn glyphs, which
        // need not touch the edge of the text block.
        if (col == 0) {
            EXPECT_LT(b.xMin(), 5);
        }
        if (col == 1) {
            EXPECT_NEAR(cx, 150, 4);
        }
        if (col == 2) {
            EXPECT_GT(b.xMax(), 292);
        }
        // Y grows upwards, so the top row is the one whose yMax comes near 100.
        if (row == 0) {
            EXPECT_GT(b.yMax(), 88);
        }
        if (row == 1) {
            EXPECT_NEAR(cy, 50, 6);
        }
        if (row == 2) {
            EXPECT_LT(b.yMin(), 12);
        }
        EXPECT_GE(b.xMin(), r.xMin());
        EXPECT_LE(b.xMax(), r.xMax());
    }
}

TEST_F(TextLayoutTest, LongLinesWrapAtSpacesAndLineBreaksStartNewLines) {
    TextLayoutParams p;
    p.fontSize = 16;
    p.rect = Rect(0, 0, 70, 200);
    std::vector<GlyphQuad> q;
    const Vector2 size = LayoutText(atlas_, {MakeRun("alpha beta\ngamma", Color::white())}, p, q);
    // 5 + 4 + 5 letters, which puts "beta" at indices 5 to 8 and "gamma" at 9 to 13.
    ASSERT_EQ(q.size(), 14u); // spaces and breaks draw nothing
    // One wrap at the space and one explicit break make three lines.
    EXPECT_NEAR(size.y, 3 * atlas_.LineHeight(16), 0.5f);
    EXPECT_LE(size.x, 70);
    // "a" of alpha (first) sits on a higher line than "b" of beta (sixth), which is above "g".
    EXPECT_GT(q[0].rect.yMin(), q[5].rect.yMin() + 10);
    EXPECT_GT(q[5].rect.yMin(), q[9].rect.yMin() + 10);
    // The rect stays 70 wide, the width that forced "beta" onto its own line above, so only the
    // flag can keep the words together.
    p.wrap = false;
    q.clear();
    LayoutText(atlas_, {MakeRun("alpha beta", Color::white())}, p, q);
    // The tolerance allows for the different bottoms of "a" and "b" on one baseline, yet stays
    // below the step of more than 10 that separate lines showed above.
    EXPECT_NEAR(q[0].rect.yMin(), q[5].rect.yMin(), 6) << "no wrap: one line";
}

TEST_F(TextLayoutTest, RunsKeepTheirColoursAndBadBytesStillDraw) {
    TextLayoutParams p;
    p.rect = Rect(0, 0, 400, 50);
    std::vector<GlyphQuad> q;
    // The fallback for the first run, which has no colour of its own.
    p.color = Color::white();
    // The byte 0xff never occurs in valid UTF-8, so the decoder has to deal with it as an error.
    LayoutText(atlas_, {MakeRun("Ab"), MakeRun("C\xff", Color::red())}, p, q);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].color, Color::white());
    EXPECT_EQ(q[2].color, Color::red());
    EXPECT_EQ(q[3].color, Color::red()); // the replacement glyph for the bad byte
    EXPECT_LT(q[1].rect.xMax(), q[2].rect.xMin() + 1) << "runs continue on the same line";
}

TEST_F(TextLayoutTest, RunSizesAndStylesShapeTheirGlyphs) {
    TextLayoutParams p;
    p.rect = Rect(0, 0, 400, 100);
    p.fontSize = 14;
    // Multiplies the run sizes: 10, 20 and 10 units become 20, 40 and 20 pixels. Each run sets its
    // own size, so the fontSize of 14 should not show in the result.
    p.sizeScale = 2; // a canvas drawn at twice its units
    std::vector<GlyphQuad> q;
    TextRun small = MakeRun("H"), big = MakeRun("H"), bold = MakeRun("H");
    small.size = 10;
    big.size = 20;
    bold.size = 10;
    bold.bold = true;
    LayoutText(atlas_, {small, big, bold}, p, q);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_NEAR(q[1].rect.height, 2 * q[0].rect.height, 2);
    EXPECT_NEAR(q[0].rect.height, 14.6f, 2) << "10 canvas units at scale 2 are 20 pixels";
    // Bold puts more ink on the same letter.
    auto ink = [&](const GlyphQuad& g) {
        // Adds up the coverage of the glyph's pixels in the atlas, so heavier strokes give a
        // larger sum.
        long sum = 0;
        const int n = atlas_.size();
        // The uv rect's yMin marks the row just past the glyph's last one, so the loop runs up to
        // it: a glyph 15 high with y1 = 40 is read from rows 25 to 39.
        const int x0 = static_cast<int>(g.uv.xMin() * n), y1 = static_cast<int>(g.uv.yMin() * n);
        for (int y = y1 - static_cast<int>(g.rect.height); y < y1; ++y)
            for (int x = x0; x < x0 + static_cast<int>(g.rect.width); ++x)
                sum += atlas_.pixels()[static_cast<size_t>(y * n + x)];
        return sum;
    };
    // At least a tenth more ink. Multiplying before dividing keeps the integer threshold from
    // losing its fraction early: 1005 gives 1105.
    EXPECT_GT(ink(q[2]), ink(q[0]) * 11 / 10);
    // An "H" stands on the baseline, so its lower edge shows where the baseline lies whatever the
    // size.
    EXPECT_NEAR(q[0].rect.yMin(), q[1].rect.yMin(), 1) << "one baseline for the line";
}

} // namespace corner::test
