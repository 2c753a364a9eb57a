// A long play of the GamePlay scene by a random player (seeded): walking, looking, keys, clicks on
// whatever buttons are up, saves every half minute and a scene reload every five minutes (both
// more often in a short run, so that even that reloads a few times). It
// checks that nothing accumulates: the reloaded scene has exactly the objects of the first load,
// no error is logged, memory stays flat after warm-up (not under AddressSanitizer, whose
// quarantine holds freed memory on purpose), and the saved preferences read back whole.
//
// CORNER_SOAK_SECONDS sets the length in game seconds (default 120, enough for the suite; the
// two-hour soak is CORNER_SOAK_SECONDS=7200).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/object/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "tests/hardening/GameRun.h"
#include "tests/support/EngineFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define CORNER_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORNER_UNDER_ASAN 1
#endif
#endif

using namespace engine;

namespace {

double soakSeconds() {
    const char* text = std::getenv("CORNER_SOAK_SECONDS");
    double seconds = text ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 120;
}

// Resident memory of this process in MB, from /proc.
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1048576.0;
}

class SoakTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        corner::test::CopyGameAssets(temp_ / "assets");
        AudioSystem::Get().UseNullBackend();
        ASSERT_TRUE(corner::LoadLayers());
        ASSERT_TRUE(SceneManager::LoadBuildList());
        PreferencesStore::SetCurrent(nullptr);
        PreferencesStore::Open(temp_ / "data" / PreferencesStore::kFileName);
    }
    void TearDown() override {
        Input::ClearAxisOverrides();
        PreferencesStore::SetCurrent(nullptr);
        Layers::ResetNames();
        EngineFixture::TearDown();
    }

    // One thing a restless player does.
    void Act() {
        std::uniform_real_distribution<float> unit(-1, 1);
        const int choice = std::uniform_int_distribution<int>(0, 9)(random);
        if (choice < 3) {
            Input::SetAxisOverride("Horizontal", std::round(unit(random)));
            Input::SetAxisOverride("Vertical", std::round(unit(random)));
        } else if (choice < 5) {
            Input::AddAxisDelta("Mouse X", 5 * unit(random));
            Input::AddAxisDelta("Mouse Y", 2 * unit(random));
        } else if (choice < 8) {
            auto buttons = FindObjectsOfType<Button>();
            if (buttons.empty()) return;
            Button* b =
                buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(random)];
            Vector2 at;
            if (EventSystem::ScreenCenterOf(b->gameObject(), at)) EventSystem::QueueClick(at);
            ++clicks;
        } else {
            static const KeyCode keys[] = {KeyCode::E, KeyCode::Escape, KeyCode::Space,
                                           KeyCode::Mouse0};
            Input::QueueKeyPress(keys[std::uniform_int_distribution<int>(0, 3)(random)]);
        }
    }

    std::mt19937 random{90210};
    int clicks = 0;
};

TEST_F(SoakTest, GamePlayPlayedByARandomPlayerAccumulatesNothing) {
    const double seconds = soakSeconds();
    LogCapture log;
    ASSERT_TRUE(SceneManager::LoadSceneNow("GamePlay"));
    Frames(2);
    const std::size_t objectsAtStart = World::Get().objectCount();

    double warmMb = 0, peakAfterWarmUp = 0;
    int reloads = 0, saves = 0;
    const int framesPerSecond = 60;
    const long frames = static_cast<long>(seconds * framesPerSecond);
    const long saveEvery = static_cast<long>(std::min(30.0, seconds / 8) * framesPerSecond);
    const long reloadEvery = static_cast<long>(std::min(300.0, seconds / 4) * framesPerSecond);
    for (long frame = 1; frame <= frames; ++frame) {
        if (frame % 30 == 0) Act();
        if (frame % saveEvery == 0) {
            EXPECT_TRUE(PreferencesStore::Current().Save());
            ++saves;
        }
        if (frame % reloadEvery == 0) {
            // Through the menu every other time, as a player going back and forth would.
            if (reloads % 2 == 1) {
                SceneManager::LoadScene("Main");
                Frames(2);
            }
            SceneManager::LoadScene("GamePlay");
            Frames(2);
            ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");
            EXPECT_EQ(World::Get().objectCount(), objectsAtStart)
                << "objects after reload " << reloads + 1;
            ++reloads;
            if (reloads == 1) warmMb = residentMb();
        }
        Engine::Get().Frame();
        if (reloads >= 1) peakAfterWarmUp = std::max(peakAfterWarmUp, residentMb());
        // The game may send the player back to the menu (a restart button, say); play on.
        if (SceneManager::activeSceneName() != "GamePlay") {
            SceneManager::LoadScene("GamePlay");
            Frames(2);
        }
    }

    const int errors = log.Count(LogType::Error);
    for (const auto& line : log.Lines())
        if (line.type == LogType::Error) {
            ADD_FAILURE() << errors << " errors logged; the first: " << line.text;
            break;
        }
#ifndef CORNER_UNDER_ASAN
    if (reloads >= 2) {
        EXPECT_LT(peakAfterWarmUp - warmMb, 32.0) << "resident memory grew";
    }
#endif
    ASSERT_TRUE(PreferencesStore::Current().Save());
    PreferencesStore saved;
    EXPECT_TRUE(saved.Load(temp_ / "data" / PreferencesStore::kFileName));
    EXPECT_EQ(saved.values(), PreferencesStore::Current().values());
    std::printf("soak: %.0f game seconds, %d clicks, %d saves, %d reloads, %zu objects, "
                "%.1f MB resident after warm-up, peak %.1f MB\n",
                seconds, clicks, saves, reloads, objectsAtStart, warmMb, peakAfterWarmUp);
}

} // namespace
