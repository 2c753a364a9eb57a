// The small HUD pieces: rotating tips, the slider read-out on hundredths, tab colours through
// real pointer events, the spinner's turn and the pointer-over flag, and the object titles that
// follow another component's field.
#include <set>

#include "kit/ui/SliderValue.h"
#include "kit/ui/Spinner.h"
#include "kit/ui/TabButton.h"
#include "kit/ui/TipsManager.h"
#include "kit/ui/UIObjectInfo.h"
#include "kit/ui/UIRaycastEvent.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vector2;

// Runs the small HUD components one at a time inside a UI fixture that supplies canvases, elements
// and simulated pointer events. Each test builds its objects, sets the component's public fields,
// lets frames or seconds pass and then reads the visible result, such as a text, a colour or a
// rotation. Most results appear only after an update, so a frame has to run between a change and
// its check. The tips test also calls the drawing method directly, with fixed random seeds, to see
// its sequence apart from the timer.
class HudBitsTest : public corner::test::UiFixture {};

// A hatch whose title follows its state: `isOpen` a boolean, `state` a text that may not be one,
// `secret` not reflected (a private field, as far as a scene is concerned).
class Hatch : public engine::Behaviour {
    CORNER_COMPONENT(Hatch, engine::Behaviour)
public:
    bool isOpen = false;
    std::string state = "False";
    bool secret = false;
};
// The strings registered here are the names a title component finds through FieldName. Leaving
// `secret` out makes a lookup of it fail although the member exists.
CORNER_REGISTER(Hatch) {
    t.Field("isOpen", &Hatch::isOpen);
    t.Field("state", &Hatch::state);
}

TEST_F(HudBitsTest, ACycleOfTipsShowsEachAtMostOnceWithTipZeroForRepeatsThenStartsAgain) {
    auto* text = GameObject::Create("Tip")->AddComponent<engine::Text>();
    GameObject* holder = GameObject::Create("Tips");
    // Kept inactive while the tips and the target text are set and while numbers are drawn by
    // hand, so the component's own timer does not take part.
    holder->SetActive(false);
    auto* tips = holder->AddComponent<Corvane::TipsManager>();
    tips->Tips = {"zero", "one", "two"};
    tips->TipsText = text;
    tips->TipPrefix = "Tip";
    tips->TipTime = 2;
    // Forty seeds give many different orders of draws. The cache is emptied for each seed, so
    // every round begins a new cycle.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        tips->tipsCache.clear();
        std::multiset<int> drawn;
        int zeros = 0;
        for (int i = 0; i < 3; ++i) {
            const int n = tips->GetTipNumber();
            if (n == 0) {
                ++zeros;
            } else {
                drawn.insert(n);
            }
        }
        // Tips one and two may each turn up once at most; a repeated draw comes back as 0. The
        // draws 2, 0, 0 are therefore fine, while 2, 2, 1 would fail.
        for (int n : {1, 2}) EXPECT_LE(drawn.count(n), 1u) << "seed " << seed;
        EXPECT_EQ(static_cast<int>(drawn.size()) + zeros, 3);
        // Whether three draws fill the cache depends on the seed, so the restart is checked only
        // in the rounds that get there.
        if (tips->tipsCache.size() == 3) { // all three shown: the cycle restarts with tip 0
            EXPECT_EQ(tips->GetTipNumber(), 0);
            EXPECT_TRUE(tips->tipsCache.empty());
        }
    }

    holder->SetActive(true); // enabling shows a tip at once and changes it every TipTime
    // Searching backwards from position 0 can match only at the start, so this tests that the text
    // begins with the prefix, to which the component adds a colon and a space.
    EXPECT_EQ(text->text.rfind("Tip: ", 0), 0u) << text->text;
    EXPECT_TRUE(tips->IsInvoking("ChangeTip"));
    // Blanked by hand, so any text found after 2.1 seconds must have been written by the change
    // due at 2 seconds.
    text->text.clear();
    Seconds(2.1);
    EXPECT_FALSE(text->text.empty());
    text->gameObject().SetActive(false); // the text hidden: no more changes
    Frames(1);
    EXPECT_FALSE(tips->IsInvoking("ChangeTip"));
}

