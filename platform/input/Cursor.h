#pragma once
// The mouse cursor as the game wants it; the window adapter reads these each frame and carries
// them out (grab, relative mode, hide). Headless runs only keep the values.
namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
public:
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
    static bool visible();
    static void SetVisible(bool visible);
    // Unlocked and visible (tests; Input::Reset calls it).
    static void Reset();
};

} // namespace engine
