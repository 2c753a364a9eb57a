/*
 * Pins down the text that numbers and engine values turn into, and which text is accepted back as
 * a number. Values are written either as the shortest text that reads back the same, or by a
 * format string, and Format puts such texts into numbered placeholders. A faulty format never
 * throws: it logs a warning, which LogCapture catches here, and still returns usable text. The
 * parsers report failure by their return value and leave the output as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/core/Format.h"
#include "platform/core/Log.h"

using namespace engine;

// Rounding looks at the exact binary value, not at the decimal literal: 1.005 is stored slightly
// too low and gives 1.00, while 0.125 is exact and gives 0.13. The minus is dropped only when all
// the digits left are zero, so -0.4 gives 0 but -2.5 gives -3.
TEST(Format, FixedRoundsHalfAwayFromZeroOnTheExactValue) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {2.25f + 1.0f, 1, "3.3"},      // exactly 3.25: a real tie, away from zero
        {0.8f * 100, 0, "80"},         // in float arithmetic the product rounds to 80 exactly
        {double(0.8f) * 100, 0, "80"}, // in double it is 80.0000011920929
        {double(0.8f) * 100, 6, "80.000001"},
        {2.675, 2, "2.67"}, // the double is 2.67499999...
        {1.005, 2, "1.00"}, // 1.00499999...
        {0.125, 2, "0.13"}, // exact tie
        {-0.125, 2, "-0.13"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {999.5, 0, "1000"}, // carry into a new digit
        {9.96, 1, "10.0"},
        {0.0006, 3, "0.001"},
        {-0.001, 2, "0.00"}, // rounds to zero: no minus
        {-0.0, 1, "0.0"},
        {-0.4, 0, "0"},
        {50, 2, "50.00"},
        {1234567.891, 1, "1234567.9"},
        {1e20, 2, "100000000000000000000.00"},
        {5e-324, 2, "0.00"},
        {0.1, 20, "0.10000000000000000555"},
        {3.7, -3, "4"}, // negative decimals act as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), c.expected) << c.value << " F" << c.decimals;
}

// Shortest depends on the type. 0.1f needs only "0.1" to be told from its float neighbours, but
// the same value as a double needs 17 digits. Float must therefore not be widened on the way.
// Plain digits are used from 0.0001 up to 1E+14, exponents at 0.00001 and 1E+15.
TEST(Format, ShortestText) {
    struct Case {
        std::string actual;
        const char* expected;
    } cases[] = {
        {ToString(50.0f), "50"},
        {ToString(37.5), "37.5"},
        {ToString(0.1f), "0.1"},
        {ToString(0.1), "0.1"},
        {ToString(static_cast<double>(0.1f)), "0.10000000149011612"},
        {ToString(-2.5f), "-2.5"},
        {ToString(123456.7f), "123456.7"},
        {ToString(1e10f), "10000000000"},
        {ToString(1e14), "100000000000000"},
        {ToString(1e15), "1E+15"},
        {ToString(1.5e20), "1.5E+20"},
        {ToString(0.0001), "0.0001"},
        {ToString(0.00001), "1E-05"},
        {ToString(-3e-7f), "-3E-07"},
        {ToString(-0.0), "0"},
        {ToString(0.0f), "0"},
        {ToString(std::numeric_limits<double>::infinity()), "Infinity"},
        {ToString(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {ToString(std::nan("")), "NaN"},
        {ToString(true), "True"},
        {ToString(false), "False"},
        {ToString(-5), "-5"},
        {ToString(std::int64_t{-9223372036854775807LL - 1}), "-9223372036854775808"},
        {ToString(4000000000u), "4000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, ShortestTextReadsBackExactly) {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 bits(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t raw = bits();
        double d;
        // Random bits, not random numbers, so that very large, very small and negative values all
        // turn up. Copying the bytes is the well-defined way to read the bits as a double.
        std::memcpy(&d, &raw, sizeof d);
        // Infinity and NaN are left out. NaN would fail the comparison below even if it were read
        // back correctly, as it never equals itself.
        if (!std::isfinite(d)) continue;
        double back = 0;
        ASSERT_TRUE(TryParseDouble(ToString(d), back)) << ToString(d);
        ASSERT_EQ(back, d) << ToString(d);

        // The upper half holds the double's sign and exponent, so the float gets varied exponents
        // as well. It can be infinite or NaN although the double was finite, which is why it is
        // checked again.
        auto raw32 = static_cast<std::uint32_t>(raw >> 32);
        float f;
        std::memcpy(&f, &raw32, sizeof f);
        if (!std::isfinite(f)) continue;
        float fback = 0;
        ASSERT_TRUE(TryParseFloat(ToString(f), fback)) << ToString(f);
        ASSERT_EQ(fback, f) << ToString(f);
    }
}

// A letter with optional digits picks a standard format; other texts are patterns of 0 and #. In
// patterns 0 forces a digit and # drops it if it isn't needed. Sections split by semicolons serve
// positive, negative and zero values. The choice comes after rounding, so 0.004 with two decimals
// takes the zero section. A negative section supplies its own sign: -1.5 becomes (1.50).
TEST(Format, FormatStrings) {
    struct Case {
        std::string actual;
        const char* expected;
    } cases[] = {
        // fixed
        {ToString(2.5, "F0"), "3"},
        {ToString(2.25f + 1.0f, "F1"), "3.3"},
        {ToString(50.0f, "F2"), "50.00"},
        {ToString(1.0, "F"), "1.00"},
        {ToString(-0.001, "F2"), "0.00"},
        {ToString(7, "F1"), "7.0"},
        // thousands
        {ToString(1234567.891, "N2"), "1,234,567.89"},
        {ToString(-1234.5, "N0"), "-1,235"},
        {ToString(999.0, "N2"), "999.00"},
        {ToString(1000000, "N0"), "1,000,000"},
        // integers
        {ToString(7, "D3"), "007"},
        {ToString(-42, "D"), "-42"},
        {ToString(-42, "D5"), "-00042"},
        {ToString(12345, "D3"), "12345"},
        {ToString(3.0, "D3"), "003"},
        {ToString(255, "X"), "FF"},
        {ToString(255, "x4"), "00ff"},
        {ToString(-1, "X"), "FFFFFFFF"},
        // percent: exact scaling, so 0.125 is a real tie
        {ToString(0.375, "P0"), "38%"},
        {ToString(0.125, "P1"), "12.5%"},
        {ToString(0.00125, "P1"), "0.1%"},
        {ToString(12.5, "P0"), "1,250%"},
        // scientific and general
        {ToString(1234.5, "E2"), "1.23E+003"},
        {ToString(-1234.5, "e3"), "-1.235e+003"},   // exact tie
        {ToString(0.00012345, "E3"), "1.234E-004"}, // 1.2344999...e-4
        {ToString(1234.5, "G3"), "1.23E+03"},
        {ToString(1234.5, "G6"), "1234.5"},
        {ToString(0.1f, "R"), "0.1"},
        {ToString(0.1f, ""), "0.1"},
        // custom
        {ToString(2.5, "0"), "3"},
        {ToString(3.14159, "0.00"), "3.14"},
        {ToString(1.005, "0.00"), "1.00"},
        {ToString(1.5, "0.0#"), "1.5"},
        {ToString(1.25, "0.0#"), "1.25"},
        {ToString(2.0, "0.0#"), "2.0"},
        {ToString(1.255, "0.0#"), "1.25"}, // 1.25499999...
        {ToString(3.14, "00.0"), "03.1"},
        {ToString(0.5, "#.##"), ".5"},
        {ToString(0.0, "#"), ""},
        {ToString(0.0, "0"), "0"},
        {ToString(12.5, ".00"), "12.50"},
        {ToString(1234.5, "#,##0.00"), "1,234.50"},
        {ToString(1234567, "#,##0,"), "1,235"}, // trailing comma divides by 1000
        {ToString(0.256, "0.0%"), "25.6%"},
        {ToString(5, "0 'kg'"), "5 kg"},
        {ToString(5, "\\#0"), "#5"},
        {ToString(-1.5, "0.00;(0.00)"), "(1.50)"},
        {ToString(1.5, "0.00;(0.00)"), "1.50"},
        {ToString(0.0, "0;-0;zero"), "zero"},
        {ToString(0.004, "0.00;-0.00;zero"), "zero"},
        {ToString(-0.001, "0.00"), "0.00"},
        {ToString(-7.0, "0.0"), "-7.0"},
        {ToString(std::numeric_limits<double>::infinity(), "F2"), "Infinity"},
    };
    // D counts digits without the sign, so -42 with D5 gives -00042. X shows the bits of the
    // value's own type, so an int of -1 gives eight F's. Percent and trailing-comma scaling come
    // before rounding: 1234567 / 1000 = 1234.567 gives 1,235.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, UnusableFormatLogsAndFallsBack) {
    LogCapture log;
    // An unknown letter falls back to the shortest text, so the value is still shown.
    EXPECT_EQ(ToString(1.5, "Q"), "1.5");
    EXPECT_TRUE(log.Contains(LogType::Warning, "\"Q\""));
    // Emptied so that the next check can't be met by the warning from the first call.
    log.Clear();
    // D is for whole numbers. A double of 3.0 is accepted in the table above, but 2.5 is not, and
    // it is shown in full rather than rounded.
    EXPECT_EQ(ToString(2.5, "D2"), "2.5");
    EXPECT_TRUE(log.Contains(LogType::Warning, "integer"));
}

TEST(Format, EngineValueTypes) {
    // Without a format each type has its own number of decimals: two for vectors, five for
    // quaternions, three for colours. A given format applies to every component.
    EXPECT_EQ(ToString(Vector3(1, 2.5f, -3)), "(1.00, 2.50, -3.00)");
    EXPECT_EQ(ToString(Vector3(0.125f, 0, 0), "F1"), "(0.1, 0.0, 0.0)"); // float 0.125 is a tie
    EXPECT_EQ(ToString(Vector2(0.5f, -0.001f)), "(0.50, 0.00)");
    EXPECT_EQ(ToString(Quaternion::identity()), "(0.00000, 0.00000, 0.00000, 1.00000)");
    EXPECT_EQ(ToString(Color(1, 0.5f, 0, 1)), "RGBA(1.000, 0.500, 0.000, 1.000)");
}

namespace {
namespace shop {
// Stands for a type the engine doesn't know, in a namespace of its own. Format has to find its
// ToString through the argument's namespace, so that function must stay beside the type.
struct Price {
    int cents;
};
// Dividing by 100.0 keeps the fraction: 1250 cents give 12.50.
std::string ToString(const Price& p) { return engine::FormatFixed(p.cents / 100.0, 2) + " $"; }
} // namespace shop
} // namespace

TEST(Format, Composite) {
    struct Case {
        std::string actual;
        const char* expected;
    } cases[] = {
        {Format("{0} and {1}", 1, "two"), "1 and two"},
        {Format("{1:F2}/{0}", 0, 3.14159), "3.14/0"},
        {Format("[{0,5}]", 42), "[   42]"},
        {Format("[{0,-5}]", 42), "[42   ]"},
        {Format("[{0,6:F1}]", 2.25f + 1.0f), "[   3.3]"},
        {Format("[{0,2}]", "longer"), "[longer]"},
        {Format("{{0}} {{{0}}}", 7), "{0} {7}"},
        {Format("{0:D3}", 7), "007"},
        {Format("{0:N2}", 1234.5), "1,234.50"},
        {Format("{0:P0}", 0.375), "38%"},
        {Format("Cube Open Status: {0}", true), "Cube Open Status: True"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 0.8f * 100), "80"},
        {Format("{0}", double(0.8f) * 100), "80.0000011920929"},
        {Format("{0}{0}{0}", 'x'), "xxx"},
        {Format("{ 0 }", std::string("spaced")), "spaced"},
        {Format("{0}", std::string_view("view")), "view"},
        {Format("{0:X}", std::uint8_t{200}), "C8"},
        {Format("{0:X}", std::int16_t{-1}), "FFFF"},
        {Format("at {0} rot {1}", Vector3(1, 2, 3), Quaternion::identity()),
         "at (1.00, 2.00, 3.00) rot (0.00000, 0.00000, 0.00000, 1.00000)"},
        {Format("{0:F0}", Vector2(1.5f, 2.5f)), "(2, 3)"},
        {Format("{0}", shop::Price{1250}), "12.50 $"},
        {Format("no placeholders"), "no placeholders"},
    };
    // A placeholder is {index,width:format}. The value is formatted first and padded afterwards; a
    // negative width pads on the right, and text that is too long is never cut. Doubled braces
    // stand for one, so {{{0}}} with 7 gives {7}. Small integer types count as numbers, so a
    // uint8_t of 200 gives C8 in hex, while a char stays a character.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(Format, CompositeFaultsAreLoggedNotFatal) {
    LogCapture log;
    // A placeholder without an argument stays in the text as written, and the others are still
    // filled in.
    EXPECT_EQ(Format("a {0} b {2}", 1), "a 1 b {2}");
    EXPECT_TRUE(log.Contains(LogType::Warning, "{2}"));
    log.Clear();
    EXPECT_EQ(Format("x {0", 1), "x {0");
    EXPECT_TRUE(log.Contains(LogType::Warning, "malformed"));
    log.Clear();
    // A lone closing brace is a fault. What came before it is kept as formatted and the rest is
    // copied unchanged, so the second {0} isn't replaced. It must cause one warning, not one for
    // each leftover placeholder.
    EXPECT_EQ(Format("{0} } {0}", 1), "1 } {0}");
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_EQ(Format("{x}", 1), "{x}");
    EXPECT_EQ(Format("{-1}", 1), "{-1}");
}

TEST(Format, ParseAcceptsWholeNumbersOnly) {
    // Spaces around the number are allowed, but the rest must be read to the end, so "12f" and "1
    // 2" fail. Commas are refused, both as decimal sign and between thousands. Too large for the
    // type is a failure, too small becomes zero.
    struct FloatCase {
        const char* text;
        bool ok;
        double value;
    } floats[] = {
        {"1.5", true, 1.5},  {" 2 ", true, 2},       {"-0.25", true, -0.25}, {"+3", true, 3},
        {"1e3", true, 1000}, {"2.5E-1", true, 0.25}, {".5", true, 0.5},      {"5.", true, 5},
        {"\t7\n", true, 7},  {"1e-50", true, 0}, // below the float range: zero
        {"", false, 0},      {"  ", false, 0},       {"1,5", false, 0},      {"1,000", false, 0},
        {"1.2.3", false, 0}, {"abc", false, 0},      {"1e", false, 0},       {"--1", false, 0},
        {"+-1", false, 0},   {"0x10", false, 0},     {"1 2", false, 0},      {"inf", false, 0},
        {"1e40", false, 0},  {".", false, 0},        {"-", false, 0},        {"12f", false, 0},
    };
    for (const FloatCase& c : floats) {
        // The starting value appears in no row, so it shows that a failed parse leaves the output
        // alone.
        float f = 99.0f;
        EXPECT_EQ(TryParseFloat(c.text, f), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(f, c.ok ? static_cast<float>(c.value) : 99.0f) << '"' << c.text << '"';
    }
    float special = 0;
    // Infinity is accepted only as the full word, in any case; the short form "inf" is refused in
    // the table above.
    EXPECT_TRUE(TryParseFloat("Infinity", special));
    EXPECT_EQ(special, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(TryParseFloat("-infinity", special));
    EXPECT_EQ(special, -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(TryParseFloat("NaN", special));
    EXPECT_TRUE(std::isnan(special));

    double d = 0;
    // The same text fails for float. The limits depend on the target type, and double only gives
    // up at 1e400.
    EXPECT_TRUE(TryParseDouble("1e40", d));
    EXPECT_EQ(d, 1e40);
    EXPECT_TRUE(TryParseDouble("0.1", d));
    EXPECT_EQ(d, 0.1);
    EXPECT_FALSE(TryParseDouble("1e400", d));
    EXPECT_TRUE(TryParseDouble("1e-400", d));
    EXPECT_EQ(d, 0.0);

    // Both ends of the int range are accepted, and one past the top fails instead of wrapping
    // round. Leading zeros don't mean octal: 007 is 7.
    struct IntCase {
        const char* text;
        bool ok;
        int value;
    } ints[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+8", true, 8},
        {"007", true, 7},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"1e3", false, 0},
        {"0x1", false, 0},
        {"- 1", false, 0},
        {"12a", false, 0},
        {"+-1", false, 0},
        {"1 000", false, 0},
    };
    for (const IntCase& c : ints) {
        int v = 99;
        EXPECT_EQ(TryParseInt(c.text, v), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(v, c.ok ? c.value : 99) << '"' << c.text << '"';
    }
    std::int64_t big = 0;
    EXPECT_TRUE(TryParseInt64("9223372036854775807", big));
    EXPECT_EQ(big, 9223372036854775807LL);
    // One more than the largest 64-bit value must fail too.
    EXPECT_FALSE(TryParseInt64("9223372036854775808", big));

    // Only the words true and false count, in any case and with spaces around them. Numbers and
    // other words are refused.
    struct BoolCase {
        const char* text;
        bool ok, value;
    } bools[] = {
        {"true", true, true},  {"FALSE", true, false}, {" True ", true, true},  {"1", false, false},
        {"yes", false, false}, {"", false, false},     {"truex", false, false},
    };
    for (const BoolCase& c : bools) {
        // Starts as true, so a failed parse that wrote false would be noticed. The value column
        // means nothing in failing rows, hence the two branches below.
        bool b = true;
        EXPECT_EQ(TryParseBool(c.text, b), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(b, c.value) << c.text;
        else
            EXPECT_TRUE(b) << c.text;
    }
}
