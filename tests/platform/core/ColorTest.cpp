/*
 * Checks how colours are read from text, written back as hex, packed into bytes and combined.
 * Parsing returns success and fills an output colour, which must stay untouched on failure. Float
 * channels may leave the range 0 to 1 in arithmetic and are only clamped on the way to hex.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"

using namespace engine;

TEST(Color, ParseAcceptsHexAndNames) {
    struct Case {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF0000", Color::red()},
        {"#00ff00", Color::green()},
        {"#0000FFFF", Color::blue()},
        {"#FFFFFF80", Color(1, 1, 1, 128 / 255.0f)},
        {"#F80", Color(1, 0x88 / 255.0f, 0)},
        {"red", Color::red()},
        {"YELLOW", Color::yellow()},
        {"Grey", Color::gray()},
        {"gray", Color::grey()},
        {"clear", Color::clear()},
        {"Magenta", Color::magenta()},
        {"cyan", Color::cyan()},
        {"black", Color::black()},
        {"white", Color::white()},
    };
    // Names match in any case, and missing alpha means opaque. In the short form each digit is
    // doubled, so #F80 reads as FF 88 00.
    for (const Case& c : cases) {
        Color out;
        ASSERT_TRUE(Color::Parse(c.text, out)) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST(Color, ParseRejectsAndKeepsTheOldValue) {
    const char* bad[] = {"",       "#",      "#GG0000", "#12345", "#1234567", "#123456789",
                         "FF0000", "purple", " red",    "red ",   "#FF 000"};
    // The hex strings fail by digit count (0, 5, 7 or 9) or by a wrong character. Spaces around a
    // name are not trimmed.
    for (const char* text : bad) {
        Color out = Color::magenta();
        EXPECT_FALSE(Color::Parse(text, out)) << '"' << text << '"';
        EXPECT_EQ(out, Color::magenta()) << text;
    }
}

TEST(Color, HexAndBytes) {
    EXPECT_EQ(Color(1, 0.5f, 0, 1).ToHex(), "#FF8000FF"); // 127.5 rounds to even 128
    EXPECT_EQ(Color::clear().ToHex(), "#00000000");
    EXPECT_EQ(Color(2, -1, 0.2f, 1).ToHex(), "#FF0033FF"); // clamped
    // Text to colour to text must be exact, so no byte may shift by one on its way through float.
    const char* hexes[] = {"#12AB34CD", "#00000000", "#FFFFFFFF", "#7F807F80"};
    for (const char* hex : hexes) {
        Color c;
        ASSERT_TRUE(Color::Parse(hex, c));
        EXPECT_EQ(c.ToHex(), hex);
    }
    Color32 b = Color(1, 0, 0.5f, 0.25f).ToColor32();
    // 0.25 * 255 = 63.75 rounds to 64. Going back gives 64 / 255, about 0.251, so a colour doesn't
    // survive the trip through bytes unchanged.
    EXPECT_EQ(b, Color32(255, 0, 128, 64));
    EXPECT_EQ(b.ToColor(), Color(1, 0, 128 / 255.0f, 64 / 255.0f));
    EXPECT_EQ(Color32(1, 2, 3, 4).ToRGBA(), 0x01020304u);
}

TEST(Color, Arithmetic) {
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    // The blend factor is limited: 3 acts as 1 and doesn't overshoot white.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 3), Color::white());
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(Color::white() * 0.5f, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Addition works on alpha too and doesn't clamp, hence 1 + 1 = 2.
    EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
    EXPECT_EQ(Color::white().WithAlpha(0), Color(1, 1, 1, 0));
    EXPECT_NEAR(Color::white().grayscale(), 1.0f, 1e-6f);
    EXPECT_EQ(Color::gray(), Color::grey());
}
