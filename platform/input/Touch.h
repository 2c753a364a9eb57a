#pragma once
// One finger on a touch screen, as Input::GetTouch reports it for the current frame.
#include "platform/core/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};      // screen pixels, y up from the bottom-left
    Vector2 deltaPosition{}; // motion since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1; // quick taps at the same place count up
};

} // namespace engine
