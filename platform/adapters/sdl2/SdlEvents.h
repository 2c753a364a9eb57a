#pragma once
// SDL's events in our own terms. The pump translates each event and hands it to a sink; the
// default sink feeds engine::Input. Mouse and touch positions are window pixels with the origin at
// the bottom-left, as mainstream engines report them.
#include <cstdint>
#include <functional>

#include "platform/core/Vector2.h"
#include "platform/input/KeyCode.h"

union SDL_Event;

namespace engine::sdl {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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
    virtual void CloseRequested() {}
    virtual void Resized(int /*drawableWidth*/, int /*drawableHeight*/) {}
};

// Feeds engine::Input: keys and mouse buttons as key codes, "Mouse X"/"Mouse Y" from motion
// (0.1 per pixel, the mainstream default sensitivity), scroll, the pointer position. Touches go
// to `touchHandler` (the touch queue of the input layer).
class InputSink : public EventSink {
public:
    std::function<void(const TouchPoint&)> touchHandler;
    std::function<void()> closeHandler;
    std::function<void(int, int)> resizeHandler;
    void Key(KeyCode key, bool down) override;
    void MousePosition(Vector2 pixels) override;
    void MouseMotion(Vector2 delta) override;
    void MouseButton(int button, bool down) override;
    void Scroll(Vector2 delta) override;
    void Touch(const TouchPoint& touch) override;
    void CloseRequested() override;
    void Resized(int w, int h) override;
};

// SDL keycode → our key code; KeyCode::None for keys we do not name.
KeyCode KeyCodeFromSdl(std::int32_t sdlKeycode);
// SDL button number (1 left, 2 middle, 3 right, 4, 5) → our mouse button (0 left, 1 right,
// 2 middle, 3, 4); -1 for others.
int MouseButtonFromSdl(int sdlButton);

struct EventContext {
    int windowWidth = 1;   // window units, for flipping y and scaling touches
    int windowHeight = 1;
    float pixelScale = 1; // drawable pixels per window unit
};

// One event. Mouse events SDL synthesises from touches are dropped: touches arrive as touches.
void TranslateEvent(const SDL_Event& event, const EventContext& context, EventSink& sink);
// Drains SDL's queue; returns the number of events read.
int PumpEvents(const EventContext& context, EventSink& sink);

} // namespace engine::sdl
