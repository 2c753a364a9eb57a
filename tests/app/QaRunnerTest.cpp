// The QA runner: script parsing, commands that cannot run, expectations and the final tally.
#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "app/QaRunner.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/Component.h"
#include "platform/object/Reflect.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/QaScript.h"

namespace {

using corner::QaLine;

// A component with an operation callable by name, for "call".
class Till : public engine::Behaviour {
    CORNER_COMPONENT(Till, engine::Behaviour)
public:
    float total = 0;
    void Add(float amount) {
        total += amount;
        engine::Log::Info("Till: added " + engine::ToString(amount));
    }
};
// Scripts reach the component by these names: call uses Till.Add, and expect value uses
// Till#Till.total, where the part before # is the object's path. A name not registered here, such
// as Take, stops the script.
CORNER_REGISTER(Till) {
    t.Field("total", &Till::total);
    t.Method("Add", &Till::Add);
}

TEST(QaScriptParse, SplitsWordsKeepsQuotedTextAndDropsComments) {
    std::vector<QaLine> lines;
    std::string error;
    ASSERT_TRUE(corner::ParseQaScript("# header\n\nexpect text Canvas/Coins \"50.00 coins\"  # shown\n"
                                      "  key press E\r\nexpect value Till#Till.total 2 #two\nexpect log \"say \\\"hi\\\" # not a comment\"\n",
                                      lines, error));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].words, (std::vector<std::string>{"expect", "text", "Canvas/Coins", "50.00 coins"}));
    // The text keeps its quotes but loses the trailing comment and the spaces before it.
    EXPECT_EQ(lines[0].text, "expect text Canvas/Coins \"50.00 coins\"");
    EXPECT_EQ(lines[1].words, (std::vector<std::string>{"key", "press", "E"}));
    // A # opens a comment only at the start of a word: it survives inside Till#Till.total, while
    // #two is dropped.
    EXPECT_EQ(lines[2].words, (std::vector<std::string>{"expect", "value", "Till#Till.total", "2"}));
    EXPECT_EQ(lines[3].words.back(), "say \"hi\" # not a comment");
    EXPECT_FALSE(corner::ParseQaScript("expect text A \"open\n", lines, error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
}

// Gives each test a Shop scene with something for the expectations to find: a tagged object, an
// inactive one, a Till, a slider at 0.25, a bar filled to 0.75 and a half-transparent label. Shop
// stands first in the build list, and scripts here start in it without a scene command.
class QaRunnerTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteAsset("scenes/Shop.json", R"({"objects":[{"name":"Sign","tag":"Open"},{"name":"Off","active":false},
            {"name":"Till","components":[{"type":"Till"}]},
            {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Volume","components":[{"type":"RectTransform"},{"type":"Image"},
                                              {"type":"Slider","value":0.25}]},
              {"name":"Bar","components":[{"type":"RectTransform"},
                  {"type":"Image","color":"#FF0000","imageType":"Filled","fillAmount":0.75}]},
              {"name":"Label","components":[{"type":"RectTransform"},
                  {"type":"Text","text":"Open","color":"#00FF0080"}]}]}]})");
        WriteAsset("scenes/Menu.json", R"({"objects":[]})");
        WriteAsset("build.json", R"({"scenes":["Shop","Menu"]})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    int Run(const std::string& script, std::string& out) {
        return corner::test::RunQaScript(script, options, out);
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
    // The command that stops the script counts as the one failure, and the expectation after it is
    // not run, so the tally is 0 and 1.
    EXPECT_EQ(Run("scene Nowhere\nexpect scene Shop\n", out), 1);
    EXPECT_NE(out.find("no scene 'Nowhere'"), std::string::npos) << out;
    EXPECT_NE(out.find("0 passed, 1 failed (script stopped)"), std::string::npos) << out;
}

TEST_F(QaRunnerTest, ExpectLogSeesOnlyLinesSinceThePreviousOne) {
    // Word 0 is the command itself, so at(1) is its first argument. Returning true says the
    // command ran; a handler that cannot run returns false with the reason in its string.
    corner::RegisterQaCommand("say", [](corner::QaContext&, const QaLine& line, std::string&) {
        engine::Log::Info(line.words.at(1));
        return true;
    });
    std::string out;
    EXPECT_EQ(Run("say \"Apple detected\"\nexpect log \"Apple\"\nexpect log \"Apple\"\n", out), 1);
    EXPECT_NE(out.find("FAIL line 3"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos) << out;
}

// Each new command and expectation both passes and fails: the FAIL lines are exactly the ones
// marked, so none of them can pass whatever the game does.
TEST_F(QaRunnerTest, NewExpectationsPassAndFailOnWhatTheObjectsShow) {
    // 22050 samples at 44100 per second last half a second, so the script's wait 1 takes the sound
    // past its end.
    std::unique_ptr<engine::AudioClip> clip = engine::AudioClip::Create("beep", 22050, 1, 44100);
    engine::AudioSystem::Get().UseNullBackend();
    corner::RegisterQaCommand("speaker", [&clip](corner::QaContext&, const QaLine&, std::string&) {
        auto* source = engine::GameObject::Create("Speaker")->AddComponent<engine::AudioSource>();
        source->clip = clip.get();
        source->Play();
        return true;
    });
    const std::string script = R"(call Till Till.Add 2.5
expect value Till#Till.total 2.5
expect value Till#Till.total 3
expect no-log "Till: added 2.5"
expect no-log "Till: added"
call Till Till.Add 1
expect log "Till: added 1"
expect value Canvas/Volume 0.25
expect value Canvas/Volume 0.3 0.01
expect value Canvas/Volume 0.3 0.1
expect value Canvas/Bar 0.75
expect color Canvas/Bar 1 0 0 1
expect color Canvas/Bar 1 0 0 0.5
expect color Canvas/Label 0 1 0 0.502
speaker
expect playing Speaker true
expect playing Speaker false
wait 1
expect playing Speaker false
expect playing Speaker true
destroy Sign
expect missing Sign
expect exists Sign
)";
    std::string out;
    EXPECT_EQ(Run(script, out), 1);
    const std::vector<int> failed = corner::test::FailedLines(out);
    // Five of the 23 lines are commands (two calls, speaker, wait and destroy), leaving 11 + 7 =
    // 18 counted results.
    EXPECT_EQ(failed, (std::vector<int>{3, 4, 9, 13, 17, 20, 23})) << out;
    EXPECT_NE(out.find("11 passed, 7 failed"), std::string::npos) << out;
}

