#pragma once
// Eases a held key into an analogue axis value, the way a stick would move.
namespace Corvane::Helpers {

enum class Axis { Forward = 0, Backward = 1, Left = 2, Right = 3 };

class InputHelper {
public:
    // Moves `from` towards the key's end of the axis while the key is held (`lerpIn`) and back to
    // 0 while it is not, at `speed` units a second of scaled frame time. Not clamped: one step may
    // pass the end a little before the next call snaps it there.
    static float GetKeyAxis(Axis axis, float from, bool lerpIn, float speed);
    // The same with the frame time given (tests and fixed steps).
    static float GetKeyAxis(Axis axis, float from, bool lerpIn, float speed, float deltaTime);
};

} // namespace Corvane::Helpers
