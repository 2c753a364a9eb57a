#pragma once
// The frame's input, as every component reads it. Sources (the window adapter, the QA runner,
// tests, on-screen touch controls) queue events or set held axis values; the InputSystem applies
// them at the start of each frame, so a key pressed "now" is down for the whole next frame.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"
#include "platform/loop/EngineSystem.h"

namespace engine {

class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By name ("e" and "E" are both accepted for letters, as mainstream engines do).
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();

    // "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel". GetAxis is smoothed for
    // keys; GetAxisRaw is the unsmoothed value.
    static float GetAxis(std::string_view axis);
    static float GetAxisRaw(std::string_view axis);
    // "Fire1", "Fire2", "Jump".
    static bool GetButton(std::string_view button);
    static bool GetButtonDown(std::string_view button);
    static bool GetButtonUp(std::string_view button);

    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Sources.
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);
    // Down this frame, up the next.
    static void QueueKeyPress(KeyCode key);
    // A held axis value that wins over keys and mouse until cleared (NaN clears).
    static void SetAxisOverride(std::string_view axis, float value);
    static void ClearAxisOverrides();
    // Adds to this frame's value of an axis (touch look pads, mouse motion).
    static void AddAxisDelta(std::string_view axis, float delta);
    static void QueueMousePosition(Vector2 position);
    static void QueueScroll(Vector2 delta);

    static bool IsKnownAxis(std::string_view axis);
    static void Reset();
    // Applies queued events; the InputSystem calls it at the start of the frame.
    static void BeginFrame(float unscaledDeltaTime);
};

class InputSystem final : public EngineSystem {
public:
    static InputSystem& Get();
    int order() const override { return -1000; }
    const char* systemName() const override { return "Input"; }
    void BeginFrame() override;
};

} // namespace engine
