/*
 * Plays keyed motion, captions and on/off spans along one clock, time_. Advance moves the clock
 * while playing_ is set, Play may rewind it and SetTime places it directly; Evaluate then hands
 * every track to its Apply method. Motion is written on each evaluation, while captions and
 * activations remember what they last applied and touch their target only on a change. Awake has
 * to run first, as it puts the keys into the time order that the scan in ApplyTransform relies on.
 */
#include "platform/services/Timeline.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/services/ServicesSystem.h"
#include "platform/ui/TextDisplay.h"

namespace engine {

CORNER_ENUM(TimelineInterpolation, {"Linear", TimelineInterpolation::Linear},
            {"Smooth", TimelineInterpolation::Smooth});

void TransformKey::Reflect(RecordBuilder<TransformKey>& b) {
    b.Field("time", &TransformKey::time);
    b.Field("position", &TransformKey::position);
    b.Field("rotation", &TransformKey::rotation);
}

void TransformTrack::Reflect(RecordBuilder<TransformTrack>& b) {
    b.Field("target", &TransformTrack::target);
    b.Field("interpolation", &TransformTrack::interpolation);
    b.Field("animatePosition", &TransformTrack::animatePosition);
    b.Field("animateRotation", &TransformTrack::animateRotation);
    b.Field("keys", &TransformTrack::keys);
}

void Caption::Reflect(RecordBuilder<Caption>& b) {
    b.Field("start", &Caption::start);
    b.Field("end", &Caption::end);
    b.Field("text", &Caption::text);
}

void CaptionTrack::Reflect(RecordBuilder<CaptionTrack>& b) {
    b.Field("target", &CaptionTrack::target);
    b.Field("hideWhenEmpty", &CaptionTrack::hideWhenEmpty);
    b.Field("captions", &CaptionTrack::captions);
}

void ActivationTrack::Reflect(RecordBuilder<ActivationTrack>& b) {
    b.Field("target", &ActivationTrack::target);
    b.Field("start", &ActivationTrack::start);
    b.Field("end", &ActivationTrack::end);
}

CORNER_REGISTER(Timeline) {
    t.Field("duration", &Timeline::duration);
    t.Field("playOnAwake", &Timeline::playOnAwake);
    t.Field("loop", &Timeline::loop);
    t.Field("useUnscaledTime", &Timeline::useUnscaledTime);
    t.Field("transformTracks", &Timeline::transformTracks);
    t.Field("captionTracks", &Timeline::captionTracks);
    t.Field("activationTracks", &Timeline::activationTracks);
    t.Field("onFinished", &Timeline::onFinished);
    t.Method("Play", &Timeline::Play);
    t.Method("Pause", &Timeline::Pause);
    t.Method("Stop", &Timeline::Stop);
}

void Timeline::Awake() {
    for (size_t i = 0; i < transformTracks.size(); ++i) {
        auto& keys = transformTracks[i].keys;
        auto earlier = [](const TransformKey& a, const TransformKey& b) { return a.time < b.time; };
        if (!std::is_sorted(keys.begin(), keys.end(), earlier)) {
            Log::Warning("Timeline '" + name() + "': keys of transform track " + std::to_string(i) +
                         " are out of time order; sorted");
            // Stable, so keys with equal times keep their listed order; ApplyTransform lets the
            // last of them win at that moment, which makes a sudden jump possible.
            std::stable_sort(keys.begin(), keys.end(), earlier);
        }
    }
    // Once filled in, the length stays fixed, and tracks added later do not extend it. A last key
    // at 4 and a caption ending at 6 give 6.
    if (duration <= 0) duration = ContentEnd();
}

void Timeline::Start() {
    if (playOnAwake) Play();
}

// Registration is what brings the Advance calls. Disabling leaves playing_ and time_ alone, so a
// timeline enabled again carries on from where it was.
void Timeline::OnEnable() { ServicesSystem::Get().Add(this); }
void Timeline::OnDisable() { ServicesSystem::Get().Remove(this); }

// Starts from 0, so the result is never negative and a timeline without tracks gives 0.
float Timeline::ContentEnd() const {
    float end = 0;
    for (auto& t : transformTracks)
        for (auto& k : t.keys)
            end = std::max(end, k.time);
    for (auto& t : captionTracks)
        for (auto& c : t.captions)
            end = std::max(end, c.end);
    for (auto& a : activationTracks)
        end = std::max(end, a.end);
    return end;
}

void Timeline::Play() {
    if (playing_) return;
    const float d = duration > 0 ? duration : ContentEnd();
    if (time_ >= d && !loop) time_ = 0; // a finished cut-scene starts over
    playing_ = true;
    Evaluate();
}

void Timeline::Pause() { playing_ = false; }

void Timeline::Stop() {
    playing_ = false;
    time_ = 0;
}

// Leaves playing_ as it is and raises no event, even when the time lands on the end.
void Timeline::SetTime(float seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("Timeline '" + name() + "': SetTime with a time that is not a number ignored");
        return;
    }
    const float d = duration > 0 ? duration : ContentEnd();
    time_ = Mathf::Clamp(seconds, 0.0f, d);
    Evaluate();
}

