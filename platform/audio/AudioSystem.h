#pragma once
// The audio step of the frame (step 5, after animation): advances every source's time in real
// (unscaled) time on the main thread, works out each voice's gains from the listener, and hands
// the result to the backend. Backends: the null one (headless, --mute, no device) keeps nothing;
// the device one (SDL) mixes and plays.
// The app chooses the backend (SetBackend), as it installs the renderer.
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/core/Vector3.h"
#include "platform/loop/EngineSystem.h"
#include "platform/object/Ref.h"

namespace engine {

class AudioSource;
class AudioListener;

// Where the listener is and which way its right points; sources are placed against it.
struct ListenerPose {
    Vector3 position;
    Vector3 right{1, 0, 0};
};

class AudioSystem final : public EngineSystem {
public:
    static AudioSystem& Get();

    // Mixed voices at most; the others keep their time silently (by priority, then loudness).
    static constexpr int kMaxVoices = 32;

    const char* systemName() const override { return "Audio"; }
    void FrameUpdate(float dt) override;
    void Shutdown() override;

    void UseNullBackend();
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    const char* backendName() const { return backend_->name(); }

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void RegisterListener(AudioListener* listener);
    void UnregisterListener(AudioListener* listener);
    AudioListener* activeListener() const;
    ListenerPose listenerPose() const;

    // Final gains of a voice at `volume` from a source at `position` (what the mixer applies).
    static void ComputeGains(const AudioSource& source, float volume, const ListenerPose& listener,
                             float& left, float& right);
    // Distance attenuation, 1 up to minDistance and 0 from maxDistance on.
    static float Attenuation(float distance, float minDistance, float maxDistance, int rolloffMode);

    // The voices handed to the backend in the last frame.
    const MixSnapshot& lastSnapshot() const { return last_; }

private:
    AudioSystem();
    std::unique_ptr<AudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    MixSnapshot last_;
};

} // namespace engine
