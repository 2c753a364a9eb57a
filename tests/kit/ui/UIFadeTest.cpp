// The kit's fades: a notice fading in, holding and removing itself, caps and fixed alphas, the
// Bool hold, the fader value driven by the physics step, and the full-screen fade panel.
#include <gtest/gtest.h>

#include "kit/ui/UIFade.h"
#include "kit/ui/UIFadePanel.h"
#include "kit/ui/UIFader.h"
#include "platform/object/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Corvane::DisableTypeAfter;
using Corvane::FadeOutAfter;

class UIFadeTest : public corner::test::EngineFixture {
protected:
    struct Notice {
        Ref<GameObject> root, icon;
        engine::Image* background = nullptr;
        engine::Text* text = nullptr;
        engine::Image* iconImage = nullptr;
    };
    Notice MakeNotice() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        Notice n;
        GameObject* root = GameObject::Create("Notice");
        root->transform().SetParent(&canvas->transform(), false);
        n.background = root->AddComponent<engine::Image>();
        GameObject* label = GameObject::Create("Label");
        label->transform().SetParent(&root->transform(), false);
        n.text = label->AddComponent<engine::Text>();
        GameObject* icon = GameObject::Create("Icon");
        icon->transform().SetParent(&root->transform(), false);
        n.iconImage = icon->AddComponent<engine::Image>();
        n.root = root;
        n.icon = icon;
        return n;
    }
};

TEST_F(UIFadeTest, ANoticeFadesInHoldsFadesOutAndRemovesItselfAndItsFader) {
    Notice n = MakeNotice();
    Corvane::UIFade* fade = Corvane::UIFade::CreateInstance(*n.root, "[UIFader] Notice");
    EXPECT_EQ(Corvane::UIFade::CreateInstance(*n.root, "[UIFader] Notice"), fade);
    Ref<GameObject> faderObject = &fade->gameObject();
    fade->ImageTextAlpha(0.75f, 1.0f);
    fade->SetFadeValues({{n.icon, 1.0f}});
    int fadedIn = 0, fadedOut = 0;
    fade->onFadeInEvent.push_back([&](Corvane::UIFade&) { ++fadedIn; });
    fade->onFadeOutEvent.push_back([&](Corvane::UIFade&) { ++fadedOut; });
    fade->FadeInOut(1, 2, 5, 3, false, DisableTypeAfter::BothDestroy, FadeOutAfter::Time);

    Seconds(0.3);
    EXPECT_GT(n.text->color.a, 0.3f);
    EXPECT_LT(n.text->color.a, 0.8f);
    EXPECT_FLOAT_EQ(n.iconImage->color.a, 1.0f); // fixed all through
    Seconds(0.3);                               // 1 reached at 2 a second
    EXPECT_EQ(fadedIn, 1);
    EXPECT_FLOAT_EQ(n.text->color.a, 1.0f);
    EXPECT_FLOAT_EQ(n.background->color.a, 0.75f); // the image cap
    Seconds(2.8);                                   // still holding at 3.4 s
    EXPECT_FLOAT_EQ(n.text->color.a, 1.0f);
    EXPECT_EQ(fadedOut, 0);
    Seconds(0.5); // the hold ends after 3 s, the fade-out takes 0.2 s at 5 a second
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(fadedOut, 1);
    Frames(2);
    EXPECT_FALSE(n.root);
    EXPECT_FALSE(faderObject);
}

TEST_F(UIFadeTest, ABoolFadeHoldsUntilToldThenDeactivatesTheTargetAndDropsItsFader) {
    Notice n = MakeNotice();
    Corvane::UIFade* fade = Corvane::UIFade::CreateInstance(*n.root, "[UIFader] Examine");
    Ref<GameObject> faderObject = &fade->gameObject();
    n.root->SetActive(false);
    fade->FadeInOut(1, 1.2f, 3, 0, false, DisableTypeAfter::Disable, FadeOutAfter::Bool);
    EXPECT_TRUE(n.root->activeSelf()); // starting shows the target
    Seconds(30);
    EXPECT_FLOAT_EQ(n.text->color.a, 1.0f);
    EXPECT_TRUE(n.root->activeSelf());
    Corvane::UIFade::FindUIFader(*n.root)->fadeOut = true;
    Seconds(0.6);
    ASSERT_TRUE(n.root);
    EXPECT_FALSE(n.root->activeSelf());
    EXPECT_EQ(Corvane::UIFade::FindUIFader(*n.root), nullptr); // a new fade gets a new fader
    Frames(2);
    EXPECT_FALSE(faderObject);
}