TEST_F(HudBitsTest, TheSliderIsKeptOnHundredthsWithTiesToTheEvenDigit) {
    // 0.125 and 0.375 are exact in binary, so they are true ties: 12.5 hundredths goes to the even
    // 12 and 37.5 to the even 38. 0.999 is 99.9 hundredths, which rounds to 100 and is shown as
    // "1", without trailing zeros.
    struct Case {
        float in, out;
        const char* shown;
    } cases[] = {{0.125f, 0.12f, "0.12"}, {0.375f, 0.38f, "0.38"}, {0.5f, 0.5f, "0.5"},
                 {0.3333f, 0.33f, "0.33"}, {0.999f, 1.0f, "1"}};
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* go = MakeElement("Volume", canvas, Rect(0, 0, 200, 20));
    auto* slider = go->AddComponent<engine::Slider>();
    auto* value = go->AddComponent<Corvane::SliderValue>();
    value->ValueText = GameObject::Create("Readout")->AddComponent<engine::Text>();
    for (const Case& c : cases) {
        slider->SetValue(c.in);
        Frames(1);
        // The rounded number is written back into the slider itself, not just into the read-out,
        // so both are compared.
        EXPECT_FLOAT_EQ(slider->value(), c.out) << c.in;
        EXPECT_EQ(value->ValueText->text, c.shown) << c.in;
    }
}

TEST_F(HudBitsTest, TabsTakeTheirColoursFromPointerEventsAndAClickHoldsOneTab) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto makeTab = [&](const char* name, float x) {
        GameObject* go = MakeElement(name, canvas, Rect(x, 0, 100, 40));
        MakeElement<engine::Text>("Label", go, Rect(x, 0, 100, 40));
        auto* tab = go->AddComponent<Corvane::TabButton>();
        tab->NormalColor = Color::grey();
        tab->HoverColor = Color::yellow();
        tab->PressedColor = Color::red();
        tab->HoldColor = Color::green();
        tab->TextHoldColor = Color::black();
        tab->Awake(); // pick up the colours set after creation
        return tab;
    };
    auto* a = makeTab("A", 0);
    auto* b = makeTab("B", 200);
    // Each tab knows the whole group, itself included. This is what lets a click on one release
    // the other.
    a->tabButtons = {a, b};
    b->tabButtons = {a, b};
    EXPECT_EQ(a->btnImg->color, Color::grey());
    // A covers x from 0 to 100 and B from 200 to 300, both 40 high, so (50, 20) and (250, 20) are
    // their centres and (500, 500) lies outside both.
    PointerTo(Vector2(50, 20));
    EXPECT_EQ(a->btnImg->color, Color::yellow());
    Click(Vector2(50, 20));
    EXPECT_TRUE(a->holdColor);
    EXPECT_EQ(a->btnImg->color, Color::green());
    EXPECT_EQ(a->btnTxt->color, Color::black());
    PointerTo(Vector2(500, 500)); // leaving a held tab keeps its colour
    EXPECT_EQ(a->btnImg->color, Color::green());
    Click(Vector2(250, 20));
    EXPECT_TRUE(b->holdColor);
    // Holding B releases A, and as the pointer is no longer over A, it falls back to its normal
    // colour and not to the hover one.
    EXPECT_FALSE(a->holdColor);
    EXPECT_EQ(a->btnImg->color, Color::grey());
}

TEST_F(HudBitsTest, TheSpinnerTurnsClockwiseAtItsSpeedAndThePointerFlagFollowsThePointer) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* icon = MakeElement("Icon", canvas, Rect(0, 0, 50, 50));
    auto* spinner = icon->AddComponent<Corvane::Spinner>();
    spinner->RotateSpeed = 90;
    auto* over = icon->AddComponent<Corvane::UIRaycastEvent>();
    Seconds(1.0);
    EXPECT_TRUE(spinner->isSpinning);
    // 90 degrees a second for one second, counted negative because the turn is clockwise. The
    // margin of 2 degrees absorbs the frame steps.
    EXPECT_NEAR(engine::RectTransform::Of(*icon).localRotation, -90, 2);
    spinner->isSpinning = false;
    Seconds(0.5);
    // Had the spinner gone on turning for this half second, the angle would be near -135.
    EXPECT_NEAR(engine::RectTransform::Of(*icon).localRotation, -90, 2);

    PointerTo(Vector2(25, 25));
    EXPECT_TRUE(over->pointerEnter);
    PointerTo(Vector2(300, 300));
    EXPECT_FALSE(over->pointerEnter);
}

