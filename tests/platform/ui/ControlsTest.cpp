// Sliders, toggles, dropdowns and input fields, driven by the pointer where that is their input.
#include <vector>

#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class ControlsTest : public corner::test::UiFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, since the canvas is made with its helpers.
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    GameObject* canvas = nullptr;
};

TEST_F(ControlsTest, SliderClampsRoundsAndReportsChanges) {
    GameObject* go = MakeElement("Volume", canvas, Rect(100, 100, 200, 20));
    auto* slider = go->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](const Variant& v) { seen.push_back(v.AsFloat()); });
    slider->SetMaxValue(10);
    struct Case {
        bool whole;
        float set, expected;
    } cases[] = {{false, 3.6f, 3.6f}, {false, 12, 10}, {false, -1, 0},
                 {true, 3.6f, 4},     {true, 2.4f, 2}, {true, 99, 10}};
    for (auto c : cases) {
        // The switch to whole numbers happens while the value is 0, which is whole already, so it
        // adds no report of its own to the list checked below.
        slider->SetWholeNumbers(c.whole);
        // The cases share one slider and run in order. Each expected value differs from the one
        // before, so each call reports exactly one change.
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
    // Each change reported once with the new value; setting the same value again is silent.
    EXPECT_EQ(seen, (std::vector<float>{3.6f, 10, 0, 4, 2, 10}));
    slider->SetValue(10);
    slider->SetValueWithoutNotify(5);
    // Still the six reports from the loop: repeating 10 and setting 5 without notifying added
    // none.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_FLOAT_EQ(slider->value(), 5);
    // Narrowing the range moves the value and says so.
    slider->SetMaxValue(3);
    // The value was 5 and the new maximum is 3, so the value is clamped and the listener is told.
    EXPECT_FLOAT_EQ(slider->value(), 3);
    EXPECT_EQ(seen.back(), 3);
}

TEST_F(ControlsTest, SliderFollowsThePointerAndStretchesItsFill) {
    GameObject* go = MakeElement("Price", canvas, Rect(100, 100, 200, 20));
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 30;
    GameObject* area = MakeElement<void>("Fill Area", go, Rect(0, 0, 200, 20));
    GameObject* fill = MakeElement("Fill", area, Rect(0, 0, 0, 0));
    slider->fillRect = fill->GetComponent<RectTransform>();
    // With no size of its own, the fill is just as large as the area its anchors span.
    fill->GetComponent<RectTransform>()->sizeDelta = Vector2(0, 0);

    // The slider covers x 100 to 300 and its range is 10 to 30. The pointer at 150 is 0.25 along,
    // which gives 10 + 0.25 * 20 = 15.
    Press({150, 110}); // a quarter along
    EXPECT_FLOAT_EQ(slider->value(), 15);
    PointerTo({250, 110});
    EXPECT_FLOAT_EQ(slider->value(), 25);
    // While the button is held, the slider keeps following the pointer even outside its own
    // rectangle, and the value stops at the maximum.
    PointerTo({900, 110}); // past the end
    EXPECT_FLOAT_EQ(slider->value(), 30);
    Release({900, 110});
    PointerTo({150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 30) << "moving without a press changes nothing";

    slider->SetValue(20);
    // 20 is halfway through the range 10 to 30, so the fill covers half of the 200 wide area.
    EXPECT_EQ(fill->GetComponent<RectTransform>()->screenRect(), Rect(100, 100, 100, 20));

    slider->interactable = false;
    Press({150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 20);
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndAGroupKeepsOneOn) {
    auto* group =
        MakeElement<void>("Quality", canvas, Rect(0, 0, 10, 10))->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<GameObject*> checks;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles stand at x 0, 100 and 200, each 50 wide, so the clicks below at x 120 and
        // 220 hit T1 and T2.
        GameObject* go = MakeElement("T" + std::to_string(i), canvas, Rect(100.f * i, 0, 50, 50));
        auto* t = go->AddComponent<Toggle>();
        GameObject* check = MakeElement("Check", go, Rect(0, 0, 10, 10));
        check->GetComponent<Image>()->raycastTarget = false;
        t->graphic = check->GetComponent<Image>();
        // The starting states are set silently and before the listener is added, so the list of
        // changes holds only what the clicks cause.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        // The index is captured by value because it changes with the loop; the list is captured by
        // reference because all the listeners share it.
        t->onValueChanged.AddListener([&changes, i](const Variant& v) {
            changes.push_back("T" + std::to_string(i) + (v.AsBool() ? " on" : " off"));
        });
        toggles.push_back(t);
    }
    Click({120, 20});
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // One click gives two reports, and the toggle that gives way reports before the one that was
    // clicked.
    EXPECT_EQ(changes, (std::vector<std::string>{"T0 off", "T1 on"}));
    // The check mark is shown and hidden by enabling its graphic component.
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[1]->graphic->enabled());

    Click({120, 20}); // the last one on stays on
    EXPECT_TRUE(toggles[1]->isOn());
    group->allowSwitchOff = true;
    Click({120, 20});
    EXPECT_FALSE(toggles[1]->isOn());
    EXPECT_FALSE(group->AnyTogglesOn());

    // Without a group a toggle simply flips.
    toggles[2]->SetGroup(nullptr);
    // T2 has been off so far, so the first click turns it on and the second off again.
    Click({220, 20});
    Click({220, 20});
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_EQ(changes.back(), "T2 off");
}

