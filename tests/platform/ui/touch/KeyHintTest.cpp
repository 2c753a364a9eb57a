// The key on a button's face comes and goes with the touch controls; the rest of the label is
// the game's.
#include "platform/ui/touch/KeyHint.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class KeyHintTest : public corner::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameObject* canvas = MakeCanvas("Canvas");
        GameObject* place = MakeElement("Place", canvas, Rect(0, 0, 300, 70));
        label = MakeElement<Text>("Label", place, Rect(0, 0, 300, 70))->GetComponent<Text>();
        label->text = "Place milk  [F]";
        place->AddComponent<KeyHint>()->face = "F";
        Frames(1);
    }
    Text* label = nullptr;
};

TEST_F(KeyHintTest, TheKeyShowsOnlyWithoutTouchControlsAndTheGamesTextStays) {
    EXPECT_EQ(label->text, "Place milk  [F]");
    Frames(2);
    EXPECT_EQ(label->text, "Place milk  [F]") << "the key is written once";

    TouchControls::SetVisible(true);
    Frames(1);
    EXPECT_EQ(label->text, "Place milk");
    label->text = "Place apple";
    Frames(2);
    EXPECT_EQ(label->text, "Place apple");

    TouchControls::SetVisible(false);
    Frames(1);
    EXPECT_EQ(label->text, "Place apple  [F]");
    label->text = "Place egg"; // game code writing a label without the key
    Frames(1);
    EXPECT_EQ(label->text, "Place egg  [F]");
}

TEST_F(KeyHintTest, OnlyItsOwnKeyIsTakenOff) {
    label->text = "Page  [2]";
    TouchControls::SetVisible(true);
    Frames(1);
    EXPECT_EQ(label->text, "Page  [2]") << "another key in brackets is the game's text";
}

} // namespace
