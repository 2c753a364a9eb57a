// UI from a scene file: field names as scene authors write them, PNG sprites through Assets,
// and values brought into range when the scene starts.
#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// A 2x2 RGBA PNG: top row red, green; bottom row blue, half-transparent white.
const std::string kPng("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
                       "\x00\x02\x00\x00\x00\x02\x08\x06\x00\x00\x00\x72\xb6\x0d\x24\x00\x00\x00"
                       "\x13\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x0c\x81\x34\x08\x34"
                       "\x00\x00\x49\x49\x09\x78\x28\xa0\xdb\x77\x00\x00\x00\x00\x49\x45\x4e\x44"
                       "\xae\x42\x60\x82",
                       76);

// Counts calls to Ring across all Till instances. It is a global so that the test can read it
// without finding the component, and the final check relies on it starting at zero.
int g_plays = 0;
// A minimal component that gives a button in a scene file something to call.
class Till : public Behaviour {
    CORNER_COMPONENT(Till, Behaviour)
public:
    void Ring() { ++g_plays; }
};
// Registers the method under the text name that the scene's onClick entry uses. Without it "Ring"
// could not be found from the file.
CORNER_REGISTER(Till) { t.Method("Ring", &Till::Ring); }

class SceneFileTest : public corner::test::UiFixture {
protected:
    // Loads the text into a new scene and activates it only if loading succeeded. Each loader
    // error becomes a non-fatal failure, so all of them are reported before the caller's
    // ASSERT_TRUE stops the test on a false result.
    bool Load(const std::string& text) {
        std::vector<std::string> errors;
        Scene* s = World::Get().CreateScene("Menu", -1, "");
        bool ok = SceneLoader::LoadSceneText(text, "menu.json", *s, errors);
        for (auto& e : errors)
            ADD_FAILURE() << e;
        if (ok) {
            World::Get().SetActiveScene(s);
            World::Get().ActivateScene(*s);
        }
        return ok;
    }
};

// PNG stores its rows from the top, while the texture's row 0 is the bottom one. The four pixels
// all differ, so a picture flipped either way would fail.
TEST_F(SceneFileTest, PngSpritesAreDecodedBottomRowFirst) {
    WriteAsset("sprites/two.png", kPng);
    std::string error;
    Sprite* sprite = Assets::Load<Sprite>("sprites/two.png", error);
    ASSERT_NE(sprite, nullptr) << error;
    const Texture2D& t = sprite->texture();
    ASSERT_EQ(t.width(), 2);
    ASSERT_EQ(t.height(), 2);
    EXPECT_EQ(t.GetPixel(0, 0), Color32(0, 0, 255, 255)) << "bottom-left";
    EXPECT_EQ(t.GetPixel(1, 0), Color32(255, 255, 255, 128));
    EXPECT_EQ(t.GetPixel(0, 1), Color32(255, 0, 0, 255)) << "top-left";
    EXPECT_EQ(t.GetPixel(1, 1), Color32(0, 255, 0, 255));
    // The sprite's name is the file name without folder or extension.
    EXPECT_EQ(sprite->name(), "two");
}

// Covers three kinds of failure: content that is no picture, a real picture cut to 40 of its 76
// bytes, and a file that does not exist.
TEST_F(SceneFileTest, AnUnreadablePngIsAnErrorNamingItAndAnEmptySprite) {
    WriteAsset("sprites/broken.png", "not a picture");
    WriteAsset("sprites/cut.png", kPng.substr(0, 40));
    for (const char* path : {"sprites/broken.png", "sprites/cut.png", "sprites/missing.png"}) {
        // A new capture for each path, so every file has to log its own error.
        LogCapture log;
        std::string error;
        Sprite* sprite = Assets::Load<Sprite>(path, error);
        // Failure gives an empty sprite rather than null, so the caller still has an object to use
        // and the log carries the error.
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_TRUE(sprite->empty());
        EXPECT_TRUE(log.Contains(LogType::Error, path)) << path;
    }
}

