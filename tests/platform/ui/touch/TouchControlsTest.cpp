// On-screen controls write the same Input a keyboard and mouse do, so a component reading
// Input cannot tell a finger from a key.
#include "platform/ui/touch/TouchControls.h"
#include "platform/ui/touch/TouchButton.h"
#include "platform/ui/touch/TouchLookPad.h"
#include "platform/ui/touch/TouchMoveStick.h"
#include "platform/object/Reflect.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Reads Input in Update like a player controller does.
class Walker : public Behaviour {
    CORNER_COMPONENT(Walker, Behaviour)
public:
    // Each Update overwrites these, so a test sees what Input held in the last frame it ran. A
    // key-down or key-up must therefore be checked right after the frame that delivers it.
    Vector2 move, look;
    bool useDown = false, useHeld = false, useUp = false;
    void Update() override {
        move = Vector2(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
        look = Vector2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"));
        useDown = Input::GetKeyDown(KeyCode::E);
        useHeld = Input::GetKey(KeyCode::E);
        useUp = Input::GetKeyUp(KeyCode::E);
    }
};
CORNER_REGISTER(Walker) {}

// Lays out a stick at the bottom left, a look pad over the right half of the screen and a button
// inside the pad's area, with a Walker reading the resulting Input. Tests queue touches, run a
// frame and then look at the walker, not at the controls.
class TouchControlsTest : public corner::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Must come after the base SetUp, which hides the controls. The base TearDown hides them
        // again, so the setting does not reach the next test.
        TouchControls::SetVisible(true);
        GameObject* canvas = MakeCanvas("Cf2");
        canvas->AddComponent<TouchControls>();
        stick = MakeElement("Stick", canvas, Rect(0, 0, 400, 400))->AddComponent<TouchMoveStick>();
        // The stick test's numbers rest on these two values: 60 pixels from the landing point is
        // full deflection, and the dead zone ends at 0.2 * 60 = 12 pixels.
        stick->radius = 60;
        stick->deadZone = 0.2f;
        MakeElement("Look", canvas, Rect(640, 0, 640, 720))->AddComponent<TouchLookPad>();
        // The button's rect, 1100 to 1200 by 600 to 700, lies wholly inside the look pad's, so a
        // touch there also proves that the button wins over the pad.
        MakeElement("Use", canvas, Rect(1100, 600, 100, 100))->AddComponent<TouchButton>()->key =
            KeyCode::E;
        walker = GameObject::Create("Player")->AddComponent<Walker>();
        Frames(1);
    }
    // Runs one frame after queueing, so the walker has already read the result on return. Without
    // `down` it is a move, which needs the same finger to have been put down before.
    void Touch(int finger, Vector2 p, bool down = false) {
        if (down)
            Input::QueueTouchDown(finger, p);
        else
            Input::QueueTouchMove(finger, p);
        Frames(1);
    }
    TouchMoveStick* stick = nullptr;
    Walker* walker = nullptr;
};

TEST_F(TouchControlsTest, AStickDraggedByAFingerMovesTheAxes) {
    Touch(1, {100, 100}, true);
    EXPECT_EQ(walker->move, Vector2(0, 0)) << "the stick centres where the finger lands";
    Touch(1, {100, 160});
    EXPECT_EQ(walker->move, Vector2(0, 1));
    Touch(1, {100, 106}); // 0.1 of the radius: inside the dead zone
    EXPECT_EQ(walker->move, Vector2(0, 0));
    // 36 / 60 = 0.6, and (0.6 - 0.2) / (1 - 0.2) = 0.5, so the axis starts from zero at the dead
    // zone's edge instead of jumping to 0.2.
    Touch(1, {136, 100}); // 0.6 of the radius, rescaled past the dead zone: 0.5
    EXPECT_NEAR(walker->move.x, 0.5f, 1e-5);
    // 400 pixels is more than six times the radius, yet the axis stops at 1, and the finger keeps
    // the stick after leaving its rect.
    Touch(1, {100, 500}); // beyond the radius, and beyond the stick's rect
    EXPECT_EQ(walker->move, Vector2(0, 1));
    Input::QueueTouchUp(1, {100, 500});
    Frames(1);
    EXPECT_EQ(walker->move, Vector2(0, 0));
    EXPECT_EQ(stick->value(), Vector2(0, 0));
}

TEST_F(TouchControlsTest, LookPadAndButtonWorkBesideAHeldStick) {
    Touch(1, {100, 100}, true);
    Touch(1, {160, 100});
    Touch(2, {900, 300}, true);
    Touch(2, {920, 290});
    EXPECT_EQ(walker->move, Vector2(1, 0)) << "the stick keeps its finger";
    // The finger moved 20 pixels right and 10 down, so the pad yields a tenth of a unit for each
    // pixel.
    EXPECT_NEAR(walker->look.x, 2.0f, 1e-5);
    EXPECT_NEAR(walker->look.y, -1.0f, 1e-5);
    Frames(1);
    EXPECT_EQ(walker->look, Vector2(0, 0)) << "a still finger does not look";

    // Fingers 1 and 2 are still down here, so the button has to follow its own finger.
    Touch(3, {1150, 650}, true);
    EXPECT_TRUE(walker->useDown);
    Frames(1);
    EXPECT_TRUE(walker->useHeld);
    EXPECT_FALSE(walker->useDown);
    Input::QueueTouchUp(3, {1150, 650});
    Frames(1);
    EXPECT_TRUE(walker->useUp);
    EXPECT_FALSE(walker->useHeld);
}

TEST_F(TouchControlsTest, HiddenControlsTakeNoTouches) {
    TouchControls::SetVisible(false);
    // The hit test itself finds nothing, so the touches below have no control to land on.
    EXPECT_EQ(EventSystem::FindUIAt({100, 100}), nullptr);
    Touch(1, {100, 100}, true);
    Touch(1, {100, 160});
    Touch(2, {1150, 650}, true);
    EXPECT_EQ(walker->move, Vector2(0, 0));
    EXPECT_FALSE(walker->useHeld);
}

TEST_F(TouchControlsTest, DesktopPartsAreDrawnAndHitOnlyWithoutTheTouchLayout) {
    // Sorting order 5 puts this canvas above the touch one, which has 0. The hint would win the
    // hit test if its Desktop setting did not take it out.
    GameObject* desktop = MakeCanvas("Hud", 5);
    desktop->AddComponent<TouchControls>()->device = TouchControlsDevice::Desktop;
    GameObject* hint = MakeElement("Hint", desktop, Rect(0, 0, 400, 400));
    EXPECT_NE(EventSystem::FindUIAt({100, 100}), hint) << "the stick, as the touch layout shows";
    TouchControls::SetVisible(false);
    EXPECT_EQ(EventSystem::FindUIAt({100, 100}), hint);
    // Drawing is checked apart from hit testing, by looking for the hint's graphic in the draw
    // list.
    bool drawn = false;
    for (const auto& item : UISystem::Get().DrawList())
        drawn = drawn || &item.graphic->gameObject() == hint;
    EXPECT_TRUE(drawn);
}

TEST_F(TouchControlsTest, TheMouseCanWorkTheStickToo) {
    Press({200, 200});
    PointerTo({200, 260});
    EXPECT_EQ(walker->move, Vector2(0, 1));
    Release({200, 260});
    EXPECT_EQ(walker->move, Vector2(0, 0));
}

} // namespace
