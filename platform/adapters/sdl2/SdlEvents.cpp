/*
 * Turns SDL events into calls on an EventSink and feeds engine::Input from them. PumpEvents passes
 * each queued event to TranslateEvent, which maps key and button codes, scales window units to
 * drawable pixels and flips y so that it grows upwards. InputSink then queues the results on
 * Input. Its finger table is the state kept between events, and it relies on a finger's down event
 * coming before its moves and its up.
 */
#include "platform/adapters/sdl2/SdlEvents.h"

#include <SDL2/SDL.h>

#include "platform/input/Input.h"

namespace engine::sdl {

// Tries the value ranges first and the switch last. SDL gives keys without a character values far
// above ASCII, so the tests do not overlap. A result of None makes TranslateEvent drop the key.
KeyCode KeyCodeFromSdl(std::int32_t k) {
    // Printable ASCII and the control keys below 128 share their values with our key codes.
    if (k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_RETURN || k == SDLK_ESCAPE ||
        k == SDLK_DELETE)
        return static_cast<KeyCode>(k);
    if (k >= 32 && k < 127) {
        // Capitals fold to lower case, so 'A' (65) becomes 'a' (97). A character that KeyCodeName
        // has no name for gives None.
        if (k >= 'A' && k <= 'Z') k += 'a' - 'A';
        const auto code = static_cast<KeyCode>(k);
        return KeyCodeName(code).empty() ? KeyCode::None : code;
    }
    // SDL numbers F1 to F12 in one run and F13 to F15 in another, hence two ranges. They meet in
    // our codes: F12 gives 293 and F13 gives 294.
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(282 + (k - SDLK_F1));
    if (k >= SDLK_F13 && k <= SDLK_F15) return static_cast<KeyCode>(294 + (k - SDLK_F13));
    // SDL places keypad 0 after keypad 9, so it cannot join this range and is left to the switch.
    // Keypad 5 gives 257 + 4 = 261.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<KeyCode>(257 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return KeyCode::Keypad0;
    case SDLK_KP_PERIOD:
        return KeyCode::KeypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyCode::KeypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyCode::KeypadMultiply;
    case SDLK_KP_MINUS:
        return KeyCode::KeypadMinus;
    case SDLK_KP_PLUS:
        return KeyCode::KeypadPlus;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_KP_EQUALS:
        return KeyCode::KeypadEquals;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_INSERT:
        return KeyCode::Insert;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_NUMLOCKCLEAR:
        return KeyCode::Numlock;
    case SDLK_CAPSLOCK:
        return KeyCode::CapsLock;
    case SDLK_SCROLLLOCK:
        return KeyCode::ScrollLock;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_LGUI:
        return KeyCode::LeftWindows;
    case SDLK_RGUI:
        return KeyCode::RightWindows;
    case SDLK_MODE:
        return KeyCode::AltGr;
    case SDLK_HELP:
        return KeyCode::Help;
    case SDLK_PRINTSCREEN:
        return KeyCode::Print;
    case SDLK_SYSREQ:
        return KeyCode::SysReq;
    case SDLK_PAUSE:
        return KeyCode::Pause;
    case SDLK_MENU:
        return KeyCode::Menu;
    case SDLK_CLEAR:
        return KeyCode::Clear;
    default:
        return KeyCode::None;
    }
}