TEST_F(ControlsTest, AGroupThatMustKeepOneOnTurnsTheFirstOnWhenTheSceneStarts) {
    auto* group =
        MakeElement<void>("Group", canvas, Rect(0, 0, 10, 10))->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto* t = MakeElement("T" + std::to_string(i), canvas, Rect(0, 0, 10, 10))
                      ->AddComponent<Toggle>();
        t->SetIsOnWithoutNotify(false);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    // Joining the group with every toggle off changes nothing by itself here; the group's rule is
    // checked after the first frame, and it picks the toggle that joined first.
    Frames(1);
    EXPECT_TRUE(toggles[0]->isOn());
    EXPECT_FALSE(toggles[1]->isOn());
}

TEST_F(ControlsTest, DropdownOpensAListAndAChoiceSetsTheValue) {
    GameObject* go = MakeElement("Quality", canvas, Rect(100, 400, 200, 30));
    auto* dropdown = go->AddComponent<Dropdown>();
    auto* caption = MakeElement<Text>("Label", go, Rect(0, 0, 200, 30))->GetComponent<Text>();
    caption->raycastTarget = false;
    dropdown->captionText = caption;
    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    // Adding options refreshes the caption at once, and the value is still 0, the first option.
    EXPECT_EQ(caption->text, "Low");
    std::vector<int> seen;
    dropdown->onValueChanged.AddListener([&](const Variant& v) { seen.push_back(v.AsInt()); });

    Click({150, 410});
    ASSERT_TRUE(dropdown->expanded());
    // The list is a root object of its own, and its items are named by their index, counted from
    // 0, and their text.
    GameObject* high = GameObject::Find("Dropdown List/List/Item 2: High");
    ASSERT_NE(high, nullptr);
    // Items are stacked below the dropdown, 30 units each.
    EXPECT_EQ(high->GetComponent<RectTransform>()->screenRect(), Rect(100, 310, 200, 30));
    Vector2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(*high, centre));
    Click(centre);
    EXPECT_FALSE(dropdown->expanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text, "High");
    EXPECT_EQ(seen, std::vector<int>{2});

    // A click outside the open list closes it and changes nothing.
    Click({150, 410});
    ASSERT_TRUE(dropdown->expanded());
    Click({1000, 100});
    EXPECT_FALSE(dropdown->expanded());
    // The dropdown counts as closed at once, but its list object is only expected to be gone a
    // frame later.
    Frames(1);
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
    EXPECT_EQ(dropdown->value(), 2);

    dropdown->SetValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "clamped to the last option";
    dropdown->ClearOptions();
    // Without options there is nothing to select: the value goes back to 0 and the caption is
    // emptied.
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text, "");
}

TEST_F(ControlsTest, InputFieldTakesTypedTextWhileSelected) {
    GameObject* go = MakeElement("Amount", canvas, Rect(100, 100, 200, 30));
    auto* field = go->AddComponent<InputField>();
    auto* shown = MakeElement<Text>("Text", go, Rect(0, 0, 200, 30))->GetComponent<Text>();
    shown->raycastTarget = false;
    field->textComponent = shown;
    field->contentType = InputContentType::DecimalNumber;
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit.AddListener([&](const Variant& v) { ended = v.AsString(); });

    Input::QueueText("12"); // not selected: ignored
    Frames(1);
    EXPECT_EQ(field->text(), "");
    Click({150, 110});
    ASSERT_TRUE(field->isFocused());
    Input::QueueText("9a.5.1234");
    Frames(1);
    // Character by character: 9 is kept, the letter dropped, the first point and the 5 kept, the
    // second point dropped, 1 and 2 kept. That makes five characters, so 3 and 4 no longer fit.
    EXPECT_EQ(field->text(), "9.512") << "digits and one point, five characters at most";
    EXPECT_EQ(shown->text, "9.512");
    Input::QueueKeyPress(KeyCode::Backspace);
    Frames(1);
    EXPECT_EQ(field->text(), "9.51");
    Input::QueueKeyPress(KeyCode::Return);
    Frames(1);
    // Return ends the editing: the field loses its focus and the listener gets the final text.
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, "9.51");
}

} // namespace
