// A pushed notice: text (upper-cased on request), the icon kept fully visible, the graphic
// gliding to FadeTo, and the notice gone with its fader once faded out.
#include <cmath>

#include "kit/ui/Notification.h"
#include "kit/ui/UIFade.h"
#include "platform/ui/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Ref;

// Follows one notice from SetMessage until its object is gone, by sampling it at chosen moments.
// The notice passes its fading to a separate fader object, so both have to disappear at the end.
// Colours and position are read between the waits to catch the fade and the glide halfway.
class NotificationTest : public corner::test::UiFixture {};

TEST_F(NotificationTest, ANoticeShowsItsTextGlidesToItsPlaceAndRemovesItselfWhenFadedOut) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* root = MakeElement<void>("Notice", canvas, Rect(100, 100, 300, 60));
    // The graphic starts 200 units to the left of FadeTo, which gives the glide a distance that
    // can be measured.
    GameObject* graphic = MakeElement("Graphic", root, Rect(-200, 0, 300, 60));
    GameObject* label = MakeElement<engine::Text>("Label", graphic, Rect(0, 0, 300, 60));
    GameObject* iconGo = MakeElement("Icon", graphic, Rect(0, 0, 40, 40));
    // A Ref turns false once its object is destroyed, so it can be tested after the removal, when
    // a plain pointer would dangle.
    Ref<GameObject> rootRef = root;
    auto* notice = root->AddComponent<Corvane::Notification>();
    notice->Graphic = graphic;
    notice->IconSprite = iconGo->GetComponent<engine::Image>();
    notice->FadeTo = engine::Vector3(0, 0, 0);
    engine::Sprite sprite{engine::Texture2D{}};
    notice->SetMessage("Find a light", 1.0f, &sprite, true);

    EXPECT_EQ(label->GetComponent<engine::Text>()->text, "FIND A LIGHT");
    EXPECT_EQ(notice->IconSprite->sprite.get(), &sprite);
    EXPECT_FLOAT_EQ(label->GetComponent<engine::Text>()->color.a, 0.0f); // starts clear
    Ref<GameObject> fader = &Corvane::UIFade::FindUIFader(*root)->gameObject();
    EXPECT_EQ(fader->name(), "[UIFader]Notice");

    auto& rt = engine::RectTransform::Of(*graphic);
    const float startX = rt.localPosition().x;
    EXPECT_NEAR(startX, -200, 1e-3);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(label->GetComponent<engine::Text>()->color.a, 1.0f);
    // The background settles at 0.75 while text and icon reach 1, so each graphic has its own
    // target.
    EXPECT_FLOAT_EQ(graphic->GetComponent<engine::Image>()->color.a, 0.75f);
    EXPECT_FLOAT_EQ(iconGo->GetComponent<engine::Image>()->color.a, 1.0f);
    EXPECT_GT(rt.localPosition().x, startX + 100); // gliding towards FadeTo
    Seconds(1.0);
    EXPECT_NEAR(rt.localPosition().x, 0, 1);
    Seconds(1.0); // held 1 s, then out at 5 a second
    // By now 2.6 seconds have passed. The hold takes 1 second and the fade-out 0.2, which leaves
    // 1.4 for the fade-in and the removal.
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(fader);
}

} // namespace
