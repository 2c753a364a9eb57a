// Configuration text into typed values: the supported types, the errors, and colours that never fail.
#include <gtest/gtest.h>

#include "kit/core/Parser.h"

namespace {

using Corvane::Helpers::ConversionError;
using Corvane::Helpers::Parser;
using engine::Color;
using engine::KeyCode;

// Checks the conversion of configuration text to typed values. Convert picks the conversion by its
// template type and throws ConversionError when the whole text does not fit, while TryConvert
// reports failure by its result and ConvertType by an empty one. Colours are the exception: a bad
// text still yields a value.
TEST(ParserTest, ConvertsEachSupportedTypeAndRejectsWhatDoesNotParse) {
    EXPECT_FLOAT_EQ(Parser::Convert<float>("1.5"), 1.5f);
    EXPECT_DOUBLE_EQ(Parser::Convert<double>("-2.25"), -2.25);
    EXPECT_EQ(Parser::Convert<int>("-42"), -42);
    EXPECT_EQ(Parser::Convert<uint32_t>("42"), 42u);
    // This value does not fit in 32 bits, so it fails if the conversion passes through int.
    EXPECT_EQ(Parser::Convert<int64_t>("9000000000"), 9000000000LL);
    EXPECT_EQ(Parser::Convert<uint8_t>("255"), 255);
    EXPECT_EQ(Parser::Convert<int16_t>("-7"), -7);
    EXPECT_EQ(Parser::Convert<char>("x"), 'x');
    EXPECT_TRUE(Parser::Convert<bool>("True"));
    EXPECT_FALSE(Parser::Convert<bool>("false"));
    EXPECT_EQ(Parser::Convert<KeyCode>("Space"), KeyCode::Space);
    EXPECT_EQ(Parser::Convert<KeyCode>("LeftShift"), KeyCode::LeftShift);

    // In order: a fraction, no digits, trailing letters, and one more than the largest 32-bit int.
    const char* badInts[] = {"1.5", "", "12abc", "2147483648"};
    for (const char* text : badInts) EXPECT_THROW(Parser::Convert<int>(text), ConversionError) << text;
    EXPECT_THROW(Parser::Convert<uint32_t>("-1"), ConversionError);
    EXPECT_THROW(Parser::Convert<uint8_t>("256"), ConversionError);
    EXPECT_THROW(Parser::Convert<float>("1,5"), ConversionError) << "no locale: ',' is not a decimal point";
    EXPECT_THROW(Parser::Convert<bool>("yes"), ConversionError);
    EXPECT_THROW(Parser::Convert<KeyCode>("space"), ConversionError) << "key names are case-sensitive";
    EXPECT_THROW(Parser::Convert<std::string>("x"), ConversionError) << "unsupported type";
    EXPECT_FALSE(Parser::ConvertType(typeid(engine::Vector3), "1").has_value());
    int out = 7;
    EXPECT_FALSE(Parser::TryConvert<int>("oops", out));
    // A failed TryConvert must leave the output alone, so callers can preset a default.
    EXPECT_EQ(out, 7);
}

TEST(ParserTest, VectorsParseEachComponentAndColoursFallBackToTransparentBlack) {
    EXPECT_EQ(Parser::Convert("1", "2.5", "-3"), engine::Vector3(1, 2.5f, -3));
    EXPECT_EQ(Parser::ParseVector2("0.5", "4"), engine::Vector2(0.5f, 4));
    // One bad component fails the whole vector.
    EXPECT_THROW(Parser::ParseVector4("1", "2", "x", "4"), ConversionError);
    // Six digits carry no alpha, so the colour is opaque.
    EXPECT_EQ(Parser::ParseColor("#FF0000"), Color(1, 0, 0, 1));
    EXPECT_EQ(Parser::Convert<Color>("red"), Color(1, 0, 0, 1));
    // A caller cannot tell this fallback from a colour that was really given as transparent black.
    EXPECT_EQ(Parser::ParseColor("not a colour"), Color(0, 0, 0, 0));
}

} // namespace
