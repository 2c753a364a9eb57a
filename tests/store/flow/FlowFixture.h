#pragma once
// A headless engine with a fresh in-memory preferences store and a build list of stand-in scenes
// named as the store's, so scene switches can be observed.
#include "platform/app/PreferencesStore.h"
#include "platform/object/Time.h"
#include "tests/store/flow/FlowTestText.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class FlowFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A store on a file of its own, so saves can be seen.
        engine::PreferencesStore::SetCurrent(nullptr);
        engine::PreferencesStore::Open(temp_ / "data" / "prefs.json");
        engine::Time::SetTimeScale(1);
        for (const char* name : {"Loading", "Timeline", "Main", "GamePlay"})
            WriteAsset(std::string("scenes/") + name + ".json",
                       std::string(R"({"scene": ")") + name + R"(", "objects": []})");
        WriteAsset("build.json", R"({"scenes": ["Loading", "Timeline", "Main", "GamePlay"]})");
        ASSERT_TRUE(engine::SceneManager::LoadBuildList());
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    engine::PreferencesStore& prefs() { return engine::PreferencesStore::Current(); }
    // What a fresh start would read from the disk.
    engine::PreferencesStore Saved() const {
        // What was saved reaches the disk once handed to the writer at the end of the frame.
        engine::PreferencesStore::Current().WaitForWriter();
        engine::PreferencesStore saved;
        saved.Load(temp_ / "data" / "prefs.json");
        return saved;
    }
    std::string scene() const { return engine::SceneManager::activeSceneName(); }
};

} // namespace corner::test
