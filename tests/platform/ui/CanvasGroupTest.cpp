// Canvas groups combine down the hierarchy: alpha multiplies, interactable and blocksRaycasts
// are and-ed, and ignoreParentGroups starts afresh.
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class CanvasGroupTest : public corner::test::UiFixture {};

TEST_F(CanvasGroupTest, GroupsCombineDownTheTreeUnlessIgnored) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* outer = MakeElement<void>("Outer", canvas, Rect(0, 0, 1280, 720));
    auto* outerGroup = outer->AddComponent<CanvasGroup>();
    outerGroup->alpha = 0.5f;
    // Set on the outer group only, so the button below can be disabled only through inheritance
    // from its grandparent.
    outerGroup->interactable = false;
    GameObject* inner = MakeElement<void>("Inner", outer, Rect(0, 0, 1280, 720));
    auto* innerGroup = inner->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    GameObject* buttonGo = MakeElement("Button", inner, Rect(10, 10, 100, 100));
    auto* button = buttonGo->AddComponent<Button>();

    auto alphaOf = [&] {
        for (auto& item : UISystem::Get().DrawList())
            if (item.graphic->gameObject().name() == "Button") return item.color.a;
        // No alpha is negative, so a button missing from the draw list can't pass for a
        // transparent one.
        return -1.0f;
    };
    // The two groups multiply to 0.5 * 0.5 = 0.25. The disabled tint's alpha comes on top, because
    // the outer group also makes the button not interactable.
    EXPECT_FLOAT_EQ(alphaOf(), 0.25f * button->colors.disabledColor.a);
    EXPECT_FALSE(button->IsInteractable());

    innerGroup->ignoreParentGroups = true;
    // Only the inner group's 0.5 is left, and the button is back to its normal tint.
    EXPECT_FLOAT_EQ(alphaOf(), 0.5f);
    EXPECT_TRUE(button->IsInteractable());

    innerGroup->SetEnabled(false); // a disabled group has no effect, the outer one applies again
    EXPECT_FALSE(button->IsInteractable());
    // Also 0.5, but now it is the outer group's alpha: the disabled inner group is skipped along
    // with its ignoreParentGroups.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectOn(*buttonGo).alpha, 0.5f);

    outerGroup->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::FindUIAt({50, 50}), nullptr);
    innerGroup->SetEnabled(true);
    innerGroup->ignoreParentGroups = true;
    // Enabled again, the inner group cuts off the outer one, so its own blocksRaycasts, never
    // switched off, makes the button a target again.
    EXPECT_EQ(EventSystem::FindUIAt({50, 50}), buttonGo);
}

} // namespace
