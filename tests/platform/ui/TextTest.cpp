// Rich-text mark-up becomes styled runs for the drawer; UI and 3D texts share one interface.
#include <memory>

#include "platform/ui/Text.h"
#include "platform/ui/TextMesh.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Feeds mark-up strings to ParseRichText and compares the returned runs as a whole with hand-built
// ones, so text, colour, bold, italic and size must all agree. Styled and Hex build the expected
// side: Styled's defaults match the base style of the case table, size 14 and Normal, and an empty
// colour means that no tag set one. The last test goes through the components instead, writing by
// TextDisplay or by plain fields and reading the parsed result back from runs().
TextRun Styled(std::string text, std::optional<Color> color = {}, bool b = false, bool i = false,
               int size = 14) {
    return TextRun{std::move(text), color, b, i, size};
}

// Alpha is fixed at 255, so a colour with its own alpha, such as #00FF0080, has to be built from
// Color32 directly.
Color Hex(uint8_t r, uint8_t g, uint8_t b) { return Color32(r, g, b, 255).ToColor(); }

TEST(RichTextTest, ParsesColourBoldItalicAndSizeIntoRuns) {
    struct Case {
        const char* text;
        std::vector<TextRun> runs;
    } cases[] = {
        {"50.00", {Styled("50.00")}},
        {"<color=yellow>Apple</color> detected",
         {Styled("Apple", Hex(255, 255, 0)), Styled(" detected")}},
        {"<color=#FF8000>x</color><color=#00FF0080>y</color>",
         {Styled("x", Hex(255, 128, 0)), Styled("y", Color32(0, 255, 0, 128).ToColor())}},
        {"<b>bold <i>both</i></b> plain",
         {Styled("bold ", {}, true), Styled("both", {}, true, true), Styled(" plain")}},
        {"<size=30>Big</size>", {Styled("Big", {}, false, false, 30)}},
        {"<color=red><b>A</b>B</color>",
         {Styled("A", Hex(255, 0, 0), true), Styled("B", Hex(255, 0, 0))}},
        // Not understood, not closed or not opened: shown as written.
        {"<b>open", {Styled("<b>open")}},
        {"close</b>", {Styled("close</b>")}},
        {"<u>under</u>", {Styled("<u>under</u>")}},
        {"<color=nope>x</color>", {Styled("<color=nope>x</color>")}},
        {"<size=0>x</size>", {Styled("<size=0>x</size>")}},
        {"a < b > c", {Styled("a < b > c")}},
        {"<b><i>x</b></i>", {Styled("<i>x", {}, true), Styled("</i>")}},
    };
    // In the last row </b> closes the bold part while <i> is still open. The <i> then has no
    // partner inside it and stays as bold text, and the </i> that follows has no opener and stays
    // as plain text.
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.text, true, 14, FontStyle::Normal), c.runs) << c.text;

    EXPECT_EQ(ParseRichText("<b>x</b>", false, 14, FontStyle::Normal),
              std::vector{Styled("<b>x</b>")});
    // With no tags at all, the base size and style passed in end up on the run.
    EXPECT_EQ(ParseRichText("x", true, 20, FontStyle::BoldAndItalic),
              std::vector{Styled("x", {}, true, true, 20)});
    EXPECT_EQ(StripRichText("<color=yellow>Apple</color> <b>detected</b>"), "Apple detected");
}

class TextTest : public corner::test::UiFixture {};

TEST_F(TextTest, UiTextAndTextMeshShareTheTextInterface) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* ui = MakeElement<Text>("Coins", canvas, Rect(0, 0, 100, 30))->GetComponent<Text>();
    auto* world = GameObject::Create("Sign")->AddComponent<TextMesh>();
    for (TextDisplay* display : std::initializer_list<TextDisplay*>{ui, world}) {
        display->SetText("<color=#00FF00>26.80</color>");
        display->SetColor(Color::red());
        // Parsing must not leak into the interface: the getters give back the raw mark-up and the
        // red set on the component, although the run itself is green.
        EXPECT_EQ(display->GetText(), "<color=#00FF00>26.80</color>");
        EXPECT_EQ(display->GetColor(), Color::red());
    }
    ASSERT_EQ(ui->runs().size(), 1u);
    EXPECT_EQ(ui->runs()[0].text, "26.80");
    ASSERT_EQ(world->runs().size(), 1u);
    EXPECT_EQ(world->runs()[0].text, "26.80");
    EXPECT_EQ(world->runs()[0].color, Hex(0, 255, 0));

    // The cached runs follow changes to the text and its style.
    ui->text = "92.30";
    // Both fields are written with no setter and no frame in between, so runs() must already be up
    // to date when it is next read.
    ui->fontSize = 22;
    EXPECT_EQ(ui->runs(), std::vector{Styled("92.30", {}, false, false, 22)});
    ui->richText = false;
    ui->text = "<b>x</b>";
    EXPECT_EQ(ui->runs()[0].text, "<b>x</b>");
}

} // namespace
