#pragma once
// SDL's events in our own terms. The pump translates each event and hands it to a sink; the
// default sink feeds engine::Input. Mouse and touch positions are window pixels with the origin at
// the bottom-left, as mainstream engines report them.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "platform/core/Vector2.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace engine::sdl {

struct TouchPoint {
    std::int64_t fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position; // pixels, bottom-left origin
    Vector2 delta;    // pixels since the previous report of this finger
};

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Key(KeyCode /*key*/, bool /*down*/) {}
    virtual void MousePosition(Vector2 /*pixels*/) {}
    virtual void MouseMotion(Vector2 /*deltaPixels*/) {} // y up
    virtual void MouseButton(int /*button*/, bool /*down*/) {}
    virtual void Scroll(Vector2 /*delta*/) {}
    virtual void Touch(const TouchPoint& /*touch*/) {}
    virtual void Text(std::string_view /*utf8*/) {}
    virtual void CloseRequested() {}
    virtual void Resized(int /*drawableWidth*/, int /*drawableHeight*/) {}
};

// Feeds engine::Input: keys, mouse buttons, motion (which Input turns into "Mouse X"/"Mouse Y"),
// scroll, the pointer position, typed text and touches. SDL's finger ids are large numbers;
// Input gets small ones, reused once a finger lifts.
class InputSink : public EventSink {
public:
    std::function<void()> closeHandler;
    std::function<void(int, int)> resizeHandler;
    void Key(KeyCode key, bool down) override;
    void MousePosition(Vector2 pixels) override;
    void MouseMotion(Vector2 delta) override;
    void MouseButton(int button, bool down) override;
    void Scroll(Vector2 delta) override;
    void Touch(const TouchPoint& touch) override;
    void Text(std::string_view utf8) override;
    void CloseRequested() override;
    void Resized(int w, int h) override;

private:
    std::map<std::int64_t, int> fingers_;
};

// SDL keycode → our key code; KeyCode::None for keys we do not name.
KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode);
// SDL button number (1 left, 2 middle, 3 right, 4, 5) → our mouse button (0 left, 1 right,
// 2 middle, 3, 4); -1 for others.
int MouseButtonFromSdl(int sdlButton);

struct EventContext {
    int windowWidth = 1; // window units, for flipping y and scaling touches
    int windowHeight = 1;
    float pixelScale = 1; // drawable pixels per window unit
};

// One event. Mouse events SDL makes up from touches, and touches it makes up from the mouse,
// are dropped: each tap or click arrives once, from the source that really reported it.
void TranslateEvent(const SDL_Event& event, const EventContext& context, EventSink& sink);
// Drains SDL's queue; returns the number of events read.
int PumpEvents(const EventContext& context, EventSink& sink);

} // namespace engine::sdl
