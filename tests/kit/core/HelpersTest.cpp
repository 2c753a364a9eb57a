// The small kit helpers: key axis easing, the no-repeat random index, and the text tools.
#include <gtest/gtest.h>

#include <set>

#include "kit/core/InputHelper.h"
#include "kit/core/RandomHelper.h"
#include "kit/core/Tools.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "tests/support/EngineFixture.h"

namespace {

using Corvane::Helpers::Axis;
using Corvane::Helpers::InputHelper;
using Corvane::Helpers::RandomHelper;
using Corvane::Utility::Tools;

// Checks small helpers that mostly work on plain values: one easing step of a key axis, a random
// index that avoids its previous result, and text substitution and capitalisation. GetKeyAxis gets
// the current value passed in, whereas RandomHelper remembers its last index in the object, so its
// draws must come from the same instance. Only the object path test needs the engine fixture,
// because it builds real GameObjects.
TEST(InputHelperTest, EasesTowardsTheKeysEndAndSnapsNearIt) {
    struct Case {
        Axis axis;
        float from;
        bool held;
        float expected;
    };
    // The step is 2 * 0.05 = 0.1, so a held Forward goes from 0.5 to 0.6 and a released Right from
    // 0.5 to 0.4. At 0.95 or 0.05 the value snaps to its end. Left and Backward mirror this below
    // zero, and an unknown axis gives 0.
    const Case cases[] = {
        {Axis::Forward, 0.95f, true, 1.0f},   {Axis::Forward, 0.5f, true, 0.6f},
        {Axis::Right, 0.05f, false, 0.0f},    {Axis::Right, 0.5f, false, 0.4f},
        {Axis::Left, -0.05f, false, 0.0f},    {Axis::Left, -0.5f, true, -0.6f},
        {Axis::Backward, -0.95f, true, -1.0f}, {Axis::Backward, -0.5f, false, -0.4f},
        {static_cast<Axis>(9), 0.5f, true, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(InputHelper::GetKeyAxis(c.axis, c.from, c.held, 2.0f, 0.05f), c.expected)
            << static_cast<int>(c.axis) << " from " << c.from;
    // Not clamped: one step may overshoot before the next snaps.
    EXPECT_GT(InputHelper::GetKeyAxis(Axis::Forward, 0.89f, true, 10.0f, 0.05f), 1.0f);
}

TEST(RandomHelperTest, NeverRepeatsAndHandlesListsOfOneAndNone) {
    RandomHelper r;
    std::set<int> seen;
    // Starting from the helper's own stored index puts the first draw under the no-repeat check
    // too.
    int last = r._old;
    // The upper bound is exclusive, so 0 to 3 can come up; 400 draws make it practically certain
    // that all four do.
    for (int i = 0; i < 400; ++i) {
        auto v = r.Range(0, 4);
        ASSERT_TRUE(v);
        ASSERT_NE(*v, last);
        ASSERT_GE(*v, 0);
        ASSERT_LT(*v, 4);
        if (i == 0) {
            EXPECT_NE(*v, 0) << "the first call never gives 0";
        }
        seen.insert(*v);
        last = *v;
    }
    EXPECT_EQ(seen.size(), 4u);

    RandomHelper single;
    // With one choice the no-repeat rule has to give way, or the second call could return nothing.
    EXPECT_EQ(single.Range(0, 1), 0) << "a single sound still plays";
    EXPECT_EQ(single.Range(0, 1), 0);
    EXPECT_FALSE(RandomHelper().Range(0, 0)) << "an empty list gives nothing";
}

TEST(ToolsTest, GetBetweenAndReplacePartSubstituteOnlyAWellFormedName) {
    struct Case {
        const char* text;
        const char* between;
        const char* replaced; // with "E"
    };
    // GetBetween returns the first name without its braces; ReplacePart swaps each braced
    // occurrence of that name and keeps the braces. With no name found the text stays as it was.
    const Case cases[] = {
        {"Press {Run} now", "Run", "Press {E} now"},
        {"Press {Use} to use {Use}", "Use", "Press {E} to use {E}"},
        {"Use {Use}", "Use", "Use {E}"},           // the bare word is not the name
        {"} before {", "", "} before {"},           // close before open
        {"empty {} name", "", "empty {} name"},
        {"no braces", "", "no braces"},
        {"open {only", "", "open {only"},
        {"{E} then {E}", "E", "{E} then {E}"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tools::GetBetween(c.text, '{', '}'), c.between) << c.text;
        EXPECT_EQ(Tools::ReplacePart(c.text, '{', '}', "E"), c.replaced) << c.text;
    }
    // The replacement is never searched again.
    EXPECT_EQ(Tools::ReplacePart("{A} {A}", '{', '}', "A}{A"), "{A}{A} {A}{A}");
}

TEST(ToolsTest, TitleCaseCapitalisesWordsAndKeepsAbbreviations) {
    EXPECT_EQ(Tools::TitleCase("the OLD house key"), "The OLD House Key");
    // A word in mixed case is lowered after its first letter, one in full capitals is kept, and
    // the double space survives.
    EXPECT_EQ(Tools::TitleCase("rUSTY  nail"), "Rusty  Nail");
}

class ToolsSceneTest : public corner::test::EngineFixture {};

TEST_F(ToolsSceneTest, GameObjectPathJoinsTheNamesFromTheRoot) {
    auto* level = engine::GameObject::Create("Level");
    auto* props = engine::GameObject::Create("Props");
    auto* door = engine::GameObject::Create("Door");
    props->transform().SetParent(&level->transform());
    door->transform().SetParent(&props->transform());
    // The path is built from parent links, so both SetParent calls must come first.
    EXPECT_EQ(Tools::GameObjectPath(*door), "Level/Props/Door");
    EXPECT_EQ(Tools::GameObjectPath(*level), "Level");
}

} // namespace