// SDL counts middle before right and our numbers put right before middle, so subtracting 1 would
// swap the two.
int MouseButtonFromSdl(int b) {
    switch (b) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

void TranslateEvent(const SDL_Event& e, const EventContext& c, EventSink& sink) {
    // A zero or negative scale counts as 1, so positions neither collapse to zero nor change sign.
    const float s = c.pixelScale > 0 ? c.pixelScale : 1.0f;
    // The base for flipping y, in drawable pixels. A window 720 high at scale 2 gives 1440, and a
    // mouse y of 100 becomes 1440 - 200 = 1240.
    const float height = static_cast<float>(c.windowHeight) * s;
    switch (e.type) {
    case SDL_QUIT:
        sink.CloseRequested();
        break;
    case SDL_WINDOWEVENT:
        // SDL also sends SDL_QUIT when the last window is closed, so one click on the close button
        // can reach CloseRequested twice.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            sink.CloseRequested();
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            sink.Resized(static_cast<int>(static_cast<float>(e.window.data1) * s),
                         static_cast<int>(static_cast<float>(e.window.data2) * s));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped here, so a held key gives a single down.
        if (e.key.repeat) break;
        const KeyCode k = KeyCodeFromSdl(e.key.keysym.sym);
        if (k != KeyCode::None) sink.Key(k, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        sink.MousePosition(
            {static_cast<float>(e.motion.x) * s, height - static_cast<float>(e.motion.y) * s});
        // A delta has no origin, so y only changes sign and the height plays no part.
        sink.MouseMotion(
            {static_cast<float>(e.motion.xrel) * s, -static_cast<float>(e.motion.yrel) * s});
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        const int b = MouseButtonFromSdl(e.button.button);
        if (b < 0) break;
        // The position goes first, so the press is queued after the pointer has reached the place
        // SDL reports for it.
        sink.MousePosition(
            {static_cast<float>(e.button.x) * s, height - static_cast<float>(e.button.y) * s});
        sink.MouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        float dx = e.wheel.preciseX, dy = e.wheel.preciseY;
        // SDL marks wheels set to reversed scrolling; negating both axes restores the physical
        // direction.
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
        sink.Scroll({dx, dy});
        break;
    }
    case SDL_TEXTINPUT:
        // The sink gets a view into the event's own buffer, which the next poll overwrites, so a
        // sink that keeps the text must copy it.
        sink.Text(e.text.text);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break; // made up from the mouse
        // Finger coordinates are 0..1 across the window, y down.
        const float w = static_cast<float>(c.windowWidth) * s;
        TouchPoint t;
        t.fingerId = static_cast<std::int64_t>(e.tfinger.fingerId);
        // A lifted finger becomes Ended; Canceled is not produced here.
        t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                           : TouchPhase::Moved;
        // A finger a quarter of the way down a 720 pixel window has y 0.25 and lands at 0.75 * 720
        // = 540.
        t.position = {e.tfinger.x * w, (1.0f - e.tfinger.y) * height};
        t.delta = {e.tfinger.dx * w, -e.tfinger.dy * height};
        sink.Touch(t);
        break;
    }
    default:
        break;
    }
}

int PumpEvents(const EventContext& context, EventSink& sink) {
    SDL_Event e;
    int n = 0;
    // The context is fixed for the whole drain, so events queued behind a resize still use the old
    // height and scale. Events that TranslateEvent drops are counted too.
    while (SDL_PollEvent(&e)) {
        TranslateEvent(e, context, sink);
        ++n;
    }
    return n;
}

void InputSink::Key(KeyCode key, bool down) {
    if (down)
        Input::QueueKeyDown(key);
    else
        Input::QueueKeyUp(key);
}
void InputSink::MousePosition(Vector2 p) { Input::QueueMousePosition(p); }
void InputSink::MouseMotion(Vector2 d) { Input::QueueMouseMotion(d); }
void InputSink::MouseButton(int button, bool down) {
    if (down)
        Input::QueueMouseButtonDown(button);
    else
        Input::QueueMouseButtonUp(button);
}
void InputSink::Scroll(Vector2 d) { Input::QueueScroll(d); }
void InputSink::Text(std::string_view utf8) { Input::QueueText(utf8); }
void InputSink::Touch(const TouchPoint& t) {
    auto it = fingers_.find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
        // A second down for a known finger means its up was missed. The old touch is cancelled
        // under its small id before a new one starts.
        if (it != fingers_.end()) Input::QueueTouchCancel(it->second);
        // The finger's own old entry does not count as taken, so a restarted finger may get the
        // same id back.
        auto taken = [&](int v) {
            for (auto& [sdlId, small] : fingers_)
                if (small == v && sdlId != t.fingerId) return true;
            return false;
        };
        // Picks the lowest free id: with 0 and 2 in use, the new finger gets 1.
        int id = 0;
        while (taken(id))
            ++id;
        fingers_[t.fingerId] = id;
        Input::QueueTouchDown(id, t.position);
        return;
    }
    if (it == fingers_.end()) return; // a finger that touched before the window saw it
    if (t.phase == TouchPhase::Moved) {
        Input::QueueTouchMove(it->second, t.position);
    } else {
        if (t.phase == TouchPhase::Canceled)
            Input::QueueTouchCancel(it->second);
        else
            Input::QueueTouchUp(it->second, t.position);
        // Erasing comes last because the calls above still read the id through the iterator; it
        // also frees the id for the next finger.
        fingers_.erase(it);
    }
}
void InputSink::CloseRequested() {
    // Handlers are optional, and calling an empty std::function would throw.
    if (closeHandler) closeHandler();
}
void InputSink::Resized(int w, int h) {
    if (resizeHandler) resizeHandler(w, h);
}

} // namespace engine::sdl
