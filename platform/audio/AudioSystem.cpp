/*
 * Turns the registered sources into one ranked list of voices per frame and hands it to the
 * backend. FrameUpdate repairs each source, advances its time, computes gains against the active
 * listener, sorts, cuts the list to kMaxVoices and submits it. Sources and listeners enter and
 * leave through the register calls and are held as references that are tested before use. The
 * backend pointer is never null, because the null backend takes the place of a missing one, so
 * Submit needs no check.
 */
#include "platform/core/SmallSort.h"
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

AudioSystem& AudioSystem::Get() {
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() : backend_(std::make_unique<NullAudioBackend>()) {}

void AudioSystem::UseNullBackend() { backend_ = std::make_unique<NullAudioBackend>(); }

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
}

void AudioSystem::Shutdown() {
    // Close the device while the rest of the program is still there.
    UseNullBackend();
    // Lets go of the sample buffers that the last snapshot still shares.
    last_.voices.clear();
}

// Called on enable and again whenever a voice starts, so a source already in the list is ignored;
// a duplicate would be advanced twice a frame.
void AudioSystem::Register(AudioSource* source) {
    for (auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s.get() == source; });
}

void AudioSystem::RegisterListener(AudioListener* listener) {
    // Removing first moves a listener that registers again to the back, the place activeListener
    // looks at first, and clears dead entries before the count below.
    UnregisterListener(listener);
    listeners_.emplace_back(listener);
    if (listeners_.size() > 1)
        Log::Warning("Audio: " + std::to_string(listeners_.size()) +
                     " audio listeners are enabled; only the one on '" + listener->name() +
                     "' is heard");
}

void AudioSystem::UnregisterListener(AudioListener* listener) {
    std::erase_if(listeners_,
                  [&](const Ref<AudioListener>& l) { return !l || l.get() == listener; });
}

AudioListener* AudioSystem::activeListener() const {
    for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it)
        if (*it) return it->get();
    return nullptr;
}

// Without a listener the defaults of ListenerPose stand.
ListenerPose AudioSystem::listenerPose() const {
    ListenerPose pose;
    if (AudioListener* l = activeListener()) {
        pose.position = l->transform().position();
        pose.right = l->transform().right();
    }
    return pose;
}

// Past the two early returns the distance lies strictly between the limits. With limits 1 and 11,
// Linear gives 0.5 at distance 6. With limits 1 and 5, the logarithmic mode has a floor of 0.2 and
// gives (0.5 - 0.2) / 0.8 = 0.375 at distance 2.
float AudioSystem::Attenuation(float distance, float minDistance, float maxDistance,
                               int rolloffMode) {
    if (distance <= minDistance) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    if (rolloffMode == static_cast<int>(AudioRolloffMode::Linear))
        return (maxDistance - distance) / (maxDistance - minDistance);
    // Inverse distance, lowered so that it reaches exactly zero at maxDistance.
    const float floor = minDistance / maxDistance;
    return (minDistance / distance - floor) / (1.0f - floor);
}

void AudioSystem::ComputeGains(const AudioSource& source, float volume,
                               const ListenerPose& listener, float& left, float& right) {
    // Balance law: centre is full on both sides, full right silences the left.
    auto pan = [](float p, float& l, float& r) {
        // A pan of 0.5 gives left 0.5 and right 1; a pan of -1 gives left 1 and right 0.
        l = std::min(1.0f, 1.0f - p);
        r = std::min(1.0f, 1.0f + p);
    };
    float l2, r2;
    pan(Mathf::Clamp(source.panStereo, -1.0f, 1.0f), l2, r2);
    const float blend = Mathf::Clamp01(source.spatialBlend);
    float l3 = 0, r3 = 0, attenuation = 0;
    if (blend > 0) {
        const Vector3 offset = source.transform().position() - listener.position;
        const float distance = offset.magnitude();
        attenuation = Attenuation(distance, source.minDistance, source.maxDistance,
                                  static_cast<int>(source.rolloffMode));
        // The dot product is 1 for a source straight to the right, -1 to the left and 0 ahead or
        // behind. Almost on top of the listener there is no usable direction, so the sound is
        // centred.
        const float side =
            distance > 1e-4f ? Vector3::Dot(offset / distance, listener.right) : 0.0f;
        pan(Mathf::Clamp(side, -1.0f, 1.0f), l3, r3);
    }
    // Falloff touches only the positional share: with blend 0.5, both pans at 1 and attenuation
    // 0.2, the result is 0.6 of the volume.
    left = volume * Mathf::Lerp(l2, l3 * attenuation, blend);
    right = volume * Mathf::Lerp(r2, r3 * attenuation, blend);
}

