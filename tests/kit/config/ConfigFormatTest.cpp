// The configuration file's written and read forms, without the game around them.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/config/ConfigFormat.h"
#include "kit/config/ConfigWriter.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

namespace {

using namespace Corvane::Configuration;

// Covers turning a ConfigTable into text and text back into a table, mostly on strings; one test
// saves through ConfigWriter to a file in a temporary folder. example() builds the table that this
// test saves and the merge test reads into, so its entries and their order are part of both
// expectations. Read adds to the table it is given, collects accepted keys and problems in two
// lists, and returns 1 where one problem is listed.
ConfigTable example() {
    ConfigTable t;
    t.Update("Input", "Forward", "W");
    t.Update("Input", "Use", "E");
    t.Update("Game", "Volume", "0.8");
    return t;
}

TEST(ConfigFormatTest, WritesSectionsWithBlankLinesBetweenAndAlternatesTheLeadingOne) {
    engine::test::TempFolder dir;
    const std::string path = (dir / "GameConfig.cfg").string();
    const std::string body = "[Input]\nForward \"W\"\nUse \"E\"\n\n[Game]\nVolume \"0.8\"\n";
    // Whether a Written file starts with a line break depends on what the previous write left
    // there, so the three passes must use one path and run in this order.
    const std::string expected[] = {body, "\n" + body, body};
    for (const auto& want : expected) {
        ASSERT_TRUE(ConfigWriter::WriteNow(path, example(), ConfigWriter::Form::Written));
        std::string text;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(path, text));
        EXPECT_EQ(text, want);
    }
    // The last pass left no leading break, so another Written pass would start with one; Compact
    // starts at the header and also drops the blank line between sections.
    ASSERT_TRUE(ConfigWriter::WriteNow(path, example(), ConfigWriter::Form::Compact));
    std::string text;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(path, text));
    EXPECT_EQ(text, "[Input]\nForward \"W\"\nUse \"E\"\n[Game]\nVolume \"0.8\"\n");
}

TEST(ConfigFormatTest, LineBreaksInValuesBecomeSpacesInBothForms) {
    ConfigTable t;
    // The pair \r\n must become one space, not two. A break left in the value would split the
    // entry, as reading goes line by line.
    t.Update("Game", "Name", "two\nlines\r\nand\rmore");
    EXPECT_EQ(ConfigFormat::Write(t, false), "[Game]\nName \"two lines and more\"\n");
    EXPECT_EQ(ConfigFormat::WriteCompact(t), "[Game]\nName \"two lines and more\"\n");
}

TEST(ConfigFormatTest, ReadsLenientlyAndSkipsOnlyTheLinesThatAreNotEntries) {
    const std::vector<std::string> lines = {
        "Orphan \"dropped\"",  // before any header
        "[Game]",
        "Volume \"0.5\"",
        "  [Graphic]",         // blanks before the bracket: not a header, and no quote
        "Sensitivity \"2\" trailing text",
        "Empty \"\"",
        "",
        "Volume \"0.7\"",      // the later one wins; the cache lists both
        "[Input]",
        "Use \"E",             // no closing quote: the rest is the value
        "   Jump    \"  Space  \"",
    };
    ConfigTable t;
    std::vector<std::string> keys, problems;
    EXPECT_EQ(ConfigFormat::Read(lines, t, keys, problems), 1);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("line 4"), std::string::npos);
    // Sensitivity lands in Game because the indented [Graphic] line did not open a section.
    ConfigSection game = {{"Volume", "0.7"}, {"Sensitivity", "2"}};
    ConfigSection input = {{"Use", "E"}, {"Jump", "Space"}};
    ASSERT_NE(t.Find("Game"), nullptr);
    EXPECT_EQ(*t.Find("Game"), game);
    EXPECT_EQ(*t.Find("Input"), input);
    EXPECT_EQ(t.Find(""), nullptr);
    // Keys are listed in file order, with Volume twice although the section holds it once.
    EXPECT_EQ(keys, (std::vector<std::string>{"Volume", "Sensitivity", "Volume", "Use", "Jump"}));
}

TEST(ConfigFormatTest, MergesIntoTheTableFromTextAsFromLines) {
    // A table that already holds keys, a section that comes back later in the file, a key given
    // twice, Windows line ends and no break after the last line.
    const std::string text = "[Input]\r\nUse \"F\"\r\nJump \"J\"\r\n[Game]\r\nVolume \"0.2\"\r\n"
                             "[Input]\r\nUse \"G\"\r\nlost\r\nCrouch \"C\"";
    ConfigTable fromText = example(), fromLines = example();
    std::vector<std::string> keys, problems, lineKeys, lineProblems;
    EXPECT_EQ(ConfigFormat::Read(std::string_view(text), fromText, keys, problems), 1);
    std::vector<std::string> lines;
    // The last line has no break, so find gives npos, min turns that into text.size(), and the
    // next start lies one past the end, which stops the loop.
    for (size_t start = 0; start <= text.size();) {
        size_t end = std::min(text.find('\n', start), text.size());
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    EXPECT_EQ(ConfigFormat::Read(lines, fromLines, lineKeys, lineProblems), 1);

    // The comparison includes order: Use goes from E to F to G in its old place, while Jump and
    // Crouch are appended.
    const std::vector<std::pair<std::string, ConfigSection>> want = {
        {"Input", {{"Forward", "W"}, {"Use", "G"}, {"Jump", "J"}, {"Crouch", "C"}}},
        {"Game", {{"Volume", "0.2"}}},
    };
    EXPECT_EQ(fromText.sections, want);
    EXPECT_EQ(fromLines.sections, want);
    EXPECT_EQ(keys, (std::vector<std::string>{"Use", "Jump", "Volume", "Use", "Crouch"}));
    EXPECT_EQ(keys, lineKeys);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("line 8"), std::string::npos);
    EXPECT_EQ(problems, lineProblems);
}

} // namespace
