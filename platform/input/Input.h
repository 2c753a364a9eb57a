#pragma once
// The frame's input, as every component reads it. Sources (the window adapter, the QA runner,
// tests, on-screen touch controls) queue events or set held axis values; the InputSystem applies
// them at the start of each frame, so a key pressed "now" is down for the whole next frame.
// Screen positions are pixels with y up from the bottom-left corner.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/loop/EngineSystem.h"

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("e" and "E" are both accepted for letters, as mainstream engines do). An unknown
    // name is a warning naming it and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel". GetAxis is smoothed for
    // keys; GetAxisRaw is the unsmoothed value. An unknown axis is a warning and reads 0.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);
    // "Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel". Unknown: a warning, reads false.
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);

    static Vector3 mousePosition();
    // True once any mouse event (position, motion, button, wheel) has arrived: a desktop has a
    // mouse, a headless run or a phone has none until something acts as one.
    static bool mousePresent();
    static Vector2 mouseScrollDelta();
    // 0 left, 1 right, 2 middle, up to 6.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Fingers on the screen this frame, in the order they touched down.
    static int touchCount();
    // Index 0..touchCount()-1; out of range is a warning and gives an empty touch.
    static Touch GetTouch(int index);
    // The adapter sets this when the device has a touch screen.
    static bool touchSupported();
    static void SetTouchSupported(bool supported);
    // Text typed this frame (the adapter's text input); control keys arrive as keys.
    static const std::string& inputString();

    // ---- Sources: queued now, seen from the next frame's start on.
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    // Down this frame, up the next.
    static void QueueKeyPress(KeyCode key);
    static void QueueMouseButtonDown(int button);
    static void QueueMouseButtonUp(int button);
    static void QueueMousePosition(Vector2 position);
    // Relative motion in pixels (also while the cursor is locked); feeds "Mouse X"/"Mouse Y"
    // at 0.1 per pixel, as the mainstream default input map does.
    static void QueueMouseMotion(Vector2 delta);
    static void QueueScroll(Vector2 delta);
    static void QueueTouchDown(int fingerId, Vector2 position);
    static void QueueTouchMove(int fingerId, Vector2 position);
    static void QueueTouchUp(int fingerId, Vector2 position);
    static void QueueTouchCancel(int fingerId);
    static void QueueText(std::string_view text);

    // A held axis value that wins over keys and mouse until cleared (NaN clears). The QA
    // runner's "axis" command.
    static void SetAxisOverride(std::string_view axis, float value);
    static void ClearAxisOverrides();
    // Adds to the next frame's value of an axis (adapters, before the frame starts).
    static void AddAxisDelta(std::string_view axis, float delta);

    // ---- On-screen controls, which run after the frame's input was read: effective at once.
    // A held analog value added to the keys' value ("Horizontal"/"Vertical" stay within -1..1);
    // 0 releases it.
    static void SetHeldAxis(std::string_view axis, float value);
    // Adds to this frame's value of an axis (look pads).
    static void AddAxisDeltaNow(std::string_view axis, float delta);
    // Holds or releases a key from now on; a change shows as down/up in this frame.
    static void SetKeyHeldNow(KeyCode key, bool held);

    static bool IsKnownAxis(std::string_view axis);
    static bool IsKnownButton(std::string_view button);
    // Clears every state, queue and held value, and the cursor state.
    static void Reset();
    // Applies queued events; the InputSystem calls it at the start of the frame.
    static void BeginFrame(float unscaledDeltaTime);
};

// Applies the queued input at the start of each frame. Any queue call adds it to the Engine.
class InputSystem final : public EngineSystem {
public:
    static InputSystem& Get();
    const char* systemName() const override { return "Input"; }
    void BeginFrame() override;
};

} // namespace engine
