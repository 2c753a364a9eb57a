// The frame's Input state from queued sources: keys, axes (smoothed and raw), buttons, mouse,
// touches with phases, and the layers the on-screen controls write.
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/input/Cursor.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Adds nothing to the fixture, which supplies Frames and Seconds. Queued events show up once a
// frame has run, so the tests queue first, advance, and then read.
class InputTest : public corner::test::EngineFixture {};

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    Input::QueueKeyDown(KeyCode::E);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::E));
    // Key lookup by string ignores case here: "e" and, further down, "E" both find KeyCode::E.
    EXPECT_TRUE(Input::GetKey("e"));
    EXPECT_TRUE(Input::anyKeyDown());
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::E));
    EXPECT_TRUE(Input::GetKey(KeyCode::E));
    EXPECT_FALSE(Input::anyKeyDown());
    Input::QueueKeyUp(KeyCode::E);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp("E"));
    EXPECT_FALSE(Input::GetKey(KeyCode::E));

    // A queued press is a down and an up together. They are spread over two frames, so that
    // neither edge is lost to code that polls once a frame.
    Input::QueueKeyPress(KeyCode::Space);
    Frames(1);
    EXPECT_TRUE(Input::GetButtonDown("Jump"));
    Frames(1);
    EXPECT_TRUE(Input::GetButtonUp("Jump"));
    EXPECT_FALSE(Input::GetButton("Jump"));

    // Button and position are queued separately and land in the same frame. Mouse button 0 also
    // drives "Fire1", and the position has z = 0.
    Input::QueueMouseButtonDown(0);
    Input::QueueMousePosition({300, 200});
    Frames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_TRUE(Input::mousePosition() == Vector3(300, 200, 0));
}

TEST_F(InputTest, UnknownNamesWarnNamingThemAndReadNothing) {
    // Must exist before the calls below, so that their warnings are captured for the loop at the
    // end.
    LogCapture log;
    EXPECT_FALSE(Input::GetKey("Jumpp"));
    EXPECT_FALSE(Input::GetKeyDown("Jumpp"));
    EXPECT_EQ(Input::GetAxis("Sideways"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Sideways"), 0.0f);
    EXPECT_FALSE(Input::GetButton("Fire9"));
    EXPECT_FALSE(Input::GetMouseButton(9));
    Input::SetAxisOverride("Sideways", 1);
    // With no touches, GetTouch still returns a Touch, with fingerId 0, and logs a warning instead
    // of failing.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    for (const char* name : {"Jumpp", "Sideways", "Fire9", "9", "GetTouch(0)"})
        EXPECT_TRUE(log.Contains(LogType::Warning, name)) << name;
    // Trying to override an unknown name does not register it as an axis.
    EXPECT_FALSE(Input::IsKnownAxis("Sideways"));
}

TEST_F(InputTest, GetAxisIsSmoothedAndGetAxisRawIsNot) {
    // 60 frames a second, 3 units a second: 0.05 a frame.
    Input::QueueKeyDown(KeyCode::D);
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.05f, 1e-5);
    // Ten frames in all: 10 * 0.05 = 0.5.
    Frames(9);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5);
    // Thirty frames would add up to 1.5, so this reaches the clamp; the comparison is exact
    // because the value must stop at 1.
    Frames(20);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f) << "never beyond 1";

    // Reversing snaps through zero instead of sliding back.
    Input::QueueKeyUp(KeyCode::D);
    Input::QueueKeyDown(KeyCode::LeftArrow);
    // The smoothed value stood at 1. It restarts from 0 and takes one step, giving -0.05 and not
    // 0.95.
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.05f, 1e-5);

    // Letting go glides back to zero.
    Frames(29);
    Input::QueueKeyUp(KeyCode::LeftArrow);
    // The 30 frames on the left arrow brought the value to -1, and one step back gives -0.95.
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.95f, 1e-5);
    // More frames than the 19 or so needed, to show that the glide stops at exactly 0 and does not
    // swing past it.
    Frames(30);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);

    // An override (the QA "axis" command) wins over keys until cleared with NaN.
    Input::QueueKeyDown(KeyCode::W);
    Input::SetAxisOverride("Vertical", -0.5f);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Vertical"), -0.5f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), -0.5f);
    Input::SetAxisOverride("Vertical", std::nanf(""));
    // Clearing works without another frame: W went down in the frame already run, so the raw value
    // is 1 at once.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, ACapturedPointerSitsUnderTheCrosshair) {
    // The screen size is shared state, so it is saved here and put back at the end for the tests
    // that follow.
    const int w = Screen::width(), h = Screen::height();
    Screen::SetSize(800, 600);
    Input::QueueMousePosition({10, 20});
    Frames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
    // Locking acts on the next read, with no frame in between. The pointer reports the middle of
    // 800 x 600, and the real position is kept for the unlock.
    Cursor::SetLockState(CursorLockMode::Locked);
    EXPECT_EQ(Input::mousePosition(), Vector3(400, 300, 0));
    Cursor::SetLockState(CursorLockMode::None);
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0)) << "freed where it was";
    Screen::SetSize(w, h);
}

