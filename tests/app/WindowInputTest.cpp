// SDL's events in our terms: key codes, bottom-left pixel positions, touches with small finger
// ids, and SDL's mouse events made up from touches dropped.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <vector>

#include "platform/adapters/sdl2/SdlEvents.h"
#include "platform/input/Input.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
using namespace engine;

namespace {

// Feeds hand-filled SDL events to the translator and keeps what comes out, one list per kind of
// call, so a dropped event shows as a list that did not grow. The translation tests open no
// window; kWindow supplies the size they need. The last test starts one step later, handing touch
// points to the real InputSink and reading them back through Input after engine frames.
struct Recorder : sdl::EventSink {
    std::vector<std::pair<KeyCode, bool>> keys;
    std::vector<Vector2> positions, motions;
    std::vector<sdl::TouchPoint> touches;
    int closes = 0;
    void Key(KeyCode k, bool down) override { keys.push_back({k, down}); }
    void MousePosition(Vector2 p) override { positions.push_back(p); }
    void MouseMotion(Vector2 d) override { motions.push_back(d); }
    void Touch(const sdl::TouchPoint& t) override { touches.push_back(t); }
    void CloseRequested() override { ++closes; }
};

// A 200 by 100 window keeps the flip from top-left to bottom-left easy to follow: y 20 becomes 100
// - 20 = 80.
const sdl::EventContext kWindow{200, 100, 1.0f};

} // namespace

TEST(WindowInputTest, SdlKeysMapToOurKeyCodes) {
    const std::pair<SDL_Keycode, KeyCode> table[] = {
        {SDLK_a, KeyCode::A},
        {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},
        {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return},
        {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_BACKSPACE, KeyCode::Backspace},
        {SDLK_DELETE, KeyCode::Delete},
        {SDLK_F1, KeyCode::F1},
        {SDLK_F12, KeyCode::F12},
        {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_9, KeyCode::Keypad9},
        {SDLK_UP, KeyCode::UpArrow},
        {SDLK_LEFT, KeyCode::LeftArrow},
        {SDLK_LSHIFT, KeyCode::LeftShift},
        {SDLK_RCTRL, KeyCode::RightControl},
        {SDLK_LALT, KeyCode::LeftAlt},
        {SDLK_AUDIOPLAY, KeyCode::None},
    };
    for (const auto& [sdlKey, ours] : table)
        EXPECT_EQ(sdl::KeyCodeFromSdl(sdlKey), ours) << SDL_GetKeyName(sdlKey);
    // SDL counts left, middle and right as 1, 2 and 3, while here right is 1 and middle is 2, so
    // merely subtracting one would swap them.
    EXPECT_EQ(sdl::MouseButtonFromSdl(SDL_BUTTON_RIGHT), 1);
    EXPECT_EQ(sdl::MouseButtonFromSdl(SDL_BUTTON_MIDDLE), 2);
}

TEST(WindowInputTest, EventsBecomeBottomLeftPixelsAndTouchMadeMouseIsDropped) {
    Recorder r;
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 10;
    e.motion.y = 20;
    e.motion.xrel = 3;
    e.motion.yrel = 5;
    sdl::TranslateEvent(e, kWindow, r);
    ASSERT_EQ(r.positions.size(), 1u);
    EXPECT_EQ(r.positions[0], Vector2(10, 80));
    EXPECT_EQ(r.motions[0], Vector2(3, -5)) << "moving the mouse up is positive";

    // The same motion again with only its source changed, so the touch marker alone decides that
    // it is dropped.
    e.motion.which = SDL_TOUCH_MOUSEID;
    sdl::TranslateEvent(e, kWindow, r);
    // SDL_Event is a union whose kinds share storage, so it is started afresh before another kind
    // is filled in.
    e = {};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    sdl::TranslateEvent(e, kWindow, r);
    EXPECT_EQ(r.positions.size(), 1u) << "mouse events made up from touches are dropped";

    e = {};
    e.type = SDL_FINGERDOWN;
    // Too large for 32 bits, as SDL's finger ids are 64-bit values.
    e.tfinger.fingerId = 9876543210LL;
    e.tfinger.x = 0.25f;
    // Finger positions are fractions of the window: x is 0.25 * 200 = 50, and y, measured from the
    // bottom, is (1 - 0.25) * 100 = 75.
    e.tfinger.y = 0.25f;
    sdl::TranslateEvent(e, kWindow, r);
    ASSERT_EQ(r.touches.size(), 1u);
    EXPECT_EQ(r.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(r.touches[0].position, Vector2(50, 75));
    e.tfinger.touchId = SDL_MOUSE_TOUCHID;
    sdl::TranslateEvent(e, kWindow, r);
    EXPECT_EQ(r.touches.size(), 1u) << "touches made up from the mouse are dropped";

    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_e;
    e.key.repeat = 1;
    sdl::TranslateEvent(e, kWindow, r);
    EXPECT_TRUE(r.keys.empty()) << "key repeats are not new presses";
    e.key.repeat = 0;
    sdl::TranslateEvent(e, kWindow, r);
    ASSERT_EQ(r.keys.size(), 1u);
    EXPECT_EQ(r.keys[0], std::make_pair(KeyCode::E, true));

    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    sdl::TranslateEvent(e, kWindow, r);
    EXPECT_EQ(r.closes, 1);
}

class WindowInputSinkTest : public EngineFixture {};

TEST_F(WindowInputSinkTest, FingersGetSmallIdsThatAreReusedAfterLifting) {
    sdl::InputSink sink;
    auto touch = [&](std::int64_t id, TouchPhase phase, Vector2 p) {
        sdl::TouchPoint t;
        t.fingerId = id;
        t.phase = phase;
        t.position = p;
        sink.Touch(t);
    };
    touch(900000001, TouchPhase::Began, {10, 10});
    touch(900000002, TouchPhase::Began, {50, 50});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    touch(900000001, TouchPhase::Ended, {10, 10});
    Frames(2);
    // Id 1 is still held by the second finger, so the new one should get 0, not 2.
    touch(900000003, TouchPhase::Began, {70, 70});
    Frames(1);
    bool reused = false;
    // With the second finger still down, the new one is looked up by position, since its index is
    // not what the test is about.
    for (int i = 0; i < Input::touchCount(); ++i)
        if (Input::GetTouch(i).position == Vector2(70, 70))
            reused = Input::GetTouch(i).fingerId == 0;
    EXPECT_TRUE(reused) << "the lifted finger's id is free again";
}

} // namespace corner::test
