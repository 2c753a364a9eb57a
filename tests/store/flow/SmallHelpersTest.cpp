// The small store helpers in a live headless scene: the running sum, the typewriter, the rising
// heights counter and the turning head.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "store/flow/AutoSumText.h"
#include "store/flow/TypeWriterScript.h"
#include "store/flow/rotation.h"
#include "store/flow/updatetest.h"
#include "tests/store/flow/FlowTestText.h"
#include "tests/support/EngineFixture.h"

namespace {

using corner::test::MakeText;
using engine::GameObject;
using engine::Vector3;

// Steps a headless scene by frames or seconds and compares what the components leave in texts,
// fields, log lines and transforms. References and options are set right after AddComponent and
// before the first stepped frame, because the sum and the typewriter already write to their text
// in that frame. The tests share no state of their own: the fixture supplies the scene, and the
// components are reached through their public members.
class SmallHelpersTest : public corner::test::EngineFixture {};

TEST_F(SmallHelpersTest, AutoSumTextRoundsToOneDecimalAndResetLeavesTheTextAlone) {
    auto* text = MakeText("Sum", "old");
    auto* sum = GameObject::Create("Counter")->AddComponent<store::AutoSumText>();
    sum->sumText = text;
    Frames(1);
    EXPECT_EQ(text->text, "0.0"); // shown at scene start
    sum->AddValue(2.25f);
    sum->AddValue(1);
    EXPECT_EQ(text->text, "3.3"); // 3.25 rounds half away from zero
    sum->resetValue();
    EXPECT_EQ(sum->sum, 0.0f);
    // The reset clears the number but not the display, so 3.3 stays until the next AddValue, which
    // then counts from 0 and shows 12.3.
    EXPECT_EQ(text->text, "3.3");
    sum->AddValue(12.34f);
    EXPECT_EQ(text->text, "12.3");
    // 12.34 - 7.34 may leave a small float remainder, which the one-decimal format hides.
    sum->AddValue(-7.34f);
    EXPECT_EQ(text->text, "5.0");
}

TEST_F(SmallHelpersTest, AutoSumTextWithoutATextOnlyCounts) {
    auto* sum = GameObject::Create("Counter")->AddComponent<store::AutoSumText>();
    // sumText stays null here, so both the start and AddValue must cope without a text.
    Frames(1);
    sum->AddValue(4);
    EXPECT_EQ(sum->sum, 4.0f);
}

TEST_F(SmallHelpersTest, TypeWriterAppendsOneCharacterEvery70MillisecondsAfterTheOldText) {
    auto* text = MakeText("Story", ">");
    auto* writer = GameObject::Create("Writer")->AddComponent<store::TypeWriterScript>();
    writer->txt = text;
    writer->story = "Hé";
    Frames(1); // Start: the first character at once
    EXPECT_EQ(text->text, ">H");
    writer->story = "changed later"; // the sequence took the story at start
    // 0.06 s is still short of the 0.07 s step; the next 0.02 s brings the wait to 0.08 s and lets
    // the second letter through.
    Seconds(0.06);
    EXPECT_EQ(text->text, ">H");
    Seconds(0.02);
    EXPECT_EQ(text->text, ">Hé"); // a two-byte letter arrives whole
    // Time for about 14 more steps: once the story is used up nothing is appended or restarted.
    Seconds(1.0);
    EXPECT_EQ(text->text, ">Hé");
}

TEST_F(SmallHelpersTest, UpdatetestCountsRisesAndLogsEachNewHeight) {
    engine::LogCapture log;
    auto* counter = GameObject::Create("Jumper")->AddComponent<store::updatetest>();
    Frames(1);
    EXPECT_EQ(counter->jumps, 4);
    EXPECT_EQ(counter->previousheight, 90);
    std::vector<std::string> lines;
    // rfind from position 0 can match only at the very start of a line, so this keeps the lines
    // that begin with the prefix.
    for (auto& l : log.Lines())
        if (l.text.rfind("previousheight", 0) == 0) lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"previousheight10", "previousheight50",
                                               "previousheight70", "previousheight90"}));
}

TEST_F(SmallHelpersTest, UpdatetestMovesTowardsTheTargetUntilWithinFive) {
    auto* target = GameObject::Create("Target");
    target->transform().SetPosition({20, 0, 0});
    auto* mover = GameObject::Create("Jumper");
    auto* c = mover->AddComponent<store::updatetest>();
    // With no heights to count, only the movement is left to test.
    c->Heights.clear();
    c->target = &target->transform();
    Frames(1);
    // Measured after the first frame, so the start is left out and exactly six steps count: 10
    // units a second for 6/60 s is 1 unit.
    float x0 = mover->transform().position().x;
    Frames(6);
    EXPECT_NEAR(mover->transform().position().x - x0, 10.0f * 6 / 60, 1e-4);
    // About 15 units must be covered to come within 5, which takes 1.5 s, so the mover has long
    // stopped by then.
    Seconds(5);
    float d = Vector3::Distance(mover->transform().position(), target->transform().position());
    EXPECT_LE(d, 5.0f);
    // One frame covers 10/60, about 0.17 units, so the first position within 5 lies no nearer than
    // about 4.83.
    EXPECT_GT(d, 4.8f); // it stops as soon as it is within 5, not at the target
}

TEST_F(SmallHelpersTest, RotationTurnsAWholeTurnAFrameSoTheHeadLooksTheSame) {
    auto* head = GameObject::Create("Head");
    head->transform().SetLocalEulerAngles({0, 30, 0});
    GameObject::Create("Spinner")->AddComponent<store::rotation>()->head = &head->transform();
    // Each frame adds a full 360 degrees, so the yaw must still read 30 after ten of them; the
    // tolerance allows for float error.
    Frames(10);
    Vector3 e = head->transform().localEulerAngles();
    EXPECT_NEAR(e.y, 30.0f, 1e-3);
    EXPECT_NEAR(e.x, 0.0f, 1e-3);
}

} // namespace
