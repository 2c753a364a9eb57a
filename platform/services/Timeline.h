#pragma once
// Timeline: a cut-scene player. Tracks, set inline in the scene (format in docs/services.md):
//   transform tracks  — keyed local position and rotation for a target (a camera's move),
//                        Linear or Smooth (easing in and out of every key);
//   caption tracks    — timed texts shown on a target text (any component with the text
//                        interface); between captions the text is empty, and with
//                        `hideWhenEmpty` the target object is hidden too;
//   activation tracks — a target object active exactly between `start` and `end`.
// Time runs in scaled seconds (unscaled with `useUnscaledTime`) in frame step 5.
//
// Play starts (or resumes after Pause; starts over after the end) and applies the tracks at
// once. At `duration` the timeline applies its last frame, stops and raises onFinished — or,
// with `loop`, wraps round. Stop halts it and rewinds to 0 without touching what the tracks set
// and without onFinished.
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/SceneEvent.h"
#include "platform/object/FieldTraits.h"

namespace engine {

enum class TimelineInterpolation { Linear, Smooth };

struct TransformKey {
    float time = 0.0f;
    Vector3 position;
    Quaternion rotation;
    static void Reflect(RecordBuilder<TransformKey>& b);
};

struct TransformTrack {
    Ref<Transform> target;
    TimelineInterpolation interpolation = TimelineInterpolation::Linear;
    bool animatePosition = true;
    bool animateRotation = true;
    std::vector<TransformKey> keys; // in time order
    static void Reflect(RecordBuilder<TransformTrack>& b);
};

struct Caption {
    float start = 0.0f;
    float end = 0.0f;
    std::string text;
    static void Reflect(RecordBuilder<Caption>& b);
};

struct CaptionTrack {
    Ref<GameObject> target; // the object carrying the text
    bool hideWhenEmpty = false;
    std::vector<Caption> captions;
    static void Reflect(RecordBuilder<CaptionTrack>& b);
};

struct ActivationTrack {
    Ref<GameObject> target;
    float start = 0.0f;
    float end = 0.0f;
    static void Reflect(RecordBuilder<ActivationTrack>& b);
};

class Timeline : public Behaviour {
    CORNER_COMPONENT(Timeline, Behaviour)
public:
    // Seconds. 0: the end of the last key, caption or activation, filled in when the component
    // wakes.
    float duration = 0.0f;
    bool playOnAwake = true; // plays when the scene starts
    bool loop = false;
    bool useUnscaledTime = false;
    std::vector<TransformTrack> transformTracks;
    std::vector<CaptionTrack> captionTracks;
    std::vector<ActivationTrack> activationTracks;
    SceneEvent onFinished;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    // Jumps to `seconds` (clamped to 0..duration) and applies the tracks there; a time that is
    // not a number is logged and ignored.
    void SetTime(float seconds);
    // Applies every track at the current time.
    void Evaluate();
    // The end of the last key, caption or activation.
    float ContentEnd() const;

    // Moves the clock by `dt` seconds (the ServicesSystem calls it each frame).
    void Advance(float dt);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyTransform(const TransformTrack& track) const;
    void ApplyCaption(size_t index);
    void ApplyActivation(size_t index);

    bool playing_ = false;
    float time_ = 0.0f;
    // What each caption and activation track last applied, so targets are written only on a
    // change: caption index (-1 none), active flag; -2 = nothing applied yet.
    std::vector<int> captionShown_;
    std::vector<int> activationShown_;
    std::vector<bool> warnedCaption_;
};

} // namespace engine
