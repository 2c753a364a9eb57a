// What the real "GamePlay" HUD draws on a desktop and under the touch layout: the controls card
// names the keys or the touch controls, the crosshair shows only where a mouse aims, and the
// card's button carries its key only on a desktop.
#include <gtest/gtest.h>

#include <set>

#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/touch/TouchControls.h"
#include "tests/support/GameFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::World;

class TouchLayoutTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        LoadScene("GamePlay");
    }
    void TearDown() override {
        engine::TouchControls::SetVisible(false);
        GameFixture::TearDown();
    }

    // The objects whose graphics this frame's UI draws.
    std::set<const GameObject*> Drawn() {
        std::set<const GameObject*> drawn;
        for (const auto& item : engine::UISystem::Get().DrawList())
            drawn.insert(&item.graphic->gameObject());
        return drawn;
    }
    static const GameObject* At(const std::string& path) {
        const GameObject* go = World::Get().FindPath(path, true);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    static std::string Label(const std::string& path) {
        GameObject* go = World::Get().FindPath(path, true);
        auto* text = go ? go->GetComponentInChildren<engine::Text>(true) : nullptr;
        return text ? text->text : "(no label)";
    }
};

TEST_F(TouchLayoutTest, TheCardAndTheCrosshairFollowTheDevice) {
    struct Device {
        bool touch;
        bool keysDrawn, touchTextDrawn, crosshairDrawn;
        const char* button;
    };
    const Device devices[] = {
        {false, true, false, true, "Got it  [Enter]"},
        {true, false, true, false, "Got it"},
        {false, true, false, true, "Got it  [Enter]"}, // and back, as when a mouse comes
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.touch ? "touch" : "desktop");
        engine::TouchControls::SetVisible(d.touch);
        Frames(2);
        const auto drawn = Drawn();
        ASSERT_TRUE(World::Get().FindPath("Canvas/ControlsCard", false)) << "the card is up";
        EXPECT_EQ(drawn.count(At("Canvas/ControlsCard/Keys")), d.keysDrawn ? 1u : 0u);
        EXPECT_EQ(drawn.count(At("Canvas/ControlsCard/Touch")), d.touchTextDrawn ? 1u : 0u);
        EXPECT_EQ(drawn.count(At("Canvas/Crosshair/Dot")), d.crosshairDrawn ? 1u : 0u);
        EXPECT_EQ(Label("Canvas/ControlsCard/GotIt"), d.button);
        // The touch card names what a finger has, and no key.
        if (d.touch) {
            const std::string card = Label("Canvas/ControlsCard/Touch");
            for (const char* part : {"Stick", "Drag", "Pick up / Drop", "Place"})
                EXPECT_NE(card.find(part), std::string::npos) << part;
            for (const char* key : {"WASD", "Mouse", "Esc", "Tab", "Alt"})
                EXPECT_EQ(card.find(key), std::string::npos) << key;
        }
    }
}

} // namespace
} // namespace corner::test