TEST_F(InputTest, MouseMotionAndHeldAxesFromOnScreenControls) {
    // A free pointer does not turn the view; a captured one does.
    Input::QueueMouseMotion({10, -4});
    Frames(1);
    EXPECT_EQ(Input::GetAxisRaw("Mouse X"), 0.0f) << "the pointer is free";
    Cursor::SetLockState(CursorLockMode::Locked);
    // Reading 1.0 below, not 2.0, shows that the motion queued while the pointer was free was
    // dropped and not saved up. The scale is 0.1 per unit: 10 gives 1 and -4 gives -0.4.
    Input::QueueMouseMotion({10, -4});
    Frames(1);
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 1.0f, 1e-6);
    EXPECT_NEAR(Input::GetAxisRaw("Mouse Y"), -0.4f, 1e-6);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "motion lasts one frame";

    // A held stick value adds to the keys and stays within -1..1; it is seen at once.
    Input::SetHeldAxis("Vertical", 0.6f);
    EXPECT_NEAR(Input::GetAxisRaw("Vertical"), 0.6f, 1e-6);
    Input::QueueKeyDown(KeyCode::W);
    Frames(1);
    // 0.6 from the stick plus 1 from the key makes 1.6, cut to 1.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    // Put back to 0 because a held value stays until it is set again, unlike the delta added next,
    // which is gone after one frame.
    Input::SetHeldAxis("Vertical", 0);
    Input::AddAxisDeltaNow("Mouse Y", 0.25f);
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 0.25f, 1e-6);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);

    // A key held by an on-screen button is down in this very frame.
    Input::SetKeyHeldNow(KeyCode::Q, true);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    Frames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    // The release is immediate too: GetKeyUp is true before another frame runs.
    Input::SetKeyHeldNow(KeyCode::Q, false);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
    Input::QueueTouchDown(7, {100, 100});
    Frames(1);
    // Asserted rather than expected, as the lines after it read touch 0.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    // The index follows the order of landing, not the finger id: finger 7 stays at index 0 and the
    // new finger 8 takes index 1.
    Input::QueueTouchDown(8, {500, 300});
    Input::QueueTouchMove(7, {110, 130});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    Touch moved = Input::GetTouch(0);
    EXPECT_EQ(moved.phase, TouchPhase::Moved);
    // The delta is measured from the previous position: (110 - 100, 130 - 100) = (10, 30).
    EXPECT_EQ(moved.deltaPosition, Vector2(10, 30));
    EXPECT_EQ(moved.position, Vector2(110, 130));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);

    Input::QueueTouchUp(7, {110, 130});
    Input::QueueTouchCancel(8);
    // Finished touches stay listed for one frame so that their last phase can be read, then they
    // drop out of the count.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);

    // A tap that lands and lifts before a frame runs is still seen landing, then lifting; a
    // second tap at the same place soon after counts as a double tap.
    Input::QueueTouchDown(1, {110, 130});
    Input::QueueTouchUp(1, {110, 130});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The first tap of the pair is finger 7's touch, which lifted at this same point. The ids
    // differ, so the match rests on place and time.
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Seconds(1);
    Input::QueueTouchDown(1, {110, 130});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1) << "too late for a multi-tap";
}

TEST_F(InputTest, ResetClearsStateAndTheCursor) {
    Input::QueueKeyDown(KeyCode::E);
    Input::QueueTouchDown(1, {1, 1});
    Input::SetHeldAxis("Horizontal", 1);
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    // Running a frame turns the queued events into live state, so Reset has more to clear than a
    // queue. The checks after it read straight away, without a frame.
    Frames(1);
    Input::Reset();
    EXPECT_FALSE(Input::GetKey(KeyCode::E));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
}

} // namespace
