/*
 * Moves an object along a spline by distance. Each frame Step calls Prepare, which resolves the
 * path and rebuilds the curve if its points changed; it then turns progress into a distance, takes
 * off paused time, advances according to mode and calls Place. Position is carried between frames
 * as a fraction, so when a bent path changes length the walker stays at the same share of it.
 */
#include "platform/services/SplineWalker.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"
#include "platform/services/ServicesSystem.h"

namespace engine {
namespace {
enum Warn : unsigned { WarnNoPath = 1, WarnShortPath = 2, WarnSpeed = 4 };
} // namespace

CORNER_ENUM(SplineWalkerMode, {"Once", SplineWalkerMode::Once}, {"Loop", SplineWalkerMode::Loop},
            {"PingPong", SplineWalkerMode::PingPong});

CORNER_REGISTER(SplineWalker) {
    t.Field("path", &SplineWalker::path);
    t.Field("pathName", &SplineWalker::pathName);
    t.Field("speed", &SplineWalker::speed);
    t.Field("lookForward", &SplineWalker::lookForward);
    t.Field("upright", &SplineWalker::upright);
    t.Field("mode", &SplineWalker::mode);
    t.Field("progress", &SplineWalker::progress);
    t.Field("onEnd", &SplineWalker::onEnd);
    t.Method("Pause", static_cast<void (SplineWalker::*)(float)>(&SplineWalker::Pause));
    t.Method("Resume", &SplineWalker::Resume);
    t.Method("Restart", &SplineWalker::Restart);
}

void SplineWalker::OnEnable() { ServicesSystem::Get().Add(this); }
void SplineWalker::OnDisable() { ServicesSystem::Get().Remove(this); }

// Step runs every frame, so a bit already set keeps a lasting problem from being logged again
// until the code that finds it gone clears the bit.
void SplineWalker::Warn(unsigned bit, const std::string& text) {
    if (warned_ & bit) return;
    warned_ |= bit;
    Log::Warning("SplineWalker '" + name() + "': " + text);
}

void SplineWalker::Pause(float seconds) {
    if (std::isnan(seconds)) {
        Log::Warning("SplineWalker '" + name() +
                     "': Pause with a duration that is not a number "
                     "ignored");
        return;
    }
    paused_ = true;
    // A pauseLeft_ of 0 while paused_ is set means wait for Resume; zero, negative and infinite
    // durations all end up there.
    pauseLeft_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
}

void SplineWalker::Resume() {
    paused_ = false;
    pauseLeft_ = 0;
}

void SplineWalker::Restart() {
    Resume();
    progress = 0;
    finished_ = false;
    direction_ = 1;
    // Makes the next Step set the pose even if progress was already 0.
    placed_ = false;
}

SplinePath* SplineWalker::ResolvePath() {
    // Also false once the referenced path has been destroyed, in which case pathName is looked up
    // again.
    if (path) return path.get();
    if (pathName.empty()) {
        Warn(WarnNoPath, "no path set (path or pathName)");
        return nullptr;
    }
    GameObject* go = World::Get().FindPath(pathName, false);
    if (!go) go = World::Get().FindName(pathName, false);
    SplinePath* found = go ? go->GetComponent<SplinePath>() : nullptr;
    if (!found) {
        Warn(WarnNoPath, "pathName '" + pathName + "' names no active object with a SplinePath");
        return nullptr;
    }
    // Kept so that later frames skip the lookup; changing pathName afterwards has no effect while
    // this path lives.
    path = Ref<SplinePath>(found);
    warned_ &= ~WarnNoPath;
    return found;
}

bool SplineWalker::Prepare() {
    SplinePath* p = ResolvePath();
    if (!p) return false;
    // Rebuild only when a point moved or the list changed. The points are read into storage
    // kept from frame to frame, so a walker on an unchanged path allocates nothing.
    p->WorldPoints(points_);
    if (points_ != builtFrom_ || p->closed != builtClosed_ || !curve_.valid()) {
        builtFrom_.swap(points_);
        builtClosed_ = p->closed;
        curve_.Build(builtFrom_, builtClosed_);
        // The curve changed under the walker, so it must be placed again even while paused or
        // finished.
        placed_ = false;
    }
    if (!curve_.valid()) {
        Warn(WarnShortPath, "path '" + p->name() + "' needs at least two separate points");
        return false;
    }
    warned_ &= ~WarnShortPath;
    return true;
}

void SplineWalker::Place(float distance) {
    transform().SetPosition(curve_.PointAt(distance));
    if (!lookForward) return;
    // The heading follows the actual travel: on the way back with a speed of -2 the two sign flips
    // cancel, and it faces along the tangent.
    Vector3 ahead =
        curve_.TangentAt(distance) * static_cast<float>(direction_) * (speed < 0 ? -1.0f : 1.0f);
    if (upright) ahead.y = 0;
    // A heading too short to normalise keeps the last one (a cusp, a vertical stretch).
    if (ahead.sqrMagnitude() > 1e-10f) transform().SetRotation(Quaternion::LookRotation(ahead));
}

void SplineWalker::Step(float dt) {
    if (!Prepare()) return;
    if (!std::isfinite(speed)) {
        Warn(WarnSpeed, "speed is not a number; standing still");
        return;
    }
    warned_ &= ~WarnSpeed;
    const float length = curve_.length();
    float distance = Mathf::Clamp01(std::isfinite(progress) ? progress : 0.0f) * length;

    float walk = dt;
    if (paused_) {
        if (pauseLeft_ <= 0)
            walk = 0; // until Resume
        else if (dt < pauseLeft_) {
            pauseLeft_ -= dt;
            walk = 0;
        } else { // the timer runs out within this frame: walk the rest of it
            // With 0.01 s of pause left and a dt of 0.03, 0.02 s is walked. This must come before
            // Resume, which zeroes pauseLeft_.
            walk = dt - pauseLeft_;
            Resume();
        }
    }
    if (finished_) walk = 0;

    bool reachedEnd = false;
    if (walk > 0 && speed != 0) {
        distance += speed * static_cast<float>(direction_) * walk;
        switch (mode) {
        case SplineWalkerMode::Once:
            if (distance >= length || distance <= 0) {
                // Which end counts depends on the sign of speed: the far one for a positive speed,
                // 0 for a negative one. Touching the other end just clamps.
                reachedEnd = (speed > 0) == (distance >= length);
                distance = Mathf::Clamp(distance, 0.0f, length);
            }
            break;
        case SplineWalkerMode::Loop:
            distance = std::fmod(distance, length);
            if (distance < 0) distance += length;
            break;
        case SplineWalkerMode::PingPong:
            // Fold the distance back into the path, turning round at each end passed.
            distance = std::fmod(distance, 2 * length);
            // On a path of length 10, a step to 13 folds to 7 and turns back; on the way back, -3
            // becomes 17, then 3, and turns forwards again.
            if (distance < 0) distance += 2 * length;
            if (distance > length) {
                distance = 2 * length - distance;
                direction_ = -direction_;
            }
            break;
        }
    }
    // Only a walker that moved (or has never been placed) sets its pose, so one standing still
    // leaves its object to whoever else moves it.
    float newProgress = length > 0 ? distance / length : 0.0f;
    if (!placed_ || newProgress != progress) Place(distance);
    progress = newProgress;
    placed_ = true;
    if (reachedEnd) {
        finished_ = true;
        // Raised last because a listener may call Restart; progress or finished_ written after it
        // would undo that.
        onEnd.Invoke();
    }
}

} // namespace engine