void Timeline::Advance(float dt) {
    // The negated comparison refuses a NaN step along with negative ones; a NaN added to time_
    // would stay there.
    if (!playing_ || !(dt >= 0)) return;
    const float d = duration > 0 ? duration : ContentEnd();
    time_ += dt;
    if (time_ < d) {
        Evaluate();
        return;
    }
    if (loop && d > 0) {
        // The overshoot is kept: with d = 10, a step from 9.9 to 10.2 continues at 0.2, and a step
        // longer than several rounds still lands inside. A zero length cannot wrap, so it finishes
        // below even with loop set.
        time_ = std::fmod(time_, d);
        Evaluate();
        return;
    }
    time_ = d;
    Evaluate();
    // Cleared before the event so that a listener can call Play, which returns early while
    // playing_ is set; it then finds time_ at the end and starts over.
    playing_ = false;
    onFinished.Invoke();
}

void Timeline::Evaluate() {
    for (const TransformTrack& t : transformTracks)
        ApplyTransform(t);
    // Only new entries get the -2, so tracks already seen keep their memory. It matches no real
    // state, which forces the first write.
    captionShown_.resize(captionTracks.size(), -2);
    warnedCaption_.resize(captionTracks.size(), false);
    for (size_t i = 0; i < captionTracks.size(); ++i)
        ApplyCaption(i);
    activationShown_.resize(activationTracks.size(), -2);
    for (size_t i = 0; i < activationTracks.size(); ++i)
        ApplyActivation(i);
}

void Timeline::ApplyTransform(const TransformTrack& track) const {
    Transform* target = track.target.get();
    if (!target || track.keys.empty()) return;
    const auto& keys = track.keys;
    // The key pair around the current time; before the first and after the last the end key
    // holds.
    size_t next = 0;
    // Stops at the first key later than time_. At either end of the list a and b become the same
    // key, so u is 1 and that key holds.
    while (next < keys.size() && keys[next].time <= time_)
        ++next;
    const TransformKey& a = keys[next == 0 ? 0 : next - 1];
    const TransformKey& b = keys[next == keys.size() ? keys.size() - 1 : next];
    // Keys at 1 and 3 with time_ at 1.5 give u = 0.25, which Smooth turns into about 0.156. The
    // time comparison also prevents a division by zero for equal times.
    float u = b.time > a.time ? Mathf::Clamp01((time_ - a.time) / (b.time - a.time)) : 1.0f;
    if (track.interpolation == TimelineInterpolation::Smooth) u = u * u * (3.0f - 2.0f * u);
    if (track.animatePosition)
        target->SetLocalPosition(Vector3::LerpUnclamped(a.position, b.position, u));
    if (track.animateRotation)
        target->SetLocalRotation(Quaternion::Slerp(a.rotation, b.rotation, u));
}

void Timeline::ApplyCaption(size_t index) {
    const CaptionTrack& track = captionTracks[index];
    GameObject* target = track.target.get();
    if (!target) return;
    int showing = -1;
    // The end is exclusive, so back-to-back captions never compete; where captions overlap, the
    // first in the list wins. A caption ending exactly at the duration is already gone in the last
    // frame.
    for (size_t c = 0; c < track.captions.size(); ++c)
        if (track.captions[c].start <= time_ && time_ < track.captions[c].end) {
            showing = static_cast<int>(c);
            break;
        }
    // Comes after the target check, so a track without a target records nothing and is applied in
    // full once it has one.
    if (captionShown_[index] == showing) return;
    captionShown_[index] = showing;
    TextDisplay* text = nullptr;
    for (auto& c : target->components())
        if ((text = dynamic_cast<TextDisplay*>(c.get()))) break;
    if (!text) {
        if (!warnedCaption_[index])
            Log::Warning("Timeline '" + name() + "': caption target '" + target->name() +
                         "' has no text component");
        warnedCaption_[index] = true;
    } else {
        text->SetText(showing >= 0 ? track.captions[showing].text : std::string());
    }
    if (track.hideWhenEmpty) target->SetActive(showing >= 0);
}

void Timeline::ApplyActivation(size_t index) {
    const ActivationTrack& track = activationTracks[index];
    GameObject* target = track.target.get();
    if (!target) return;
    // With start 2 and end 5 the target is on at 2 and off at 5. A span that ends with the
    // timeline therefore leaves its target off.
    int active = track.start <= time_ && time_ < track.end ? 1 : 0;
    if (activationShown_[index] == active) return;
    activationShown_[index] = active;
    target->SetActive(active == 1);
}

} // namespace engine