void AudioSystem::FrameUpdate(float) {
    // Audio runs in real time: a paused game (time scale 0) still plays its menu music.
    const double dt = Time::unscaledDeltaTime();
    const bool listenerPaused = AudioListener::pause();
    const ListenerPose pose = listenerPose();
    const float master = AudioListener::volume();

    // Kept from frame to frame, so a steady frame allocates nothing.
    std::vector<Candidate>& candidates = candidates_;
    candidates.clear();
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::vector<Ref<AudioSource>>& live = live_;
    // The loop walks a copy, so sources that register or unregister on the way cannot upset the
    // iteration.
    live.assign(sources_.begin(), sources_.end());
    for (auto& ref : live) {
        AudioSource* s = ref.get();
        if (!s) continue;
        // Comes before the gains are computed, because Attenuation needs maxDistance above
        // minDistance.
        s->SanitizeFields();
        if (!(listenerPaused && !s->ignoreListenerPause)) s->AdvanceVoices(dt);
        // Checked after advancing, so a temporary object is given up in the same frame its clip
        // ends. During a listener pause its time stands still and it stays.
        if (s->temporary() && !s->isPlaying()) {
            if (!s->gameObject().pendingDestroy()) Destroy(&s->gameObject());
            continue;
        }
        const bool paused = listenerPaused && !s->ignoreListenerPause;
        // A muted source gets zero gain but keeps its voices and its time, so unmuting continues
        // mid-clip.
        const float sourceVolume = s->mute ? 0.0f : Mathf::Clamp01(s->volume) * master;
        auto add = [&](const AudioSource::Voice& v, bool loop) {
            if (v.delay > 0 || v.frames <= 0) return;
            Candidate c;
            c.source = s;
            c.voice.id = v.id;
            c.voice.serial = v.serial;
            c.voice.samples = v.samples;
            c.voice.channels = v.channels;
            c.voice.frequency = v.frequency;
            c.voice.frames = v.frames;
            // A voice the device has not heard of starts at the top of the clip even if it was
            // started between frames and the main thread has counted one frame already; only a
            // moved voice (time set) starts where it was put.
            c.voice.position = (v.submitted || v.serial > 0) ? v.time * v.frequency : 0.0;
            c.voice.pitch = Mathf::Clamp(s->pitch, 0.0f, 3.0f);
            c.voice.loop = loop;
            // Paused voices are still sent, because the mixer forgets a voice missing from the
            // snapshot together with its cursor.
            c.voice.paused = v.paused || paused;
            ComputeGains(*s, sourceVolume * v.volumeScale, pose, c.voice.gainLeft,
                         c.voice.gainRight);
            c.priority = s->priority;
            c.loudness = std::max(c.voice.gainLeft, c.voice.gainRight);
            candidates.push_back(std::move(c));
        };
        if (const auto& m = s->mainVoice()) add(*m, s->loop);
        for (const auto& v : s->oneShots())
            add(v, false);
    }
    // Priority decides before loudness: a quiet voice at 0 goes ahead of a loud one at 128. Equal
    // voices keep their order, so the cut does not flicker between them.
    SmallStableSort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.priority != b.priority) return a.priority < b.priority;
                         return a.loudness > b.loudness;
                     });
    // Voices cut here keep advancing on the main thread; one that was heard before comes back at
    // its current time.
    if (candidates.size() > std::size_t(kMaxVoices)) candidates.resize(kMaxVoices);

    last_.voices.clear();
    for (auto& c : candidates) {
        // Marked only after the cut, so a voice that did not make it still counts as unheard by
        // the backend.
        c.source->MarkSubmitted(c.voice.id);
        last_.voices.push_back(std::move(c.voice));
    }
    // Drops the references but keeps the storage for the next frame.
    live.clear();
    backend_->Submit(last_);
}

} // namespace engine
