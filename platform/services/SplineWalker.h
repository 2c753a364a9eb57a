#pragma once
// SplineWalker: moves its object along a SplinePath at a constant `speed` (units per second of
// scaled game time, measured along the curve), turning it to face the way it goes when
// `lookForward` is set. Driven by the ServicesSystem in frame step 5. An `upright` walker (a
// person, a cart on the floor) turns about the world's up axis only: where the path climbs or
// drops it keeps its heading level instead of pitching with the curve, and on a stretch that
// runs straight up or down it keeps the heading it had.
//
// The path is `path`, or — for walkers on templates, which cannot name scene objects — the
// SplinePath on the scene object that `pathName` names ("Routes/Front"), found on first use.
//
// Pause(seconds) stops the walker where it is. With seconds > 0 it walks on by itself once that
// much scaled time has passed (the rest of that frame is walked, so no distance is lost); with
// 0 or less it waits for Resume(). The latest Pause wins: a Pause(0) during a timed pause cancels
// the timer, a new timed pause replaces the old one. Resume() walks on at once.
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/SceneEvent.h"
#include "platform/services/SplineCurve.h"
#include "platform/services/SplinePath.h"

namespace engine {

// Once: stop at the end and raise onEnd. Loop: start again from the beginning (seamless on a
// closed path). PingPong: turn round at each end.
enum class SplineWalkerMode { Once, Loop, PingPong };

class SplineWalker : public Behaviour {
    CORNER_COMPONENT(SplineWalker, Behaviour)
public:
    Ref<SplinePath> path;
    std::string pathName;
    float speed = 1.0f;
    bool lookForward = true;
    bool upright = false;
    SplineWalkerMode mode = SplineWalkerMode::Once;
    // 0..1 along the path: where the walk starts, then where the walker is.
    float progress = 0.0f;
    // Raised once when a Once walk reaches its end.
    SceneEvent onEnd;

    void Pause(float seconds);
    void Pause() { Pause(0.0f); }
    void Resume();
    // Back to the start, walking forwards, not paused or finished.
    void Restart();
    bool isPaused() const { return paused_; }
    // Scaled seconds until a timed pause ends by itself (0 when not paused or paused until
    // Resume).
    float pauseTimeLeft() const { return paused_ ? pauseLeft_ : 0.0f; }
    // A Once walk that has reached its end.
    bool isFinished() const { return finished_; }
    // +1 towards the end, -1 back (ping-pong on its way back).
    int direction() const { return direction_; }
    // Length of the path's curve in world units (0 while it has no usable path).
    float pathLength() const { return curve_.length(); }

    // One step of `dt` scaled seconds (the ServicesSystem calls it each frame).
    void Step(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    SplinePath* ResolvePath();
    bool Prepare();
    void Place(float distance);
    void Warn(unsigned bit, const std::string& text);

    SplineCurve curve_;
    std::vector<Vector3> builtFrom_;
    std::vector<Vector3> points_; // this frame's points, before they are compared
    bool builtClosed_ = false;
    bool paused_ = false;
    float pauseLeft_ = 0.0f;
    bool finished_ = false;
    int direction_ = 1;
    bool placed_ = false;
    unsigned warned_ = 0;
};

} // namespace engine
