/*
 * Checks the Json wrapper around nlohmann's ordered_json: text goes in through Parse or ParseFile,
 * and comes back out through Dump. Failures arrive as a false result and an error string, so the
 * tests look for the position, limit or file name in that string. Size and nesting limits come
 * from an optional JsonLimits argument. Strings with known lengths and depths place each check
 * right at a limit or just past it.
 */
#include "platform/io/Json.h"

#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using nlohmann::ordered_json;

// Depth counts the brackets put around inner: nested(2) gives "[[1]]".
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonTest, SyntaxErrorsNameLineAndColumn) {
    struct Case {
        std::string text;
        std::string where;
        std::string detail;
    };
    // Lines and columns count from 1, and the column is where reading had to stop. "[1, 2" has
    // five characters, so its end is column 6. After "tru" it is the newline in column 11 that
    // breaks the literal.
    const Case cases[] = {
        {"{\n  \"a\": tru\n}", "line 2, column 11", "invalid literal"},
        {"{\"a\": 1,}", "line 1, column 9", "expected string literal"},
        {"[1, 2", "line 1, column 6", "unexpected end of input"},
        {"{\n\"a\"\n\n   1}", "line 4, column 4", "expected ':'"},
        {"", "line 1, column 1", "unexpected end of input"},
        {"\"abc", "line 1, column 5", "missing closing quote"},
        {"{} extra", "line 1, column 4", "expected end of input"},
    };
    for (const auto& c : cases) {
        // A known value that a failed parse would visibly overwrite.
        ordered_json out = "kept";
        std::string error;
        EXPECT_FALSE(Json::Parse(c.text, out, error)) << c.text;
        EXPECT_EQ(out, "kept") << "a failed parse leaves the document alone";
        EXPECT_NE(error.find("syntax error at " + c.where + ":"), std::string::npos)
            << c.text << " -> " << error;
        EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    }
}

TEST(JsonTest, DepthLimitRefusesHostileNestingBeforeParsing) {
    ordered_json out;
    std::string error;
    EXPECT_TRUE(Json::Parse(nested(64), out, error)) << error;
    // The object counts as a level too: 1 + 63 reaches exactly 64, which is still allowed.
    EXPECT_TRUE(Json::Parse(R"({"a":)" + nested(63) + "}", out, error)) << error;

    EXPECT_FALSE(Json::Parse(nested(65), out, error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
    // Column 65 is the first bracket past the limit.
    EXPECT_NE(error.find("line 1, column 65"), std::string::npos) << error;

    // A million open brackets must fail quickly and cleanly, not overflow the stack.
    EXPECT_FALSE(Json::Parse(std::string(1'000'000, '['), out, error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
    // Only the refusal is checked, because "{{" is a syntax error at any depth.
    EXPECT_FALSE(Json::Parse(std::string(500'000, '{'), out, error));

    // Brackets inside strings, escaped quotes included, are text, not nesting.
    const std::string brackets(100, '[');
    // If the escaped quote ended the second string, the 100 brackets after it would count as
    // nesting and exceed the limit.
    EXPECT_TRUE(Json::Parse("[\"" + brackets + "\", \"\\\"" + brackets + "\"]", out, error))
        << error;
    EXPECT_EQ(out[1], "\"" + brackets);
    // The limits are size first, then depth: three levels against two, with the size far from its
    // limit.
    EXPECT_FALSE(Json::Parse(nested(3), out, error, JsonLimits{1 << 20, 2}));
}

TEST(JsonTest, SizeLimitAppliesToTextAndFiles) {
    test::TempFolder dir;
    // 10 characters before the x's, 100 of them and 2 after make 112: over a limit of 50, and
    // accepted when the limit equals the size.
    const std::string text = R"({"name": ")" + std::string(100, 'x') + "\"}";
    ordered_json out;
    std::string error;
    EXPECT_FALSE(Json::Parse(text, out, error, JsonLimits{50, 64}));
    EXPECT_NE(error.find("limit of 50"), std::string::npos) << error;
    EXPECT_TRUE(Json::Parse(text, out, error, JsonLimits{text.size(), 64})) << error;

    ASSERT_TRUE(FileSystem::WriteAllText(dir / "big.json", text));
    EXPECT_FALSE(Json::ParseFile(dir / "big.json", out, error, JsonLimits{50, 64}));
    EXPECT_NE(error.find("big.json"), std::string::npos) << error;
    EXPECT_NE(error.find("limit of 50"), std::string::npos) << error;

    EXPECT_FALSE(Json::ParseFile(dir / "missing.json", out, error));
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;

    ASSERT_TRUE(FileSystem::WriteAllText(dir / "bad.json", "{\n  oops\n}"));
    EXPECT_FALSE(Json::ParseFile(dir / "bad.json", out, error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    // The position counts within the file: "oops" follows two spaces on the second line.
    EXPECT_NE(error.find("line 2, column 3"), std::string::npos) << error;
}

TEST(JsonTest, KeepsInsertionOrderAndNeverThrowsOnOutput) {
    ordered_json doc;
    std::string error;
    ASSERT_TRUE(Json::Parse(R"({"zeta": 1, "alpha": [true, null], "mid": {"b": 2.5, "a": "x"}})",
                            doc, error));
    // The keys are not in alphabetical order, so a container that sorts them would fail here.
    EXPECT_EQ(Json::Dump(doc), R"({"zeta":1,"alpha":[true,null],"mid":{"b":2.5,"a":"x"}})");
    EXPECT_EQ(Json::Dump(ordered_json{{"k", 1}}, 2), "{\n  \"k\": 1\n}");

    // Bad UTF-8 in a string is replaced, not an exception out of a save.
    ordered_json bad = std::string("caf\xC3");
    // 0xC3 opens a two-byte character that never ends. It comes out as U+FFFD, the three bytes EF
    // BF BD.
    EXPECT_EQ(Json::Dump(bad), "\"caf\xEF\xBF\xBD\"");

    // Numbers the library cannot hold are an error, not a throw.
    EXPECT_FALSE(Json::Parse("1e999", doc, error));
    // 1e999 is well-formed JSON but beyond the largest double, about 1.8e308.
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace engine
