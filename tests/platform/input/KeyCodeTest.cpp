// Key code names are data (configuration files): they must convert both ways and iterate in
// ascending value, with the conventional values.
#include <gtest/gtest.h>

#include "platform/input/KeyCode.h"

using namespace engine;

namespace {

TEST(KeyCodeTest, ConventionalValuesAndNameRoundTrip) {
    struct Case {
        const char* name;
        int value;
    } cases[] = {{"None", 0},         {"Backspace", 8},    {"Tab", 9},          {"Return", 13},
                 {"Escape", 27},      {"Space", 32},       {"Alpha0", 48},      {"Alpha9", 57},
                 {"A", 97},           {"E", 101},          {"Z", 122},          {"Delete", 127},
                 {"Keypad0", 256},    {"Keypad9", 265},    {"UpArrow", 273},    {"DownArrow", 274},
                 {"RightArrow", 275}, {"LeftArrow", 276},  {"F1", 282},         {"F12", 293},
                 {"RightShift", 303}, {"LeftShift", 304},  {"RightControl", 305},
                 {"LeftControl", 306}, {"RightAlt", 307},  {"LeftAlt", 308},    {"Mouse0", 323},
                 {"Mouse6", 329}};
    for (auto c : cases) {
        // Goes from name to code to value and back to the name. The assertion comes before *k
        // because dereferencing an empty optional is undefined.
        auto k = KeyCodeFromName(c.name);
        ASSERT_TRUE(k.has_value()) << c.name;
        EXPECT_EQ(static_cast<int>(*k), c.value) << c.name;
        EXPECT_EQ(KeyCodeName(*k), c.name);
    }
    // Covers the whole list, not just the table above. Two codes sharing one name would fail here,
    // since the lookup can return only one of them.
    for (KeyCode k : AllKeyCodes()) EXPECT_EQ(KeyCodeFromName(KeyCodeName(k)), k) << KeyCodeName(k);
    EXPECT_FALSE(KeyCodeFromName("e").has_value()) << "names are case-sensitive";
    EXPECT_FALSE(KeyCodeFromName("Jump").has_value());
    // 200 is not a listed code; its name is empty, so callers can tell it from a real key.
    EXPECT_EQ(KeyCodeName(static_cast<KeyCode>(200)), "");
}

TEST(KeyCodeTest, IterationIsAscending) {
    const auto& all = AllKeyCodes();
    // Stops the test before front() is called on an empty list, and keeps the loop below from
    // passing with nothing to compare.
    ASSERT_GT(all.size(), 100u);
    EXPECT_EQ(all.front(), KeyCode::None);
    // Strictly less also rules out duplicates. Counting starts at 1 because each entry is compared
    // with the one before it.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(static_cast<int>(all[i - 1]), static_cast<int>(all[i]));
    // The rebinding loop takes the first key that went down: Escape comes before letters.
    auto pos = [&](KeyCode k) { return std::find(all.begin(), all.end(), k) - all.begin(); };
    // Positions follow the values: Escape is 27 and A is 97, and below, Z at 122 precedes Mouse0
    // at 323.
    EXPECT_LT(pos(KeyCode::Escape), pos(KeyCode::A));
    EXPECT_LT(pos(KeyCode::Z), pos(KeyCode::Mouse0));
}

} // namespace