TEST_F(SceneFileTest, UiComponentsReadTheirSceneFields) {
    WriteAsset("sprites/two.png", kPng);
    // The sprite file is written first because the scene refers to it by path. Till is a separate
    // root object, reached from the button as "Till#Till". Two values are out of range on purpose:
    // a fillAmount of 3 and a slider value of 50 with a maximum of 10.
    ASSERT_TRUE(Load(R"({"scene":"Menu","objects":[
      {"name":"Till","components":[{"type":"Till"}]},
      {"name":"Canvas","components":[
        {"type":"Canvas","sortingOrder":2,"uiScaleMode":"ScaleWithScreenSize",
         "referenceResolution":[1920,1080],"matchWidthOrHeight":0.5}],
       "children":[
        {"name":"Progress","components":[
          {"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,0],"pivot":[0.5,0],
           "anchoredPosition":[0,40],"sizeDelta":[-200,30]},
          {"type":"Image","sprite":"asset:sprites/two.png","color":"#FFFFFF80","imageType":"Filled",
           "fillMethod":"Horizontal","fillOrigin":0,"fillAmount":3,"raycastTarget":false}]},
        {"name":"Play","components":[
          {"type":"RectTransform","sizeDelta":[300,90]},
          {"type":"Image"},
          {"type":"Button","interactable":true,"colors":{"pressedColor":"#808080"},
           "onClick":[{"target":"Till#Till","method":"Ring"}]}],
         "children":[{"name":"Label","components":[
          {"type":"Text","text":"<b>Play</b>","fontSize":40,"alignment":"MiddleCenter",
           "fontStyle":"Italic","color":"yellow"}]}]},
        {"name":"Volume","components":[
          {"type":"RectTransform","anchoredPosition":[0,-300]},{"type":"Image"},
          {"type":"Slider","minValue":0,"maxValue":10,"wholeNumbers":true,"value":50}]}]}]})"));

    auto* canvas = GameObject::Find("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->sortingOrder, 2);
    auto* bar = GameObject::Find("Canvas/Progress")->GetComponent<Image>();
    // Asserted rather than expected, since the next line goes through the reference. The width of
    // 2 then shows that it is the PNG written above.
    ASSERT_TRUE(bar->sprite);
    EXPECT_EQ(bar->sprite->texture().width(), 2);
    EXPECT_EQ(bar->type, ImageType::Filled);
    // The file's 3 reads back as 1, the top of the fill range.
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(bar->raycastTarget);
    auto* label = GameObject::Find("Canvas/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(label->fontStyle, FontStyle::Italic);
    // Bold comes from the <b> tag inside the text, while italic comes from the component's own
    // field, so both sources of style are checked.
    EXPECT_EQ(label->runs()[0].bold, true);
    // 50 is brought down to the slider's maxValue of 10.
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas/Volume")->GetComponent<Slider>()->value(), 10);
    // Hex 80 is 128, and a colour written without an alpha part is opaque.
    EXPECT_EQ(GameObject::Find("Canvas/Play")->GetComponent<Button>()->colors.pressedColor,
              Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));

    // The button is where the layout says, and a click through Input rings the till.
    Vector2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(*GameObject::Find("Canvas/Play"), centre));
    // The button gives no anchors or position and lands in the middle of the 1280x720 screen. Both
    // axes scale by 2/3 from 1920x1080, so the matchWidthOrHeight of 0.5 does not alter the
    // result.
    EXPECT_EQ(centre, Vector2(640, 360));
    EXPECT_EQ(EventSystem::FindUIAt(centre), GameObject::Find("Canvas/Play/Label"))
        << "the label is drawn over the button; the click still reaches the button above it";
    // Runs the whole chain: the click hits the label, passes up to the Button on its parent, and
    // onClick calls Ring by its registered name. The count must be exactly 1, so press and release
    // together make one click.
    Click(centre);
    EXPECT_EQ(g_plays, 1);
}

} // namespace
