// The QA runner: script parsing, commands that cannot run, expectations and the final tally.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/QaRunner.h"
#include "tests/support/EngineFixture.h"

namespace {

using corner::QaLine;

TEST(QaScriptParse, SplitsWordsKeepsQuotedTextAndDropsComments) {
    std::vector<QaLine> lines;
    std::string error;
    ASSERT_TRUE(corner::ParseQaScript("# header\n\nexpect text Canvas/Coins \"50.00 coins\"  # shown\n"
                                      "  key press E\r\nexpect log \"say \\\"hi\\\" # not a comment\"\n",
                                      lines, error));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"expect", "text", "Canvas/Coins", "50.00 coins"}));
    EXPECT_EQ(lines[0].text, "expect text Canvas/Coins \"50.00 coins\"");
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"key", "press", "E"}));
    EXPECT_EQ(lines[2].words.back(), "say \"hi\" # not a comment");
    EXPECT_FALSE(corner::ParseQaScript("expect text A \"open\n", lines, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

class QaRunnerTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteAsset("scenes/Shop.json", R"({"objects":[{"name":"Sign","tag":"Open"},{"name":"Off","active":false}]})");
        WriteAsset("scenes/Menu.json", R"({"objects":[]})");
        WriteAsset("build.json", R"({"scenes":["Shop","Menu"]})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    int Run(const std::string& script, std::string& out) {
        testing::internal::CaptureStdout();
        int rc = corner::RunQaSource(script, "t.qa", options);
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
    corner::Options options;
};

TEST_F(QaRunnerTest, PassingScriptEndsWithTheTallyAndExitCodeZero) {
    std::string out;
    EXPECT_EQ(Run("expect scene Shop\nexpect count tag Open 1\nscene Menu\nexpect scene Menu\n", out), 0);
    EXPECT_NE(out.find("3 passed, 0 failed"), std::string::npos) << out;
}

TEST_F(QaRunnerTest, FailedExpectationsArePrintedWithTheirLineAndCounted) {
    std::string out;
    EXPECT_EQ(Run("expect active Off true\nexpect exists Sign\nexpect missing Sign\n", out), 1);
    EXPECT_NE(out.find("FAIL line 1: expect active Off true"), std::string::npos) << out;
    EXPECT_NE(out.find("FAIL line 3"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 2 failed"), std::string::npos) << out;
}

TEST_F(QaRunnerTest, UnknownCommandsAndPathsThatNameNothingFailWithTheLineNumber) {
    std::string out;
    EXPECT_EQ(Run("expect scene Shop\nfly away\n", out), 1);
    EXPECT_NE(out.find("line 2: unknown command 'fly'"), std::string::npos) << out;
    EXPECT_EQ(out.find("passed, 0 failed"), std::string::npos) << "nothing ran";
    EXPECT_EQ(Run("teleport Nobody 1 2 3\nexpect scene Shop\n", out), 1);
    EXPECT_NE(out.find("line 1"), std::string::npos);
    EXPECT_NE(out.find("'Nobody' names nothing"), std::string::npos) << out;
}

TEST_F(QaRunnerTest, ASceneOutsideTheBuildListStopsTheScript) {
    std::string out;
    EXPECT_EQ(Run("scene Nowhere\nexpect scene Shop\n", out), 1);
    EXPECT_NE(out.find("no scene 'Nowhere'"), std::string::npos) << out;
    EXPECT_NE(out.find("0 passed, 1 failed (script stopped)"), std::string::npos) << out;
}

TEST_F(QaRunnerTest, ExpectLogSeesOnlyLinesSinceThePreviousOne) {
    corner::RegisterQaCommand("say", [](corner::QaContext&, const QaLine& line, std::string&) {
        engine::Log::Info(line.words.at(1));
        return true;
    });
    std::string out;
    EXPECT_EQ(Run("say \"Apple detected\"\nexpect log \"Apple\"\nexpect log \"Apple\"\n", out), 1);
    EXPECT_NE(out.find("FAIL line 3"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos) << out;
}

} // namespace