TEST_F(HudBitsTest, AnObjectTitleFollowsItsFieldEachFrameAndKeepsItsTitleOnATextThatIsNoBoolean) {
    GameObject* cellar = GameObject::Create("Cellar");
    GameObject* go = GameObject::Create("Hatch");
    go->transform().SetParent(&cellar->transform());
    auto* hatch = go->AddComponent<Hatch>();
    auto* info = go->AddComponent<Corvane::UIObjectInfo>();
    info->Script = hatch;
    info->FieldName = "isOpen";
    info->isUppercased = true;
    Frames(1);
    // The title offers the action, not the state: a closed hatch reads "Open" and an open one
    // "Close". Upper-casing is applied on top of that.
    EXPECT_EQ(info->objectTitle, "OPEN");
    EXPECT_EQ(info->useText, "Use");
    hatch->isOpen = true;
    Frames(1);
    EXPECT_EQ(info->objectTitle, "CLOSE");

    // A second title on the same object reads the text field instead. "False" counts as a boolean
    // here, and so does "TRUE" further down, so letter case does not matter.
    auto* byText = go->AddComponent<Corvane::UIObjectInfo>();
    byText->Script = hatch;
    byText->FieldName = "state";
    Frames(1);
    EXPECT_EQ(byText->objectTitle, "Open");
    engine::LogCapture log;
    hatch->state = "ajar";
    // "ajar" is no boolean, so the title from the last readable value stays.
    Frames(2);
    EXPECT_EQ(byText->objectTitle, "Open");
    EXPECT_TRUE(log.Contains(engine::LogType::Log, "'ajar'")) << "a plain line names the text";
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
    hatch->state = "TRUE";
    Frames(1);
    EXPECT_EQ(byText->objectTitle, "Close");
}

TEST_F(HudBitsTest, AnObjectTitleWithoutItsScriptOrFieldSaysWhichAndAFixedTitleNeedsNeither) {
    // Each case leaves out one thing: the script, the field name, or the field's registration. In
    // all three the field stays unresolved and the title empty.
    struct Case {
        bool script;
        const char* field;
        std::vector<const char*> errors;
    } cases[] = {
        {false, "isOpen", {"Please assign which script you want to use!"}},
        {true, "", {"Please assign TitleParameter!"}},
        {true, "secret",
         {"[Cellar/Hatch] Unable to find Title Parameter or Title Parameter field is private!"}},
    };
    GameObject* cellar = GameObject::Create("Cellar");
    GameObject* go = GameObject::Create("Hatch");
    // The parent gives the hatch the path Cellar/Hatch, which the third message quotes.
    go->transform().SetParent(&cellar->transform());
    auto* hatch = go->AddComponent<Hatch>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        engine::LogCapture log;
        auto* info = go->AddComponent<Corvane::UIObjectInfo>();
        if (c.script) info->Script = hatch;
        info->FieldName = c.field;
        Frames(2);
        EXPECT_EQ(info->field, nullptr);
        EXPECT_EQ(info->objectTitle, "");
        for (const char* e : c.errors) EXPECT_TRUE(log.Contains(engine::LogType::Error, e)) << e;
    }

    engine::LogCapture log;
    auto* fixed = go->AddComponent<Corvane::UIObjectInfo>();
    fixed->objectTitle = "Fuse box";
    fixed->useText = "Open";
    fixed->isUppercased = true;
    // The fixed title has no script, so opening the hatch must not turn it into "Close"; only the
    // upper-casing is applied.
    hatch->isOpen = true;
    Frames(2);
    EXPECT_EQ(fixed->objectTitle, "FUSE BOX");
    EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

} // namespace