TEST_F(UIFadeTest, AFaderNeverStartedDisposesOfItsTargetInItsFirstFrame) {
    Notice n = MakeNotice();
    Corvane::UIFade::CreateInstance(*n.root, "[UIFader] Idle")->disableType = DisableTypeAfter::Destroy;
    Frames(2);
    EXPECT_FALSE(n.root);
}

TEST_F(UIFadeTest, TheFaderValueStepsByThePhysicsStepAndAlwaysStartsFromZero) {
    auto* owner = GameObject::Create("Owner")->AddComponent<Corvane::UIFadePanel>();
    Corvane::UIFader fader;
    engine::Time::SetFixedDeltaTime(0.02f);
    // Rendering at 60 frames a second, a speed of 1 climbs 0.02 a frame: 1.0 in 51 frames, not 60.
    owner->StartSequence(fader.StartFadeIO(0.9f, 1, 1, 2, 1, FadeOutAfter::Time));
    EXPECT_FLOAT_EQ(fader.GetFadeAlpha(), 0.02f); // the 0.9 given is not used
    int frames = 1;
    while (!fader.fadedIn && frames < 200) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 51, 1); // (float steps may need one more)
    EXPECT_FLOAT_EQ(fader.GetFadeAlpha(), 1.0f);
    Seconds(1.0); // the hold is real time
    Seconds(0.5); // 2 a second down to below 0.1
    EXPECT_TRUE(fader.fadeCompleted);
    EXPECT_FLOAT_EQ(fader.GetFadeAlpha(), 0.0f);
}

TEST_F(UIFadeTest, TheFadePanelFadesInToOpaqueAndReportsIsFadingOnlyOnceAFadeCompleted) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* holder = GameObject::Create("Fade");
    holder->transform().SetParent(&canvas->transform(), false);
    GameObject* black = GameObject::Create("Black");
    black->transform().SetParent(&holder->transform(), false);
    auto* image = black->AddComponent<engine::Image>();
    image->color = engine::Color(0, 0, 0, 1);
    black->SetActive(false);
    holder->SetActive(false); // fields set before it wakes, as a scene sets them
    auto* panel = holder->AddComponent<Corvane::UIFadePanel>();
    panel->FadeImage = image;
    panel->FadeSpeed = 2;
    holder->SetActive(true);
    Frames(2);
    EXPECT_TRUE(black->activeSelf());
    EXPECT_FLOAT_EQ(image->color.r, 0.0f); // a black panel stays black, clear until it fades
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);

    panel->FadeIn();
    Seconds(0.2);
    EXPECT_FALSE(panel->isFading); // false while fading in
    Seconds(5);
    EXPECT_FALSE(panel->isFading); // and while holding
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.0f);

    panel->FadeOut();
    Seconds(1);
    EXPECT_TRUE(panel->isFading); // true once completed
    EXPECT_FALSE(black->activeSelf());
    EXPECT_FALSE(image->raycastTarget);
}

TEST_F(UIFadeTest, AFadePanelThatStartsFadedOutClearsTheScreenAndCanDestroyAnObjectAfter) {
    GameObject* holder = GameObject::Create("Fade");
    GameObject* black = GameObject::Create("Black");
    black->transform().SetParent(&holder->transform(), false);
    auto* image = black->AddComponent<engine::Image>();
    image->color = engine::Color(0, 0, 0, 1);
    holder->SetActive(false);
    auto* panel = holder->AddComponent<Corvane::UIFadePanel>();
    panel->FadeImage = image;
    panel->FadeSpeed = 1;
    panel->startFadeOut = true;
    holder->SetActive(true);
    Frames(1);
    EXPECT_GT(image->color.a, 0.9f); // starts opaque
    Seconds(1.2);
    EXPECT_FALSE(black->activeSelf());

    Ref<GameObject> doomed = GameObject::Create("Doomed");
    image->color.a = 1;
    panel->FadeOutAndDestroy(doomed.get());
    Frames(3);
    EXPECT_TRUE(doomed); // destroyed only once the fade has completed
    Seconds(1);
    EXPECT_FALSE(doomed);
}

} // namespace
