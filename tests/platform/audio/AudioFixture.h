#pragma once
// A fresh engine with the silent backend, the listener's globals back at their defaults, and
// clips made in memory.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class AudioFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::AudioSystem::Get().UseNullBackend();
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::AudioSystem::Get().UseNullBackend();
        engine::AudioListener::SetVolume(1.0f);
        engine::AudioListener::SetPause(false);
    }

    // A mono clip of `seconds` at `rate`, every sample `value` (or a ramp when asked).
    engine::AudioClip* MakeClip(double seconds, float value = 0.5f, int rate = 44100,
                                int channels = 1) {
        const int frames = static_cast<int>(seconds * rate + 0.5);
        clips_.push_back(engine::AudioClip::Create("clip", frames, channels, rate));
        std::vector<float> data(std::size_t(frames) * channels, value);
        clips_.back()->SetData(data, 0);
        return clips_.back().get();
    }
    engine::AudioClip* MakeClip(std::vector<float> data, int rate, int channels) {
        const int frames = static_cast<int>(data.size()) / channels;
        clips_.push_back(engine::AudioClip::Create("clip", frames, channels, rate));
        clips_.back()->SetData(data, 0);
        return clips_.back().get();
    }

    // A source on a new object, not playing yet.
    engine::AudioSource* MakeSource(engine::AudioClip* clip, const char* name = "Speaker") {
        auto* go = engine::GameObject::Create(name);
        auto* source = go->AddComponent<engine::AudioSource>();
        source->clip = clip;
        return source;
    }

    std::vector<std::unique_ptr<engine::AudioClip>> clips_;
};

} // namespace corner::test
