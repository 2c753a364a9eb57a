/*
 * Keeps a source's playback as voices: at most one main voice for the clip, plus a list of
 * one-shots. Playing creates a voice and registers the source; the audio system then repairs the
 * fields, advances the voices and reads them for mixing once a frame. Each voice takes its samples
 * and layout when it starts and moves only through AdvanceVoices or SetTime. A voice that runs out
 * is removed, and isPlaying follows from which voices remain unpaused.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(AudioRolloffMode, {"Logarithmic", AudioRolloffMode::Logarithmic},
            {"Linear", AudioRolloffMode::Linear});

CORNER_REGISTER(AudioSource) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("loop", &AudioSource::loop);
    t.Field("mute", &AudioSource::mute);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("ignoreListenerPause", &AudioSource::ignoreListenerPause);
    t.Field("panStereo", &AudioSource::panStereo);
    t.Field("spatialBlend", &AudioSource::spatialBlend);
    t.Field("minDistance", &AudioSource::minDistance);
    t.Field("maxDistance", &AudioSource::maxDistance);
    t.Field("rolloffMode", &AudioSource::rolloffMode);
    t.Field("priority", &AudioSource::priority);
    t.Method("Play", &AudioSource::Play);
    t.Method("PlayDelayed", &AudioSource::PlayDelayed);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

namespace {
// A voice counts as over this close to its end, so float frame times do not leave a clip
// "playing" for one more frame.
constexpr double kEndTolerance = 1e-6;
std::uint64_t nextVoiceId = 1;
} // namespace

// The whole text is the key, so a message repeated every frame is logged once per source, while
// another bad value, which changes the text, is logged again.
void AudioSource::Warn(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) != warned_.end()) return;
    warned_.push_back(what);
    Log::Warning("AudioSource on '" + name() + "': " + what);
}

// The copied buffer pointer keeps the samples alive if the clip goes away; clipIdentity serves
// only as an address to compare in DropChangedClip.
AudioSource::Voice AudioSource::MakeVoice(const AudioClip& c) const {
    Voice v;
    v.id = nextVoiceId++;
    v.clipIdentity = &c;
    v.samples = c.data();
    v.channels = c.channels();
    v.frequency = c.frequency();
    v.frames = c.samples();
    v.length = c.lengthAsDouble();
    v.startFrame = Time::frameCount();
    return v;
}

// Nothing watches the public `clip` field, so a change is noticed when a query or update calls
// this, which is why main_ is mutable. Clearing the clip drops the voice too; one-shots are left
// alone.
void AudioSource::DropChangedClip() const {
    // Giving a playing source another clip stops it, as game code expects.
    if (main_ && main_->clipIdentity != clip.get()) main_.reset();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Warn("can not play a disabled audio source");
        return;
    }
    AudioClip* c = clip.get();
    if (!c) {
        Log::Warning("AudioSource on '" + name() + "' has no clip to play");
        return;
    }
    // Has to come before the resume test: a paused voice of the previous clip would otherwise
    // resume instead of the new clip starting.
    DropChangedClip();
    if (main_ && main_->paused) {
        main_->paused = false;
        return;
    }
    // An empty clip (a file that failed to load) plays silence of length 0: nothing.
    if (c->empty()) {
        main_.reset();
        return;
    }
    // Replaces a voice that is still sounding; the fresh id makes the renderer start it as a new
    // one.
    main_ = MakeVoice(*c);
    AudioSystem::Get().Register(this);
}

void AudioSource::PlayDelayed(float delay) {
    if (!std::isfinite(delay) || delay < 0) {
        Log::Warning("AudioSource on '" + name() + "': PlayDelayed(" + ToString(delay) +
                     ") needs a delay of 0 or more seconds");
        return;
    }
    // Cleared first so that Play starts afresh instead of resuming a paused voice. Play may still
    // refuse, hence the test of main_ before the delay is set.
    main_.reset();
    Play();
    if (main_) main_->delay = delay;
}

void AudioSource::Stop() {
    main_.reset();
    oneShots_.clear();
}

// Only voices that exist now are paused; a one-shot started afterwards plays.
void AudioSource::Pause() {
    if (main_) main_->paused = true;
    for (auto& v : oneShots_)
        v.paused = true;
}

void AudioSource::UnPause() {
    if (main_) main_->paused = false;
    for (auto& v : oneShots_)
        v.paused = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot was given no clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Warn("can not play a disabled audio source");
        return;
    }
    if (std::isnan(volumeScale)) {
        Log::Warning("AudioSource on '" + name() + "': PlayOneShot volume scale is NaN");
        return;
    }
    if (oneShot->empty()) return;
    Voice v = MakeVoice(*oneShot);
    // Negative scales become 0, but there is no upper limit here: a scale of 2 doubles the gain.
    v.volumeScale = std::max(0.0f, volumeScale);
    oneShots_.push_back(std::move(v));
    AudioSystem::Get().Register(this);
}

// A voice waiting out its delay counts as playing, a paused one does not.
bool AudioSource::isPlaying() const {
    DropChangedClip();
    if (main_ && !main_->paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [](const Voice& v) { return !v.paused; });
}

float AudioSource::time() const {
    DropChangedClip();
    return main_ ? static_cast<float>(main_->time) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    DropChangedClip();
    if (!std::isfinite(seconds)) {
        Log::Warning("AudioSource on '" + name() + "': time " + ToString(seconds) +
                     " is not a time");
        return;
    }
    if (!main_) return;
    // Seeking past the end stops just short of it: 10 in a 2 second clip becomes 1.999999, and the
    // voice ends on a later advance. The inner max keeps the range valid for very short clips.
    main_->time = std::clamp<double>(seconds, 0.0, std::max(0.0, main_->length - kEndTolerance));
    // A changed serial makes the renderer leave its own cursor and jump to the new time.
    main_->serial++;
}

int AudioSource::timeSamples() const {
    DropChangedClip();
    return main_ ? static_cast<int>(main_->time * main_->frequency) : 0;
}

void AudioSource::SetTimeSamples(int samples) {
    DropChangedClip();
    if (!main_) return;
    // Goes through seconds so that clamping and the serial change stay in one place: 22050 at
    // 44100 Hz becomes 0.5.
    SetTime(static_cast<float>(static_cast<double>(samples) / main_->frequency));
}

void AudioSource::AdvanceVoices(double dt) {
    DropChangedClip();
    const std::int64_t frame = Time::frameCount();
    // Scales clip time but not the delay. At pitch 0 the time stands still, so the voice never
    // reaches its end and still counts as playing.
    const double rate = Mathf::Clamp(pitch, 0.0f, 3.0f);
    // Returns false once the voice has ended.
    auto advance = [&](Voice& v, bool loops) {
        // Started during this frame's updates: its time starts with the next frame.
        if (v.paused || v.startFrame == frame) return true;
        double step = dt;
        if (v.delay > 0) {
            if (step <= v.delay + kEndTolerance) {
                v.delay = std::max(0.0, v.delay - step);
                return true;
            }
            // The rest of the frame after the delay is played: with 0.02 s of delay left and a
            // step of 0.05 s, the clip advances by 0.03 s.
            step -= v.delay;
            v.delay = 0;
        }
        v.time += step * rate;
        if (v.time < v.length - kEndTolerance) return true;
        if (!loops || v.length <= 0) return false;
        // Keeps the overshoot so loops stay in time: 2.03 in a 2 second clip continues at 0.03.
        v.time = std::fmod(v.time, v.length);
        // A time just below the length passes the end test above but is unchanged by fmod, so it
        // is set to the start here.
        if (v.time >= v.length - kEndTolerance) v.time = 0;
        return true;
    };
    if (main_ && !advance(*main_, loop)) main_.reset();
    // One-shots end after one pass, whatever the source's `loop` says.
    std::erase_if(oneShots_, [&](Voice& v) { return !advance(v, false); });
}

// Ids come from one shared counter, so at most one voice matches. The flag later decides whether a
// voice enters the renderer at its counted time or at the top of the clip.
void AudioSource::MarkSubmitted(std::uint64_t voiceId) {
    if (main_ && main_->id == voiceId) main_->submitted = true;
    for (auto& v : oneShots_)
        if (v.id == voiceId) v.submitted = true;
}

void AudioSource::SanitizeFields() {
    // Returns true when it replaced the value. It runs before each clamp or comparison, since
    // those give no useful answer for NaN.
    auto fix = [&](float& field, float fallback, const char* what) {
        if (std::isfinite(field)) return false;
        Warn(std::string(what) + " " + ToString(field) + " is not a number; using " +
             ToString(fallback));
        field = fallback;
        return true;
    };
    fix(volume, 1.0f, "volume");
    volume = Mathf::Clamp01(volume);
    fix(pitch, 1.0f, "pitch");
    if (pitch < 0)
        Warn("pitch " + ToString(pitch) + " would play backwards, which is not supported; using 0");
    pitch = Mathf::Clamp(pitch, 0.0f, 3.0f);
    fix(panStereo, 0.0f, "panStereo");
    panStereo = Mathf::Clamp(panStereo, -1.0f, 1.0f);
    fix(spatialBlend, 0.0f, "spatialBlend");
    spatialBlend = Mathf::Clamp01(spatialBlend);
    if (!fix(minDistance, 1.0f, "minDistance") && minDistance < 0) {
        Warn("minDistance " + ToString(minDistance) + " is negative; using 0");
        minDistance = 0;
    }
    fix(maxDistance, 500.0f, "maxDistance");
    if (maxDistance <= minDistance) {
        // Attenuation divides by the difference of the two distances, so it must not be zero:
        // minDistance 10 gives 10.11, and 0 gives 0.01.
        const float fixed = minDistance * 1.01f + 0.01f;
        Warn("maxDistance " + ToString(maxDistance) + " must exceed minDistance " +
             ToString(minDistance) + "; using " + ToString(fixed));
        maxDistance = fixed;
    }
    priority = std::clamp(priority, 0, 256);
}

// Registers even when nothing plays, so the fields are still repaired each frame. Play registers
// again, which the system ignores.
void AudioSource::OnEnable() {
    AudioSystem::Get().Register(this);
    // Scene sources without a clip are only used for one-shots: nothing to play, nothing to say.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    AudioSystem::Get().Unregister(this);
}

// May follow OnDisable; stopping and unregistering a second time change nothing.
void AudioSource::OnDestroy() {
    Stop();
    AudioSystem::Get().Unregister(this);
}

AudioSource* AudioSource::MakeTemporary(AudioClip* c, const Vector3& position, float volume,
                                        float spatialBlend) {
    GameObject* go = GameObject::Create("One shot audio");
    go->transform().SetPosition(position);
    // Built inactive so the source is set up before it wakes.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = c;
    source->volume = Mathf::Clamp01(std::isnan(volume) ? 1.0f : volume);
    source->spatialBlend = spatialBlend;
    // Off, so that waking the object does not start the clip in OnEnable ahead of the explicit
    // Play below.
    source->playOnAwake = false;
    // Tells the audio system to destroy the object once nothing plays on it, which also covers a
    // clip that turns out to be empty.
    source->temporary_ = true;
    go->SetActive(true);
    source->Play();
    return source;
}

AudioSource* AudioSource::PlayClipAtPoint(AudioClip* c, const Vector3& position, float volume) {
    if (!c) {
        Log::Warning("AudioSource.PlayClipAtPoint was given no clip");
        return nullptr;
    }
    return MakeTemporary(c, position, volume, 1.0f);
}

AudioSource* AudioSource::PlayClip2D(AudioClip* c, float volume) {
    if (!c) {
        Log::Warning("AudioSource.PlayClip2D was given no clip");
        return nullptr;
    }
    return MakeTemporary(c, Vector3::zero(), volume, 0.0f);
}

} // namespace engine
