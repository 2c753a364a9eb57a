// Text laid out with the real font: alignment, wrapping, line breaks and colour runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/render/gl/TextLayout.h"

namespace corner::test {
using namespace engine;
using namespace engine::gl;

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string font = FontAtlas::FindDefaultFont("");
        if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
        std::string error;
        ASSERT_TRUE(atlas_.Open(font, error)) << error;
    }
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
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        std::vector<GlyphQuad> q;
        TextLayoutParams p;
        p.fontSize = 20;
        p.rect = r;
        p.align = static_cast<TextAlign>(a);
        LayoutText(atlas_, {{"Wide", Color::white()}}, p, q);
        ASSERT_EQ(q.size(), 4u);
        const Rect b = bounds(q);
        const int col = a % 3, row = a / 3;
        const float cx = b.center().x, cy = b.center().y;
        if (col == 0) {
            EXPECT_LT(b.xMin(), 5);
        }
        if (col == 1) {
            EXPECT_NEAR(cx, 150, 4);
        }
        if (col == 2) {
            EXPECT_GT(b.xMax(), 292);
        }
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
    const Vector2 size = LayoutText(atlas_, {{"alpha beta\ngamma", Color::white()}}, p, q);
    ASSERT_EQ(q.size(), 14u); // spaces and breaks draw nothing
    EXPECT_NEAR(size.y, 3 * atlas_.LineHeight(16), 0.5f);
    EXPECT_LE(size.x, 70);
    // "a" of alpha (first) sits on a higher line than "b" of beta (sixth), which is above "g".
    EXPECT_GT(q[0].rect.yMin(), q[5].rect.yMin() + 10);
    EXPECT_GT(q[5].rect.yMin(), q[9].rect.yMin() + 10);
    p.wrap = false;
    q.clear();
    LayoutText(atlas_, {{"alpha beta", Color::white()}}, p, q);
    EXPECT_NEAR(q[0].rect.yMin(), q[5].rect.yMin(), 6) << "no wrap: one line";
}

TEST_F(TextLayoutTest, RunsKeepTheirColoursAndBadBytesStillDraw) {
    TextLayoutParams p;
    p.rect = Rect(0, 0, 400, 50);
    std::vector<GlyphQuad> q;
    LayoutText(atlas_, {{"Ab", Color::white()}, {"C\xff", Color::red()}}, p, q);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_EQ(q[1].color, Color::white());
    EXPECT_EQ(q[2].color, Color::red());
    EXPECT_EQ(q[3].color, Color::red()); // the replacement glyph for the bad byte
    EXPECT_LT(q[1].rect.xMax(), q[2].rect.xMin() + 1) << "runs continue on the same line";
}

} // namespace corner::test
