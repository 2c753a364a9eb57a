#pragma once
// The real game, headless: booted on the repository's assets with a fresh data folder, silent
// audio and no advertising provider. Tests load its real scenes (LoadScene) or run QA scripts
// with `options`.
#include <string>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/services/Ads.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class GameFixture : public EngineFixture {
public:
    void SetUp() override {
        EngineFixture::SetUp();
        options.headless = true;
        options.assets = std::string(CORNER_SOURCE_DIR) + "/assets";
        options.dataDir = (temp_ / "data").string();
        ASSERT_TRUE(corner::Boot(options));
        engine::AudioSystem::Get().UseNullBackend();
        engine::Ads::SetProvider(nullptr);
    }
    void TearDown() override {
        engine::Ads::Offline().Reset();
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }

    // Loads a scene of the build list and lets it start.
    void LoadScene(const std::string& name) {
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(name)) << name;
        Frames(2);
    }

    corner::Options options;
};

} // namespace corner::test