// A component's switch and the listener's volume (the kit's own expectations are in
// QaKitCommandsTest): each passes on what is there and fails on anything else.
TEST_F(QaRunnerTest, EnabledAndVolumeFailOnWhatTheGameDoesNotHold) {
    engine::AudioListener::SetVolume(0.5f);
    const std::string script = R"(expect enabled Till Till true
expect enabled Till Till false
expect volume 0.5
expect volume 1
)";
    std::string out;
    EXPECT_EQ(Run(script, out), 1);
    const std::vector<int> failed = corner::test::FailedLines(out);
    EXPECT_EQ(failed, (std::vector<int>{2, 4})) << out;
    EXPECT_NE(out.find("Till is enabled"), std::string::npos) << out;
    EXPECT_NE(out.find("the volume is 0.5"), std::string::npos) << out;
    // The volume is static and would carry over into later tests, so it is set to 1 afterwards.
    engine::AudioListener::SetVolume(1);
}

TEST_F(QaRunnerTest, CommandsThatCannotRunStopTheScriptWithWhy) {
    struct Case {
        const char* line;
        const char* why;
    };
    // An expectation that cannot be judged, such as playing on an object with no audio source,
    // stops the script as a bad command does; it is not an ordinary FAIL.
    const Case cases[] = {
        {"call Till Till.Take 1", "Till has no operation 'Take' callable by name"},
        {"call Till Till.Add", "Add takes one argument, 0 given"},
        {"call Till Till.Add lots", "'lots' is not a number"},
        {"call Sign Till.Add 1", "'Sign' has no Till"},
        {"call Till Drawer.Add 1", "no component type 'Drawer'"},
        {"destroy Nobody", "'Nobody' names nothing"},
        {"expect value Sign 1", "has no slider or image"},
        {"expect value Till#Till.nothing 1", "has no field Till.nothing"},
        {"expect color Till 1 1 1 1", "shows no colour"},
        {"expect playing Sign true", "has no audio source"},
        {"expect playing Sign maybe", "usage: expect playing PATH true|false"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(Run(std::string("expect scene Shop\n") + c.line + "\n", out), 1) << c.line;
        EXPECT_NE(out.find(std::string("line 2: ") + c.line + ": "), std::string::npos) << out;
        EXPECT_NE(out.find(c.why), std::string::npos) << out;
        EXPECT_NE(out.find("1 passed, 1 failed (script stopped)"), std::string::npos) << out;
    }
    std::string out;
    EXPECT_EQ(Run("expect scene Shop\nexpect flying Sign\n", out), 1);
    EXPECT_NE(out.find("line 2: unknown expectation 'flying'"), std::string::npos) << out;
    EXPECT_NE(out.find("0 passed, 1 failed"), std::string::npos) << "nothing ran: " << out;
}

// A command from its own file registers like the built-in ones and replaces nothing else.
TEST_F(QaRunnerTest, ExpectationsRegisteredFromOutsideRunLikeBuiltIns) {
    corner::RegisterQaExpectation("named", [](corner::QaContext& ctx, const QaLine& line, std::string& error) {
        // Word 2 is the object's path. The pointer has no value until QaObject returns true; on
        // false, error carries the reason out and the handler gives up.
        engine::GameObject* go;
        if (!corner::QaObject(line, 2, go, error)) return false;
        // A mismatch is not an error: Check records the pass or fail, and its last argument is
        // what the FAIL line adds after the script text.
        return ctx.Check(line, go->name() == line.words[3], "is called " + go->name());
    });
    std::string out;
    EXPECT_EQ(Run("expect named Sign Sign\nexpect named Sign Board\n", out), 1);
    EXPECT_NE(out.find("FAIL line 2: expect named Sign Board: is called Sign"), std::string::npos) << out;
    EXPECT_NE(out.find("1 passed, 1 failed"), std::string::npos) << out;
}

} // namespace
