#pragma once
// AudioSource: plays clips on a scene object, flat (2D) or from its position (3D, by
// spatialBlend), with volume, pitch, loop, distance falloff and a priority. The audio system keeps
// its time on the main thread in real (unscaled) time, so isPlaying ends exactly when the clip
// would: after length / pitch seconds; a loop never ends. Disabling the source or deactivating
// its object stops it; so does destroying it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1 };

class AudioSource : public Behaviour {
    CORNER_COMPONENT(AudioSource, Behaviour)
public:
    // Scene-set. Out-of-range values are clamped where they are used (and written back once a
    // frame): volume and spatialBlend to 0..1, pitch to 0..3, panStereo to -1..1.
    Ref<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;
    bool ignoreListenerPause = false;
    float panStereo = 0.0f;
    float spatialBlend = 0.0f;  // 0: flat, 1: fully positional
    float minDistance = 1.0f;   // full volume up to here
    float maxDistance = 500.0f; // silent from here on
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128; // 0 most important, 256 least; decides who sounds when voices run out

    // Starts the clip from the beginning (a paused source resumes instead). No clip: a warning.
    void Play();
    // Starts after `delay` seconds of real time; isPlaying is true while it waits.
    void PlayDelayed(float delay);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever plays, at volume × volumeScale; it counts for isPlaying.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f) {
        PlayOneShot(oneShot.get(), volumeScale);
    }

    bool isPlaying() const;
    // Position in the clip, seconds and sample frames. Setting it moves a playing or paused clip.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // A temporary object at `position` that plays the clip fully positional and destroys itself
    // when done. Returns its source (null without a clip).
    static AudioSource* PlayClipAtPoint(AudioClip* clip, const Vector3& position,
                                        float volume = 1.0f);
    // The same, flat: for interface sounds that must not fade with distance.
    static AudioSource* PlayClip2D(AudioClip* clip, float volume = 1.0f);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Audio system bookkeeping.
    struct Voice {
        std::uint64_t id = 0;
        std::uint32_t serial = 0;
        const AudioClip* clipIdentity = nullptr;
        AudioClip::Samples samples;
        int channels = 1;
        int frequency = 44100;
        std::int64_t frames = 0;
        double length = 0;
        double time = 0;
        double delay = 0;
        float volumeScale = 1.0f;
        bool paused = false;
        bool submitted = false; // has been handed to the backend at least once
        std::int64_t startFrame = -1;
    };
    // Advances every voice by `dt` seconds of real time; returns false once nothing plays.
    void AdvanceVoices(double dt);
    const std::optional<Voice>& mainVoice() const { return main_; }
    const std::vector<Voice>& oneShots() const { return oneShots_; }
    bool temporary() const { return temporary_; }
    void MarkSubmitted(std::uint64_t voiceId);
    // Fixes out-of-range fields once a frame, with one warning per source for each bad value.
    void SanitizeFields();

private:
    static AudioSource* MakeTemporary(AudioClip* clip, const Vector3& position, float volume,
                                      float spatialBlend);
    Voice MakeVoice(const AudioClip& c) const;
    void DropChangedClip() const;
    void Warn(const std::string& what);

    mutable std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
    bool temporary_ = false;
    std::vector<std::string> warned_;
};

} // namespace engine
