// The loading screen's frames while it loads a level: "KitLoading" with "LevelToLoad" set to
// "Demo_House", headless, every frame timed from the loading screen's first frame until the level
// has run its first frames. The spinner must keep turning, so no frame of the loading screen may
// take longer than 33 ms; the load time is the wall time of the frames that did loading work
// (the one that builds the level held back at its activation point, and the one that switches to
// it). The baseline, measured in the same loads, is the loading screen's frame while the built
// level waits for its switch (the screen's own work: the tips, the prompt, the fade).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/kit_game.h"
#include "bench/paired_ratio.h"
#include "kit/scene/SceneTool.h"
#include "platform/app/PreferencesStore.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {


constexpr int kLevelFrames = 10; // first frames of the level, timed too

struct Round {
    double longestLoading = 0; // the longest frame while the loading screen showed
    double longestLevel = 0;   // the longest of the level's first frames
    double staging = 0;        // the frame that built the held-back level
    double switching = 0;      // the frame that switched to it
    double idle = 0;           // median loading-screen frame while the level waits
    int frames = 0;
};

double TimeFrame() {
    const auto t0 = std::chrono::steady_clock::now();
    Engine::Get().Frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool Active(const char* path) {
    GameObject* go = World::Get().FindPath(path, true);
    return go && go->activeInHierarchy();
}

Round LoadOnce() {
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetString("LevelToLoad", "Demo_House");
    prefs.SetInt("LoadGame", 0);
    // The previous round's finished load would read as a load already built: each round starts
    // as a fresh start of the game does.
    Corvane::Scene::SceneTool::async.reset();
    if (!SceneManager::LoadSceneNow("KitLoading")) {
        corner::bench::Die("KitLoading did not load\n");
    }
    Round r;
    std::vector<double> idle;
    bool pressed = false;
    while (SceneManager::activeSceneName() == "KitLoading") {
        const bool wasDone = Corvane::Scene::SceneTool::async &&
                             Corvane::Scene::SceneTool::async->progress() >= 0.9f;
        const double t = TimeFrame();
        ++r.frames;
        r.longestLoading = std::max(r.longestLoading, t);
        const bool done = Corvane::Scene::SceneTool::async &&
                          Corvane::Scene::SceneTool::async->progress() >= 0.9f;
        if (SceneManager::activeSceneName() != "KitLoading") {
            r.switching = t;
        } else if (done && !wasDone) {
            r.staging = t;
        } else if (done) {
            idle.push_back(t); // the level waits at its activation point: the screen's own frame
        }
        if (Active("Canvas/PressAnyKey") && !pressed) {
            Input::QueueKeyPress(KeyCode::Space);
            pressed = true;
        }
        if (r.frames > 60 * 120) {
            corner::bench::Die("KitLoading did not switch to Demo_House in two minutes\n");
        }
    }
    for (int i = 0; i < kLevelFrames; ++i) r.longestLevel = std::max(r.longestLevel, TimeFrame());
    r.idle = corner::bench::Median(idle);
    if (SceneManager::activeSceneName() != "Demo_House" || idle.empty()) {
        corner::bench::Die("the loading screen did not load Demo_House (now in %s)\n",
                           SceneManager::activeSceneName().c_str());
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 9);
    corner::bench::KitGame game("loading");
    std::vector<double> longest, longestLevel, load, staging, switching, idle, ratios;
    for (int r = 0; r < rounds; ++r) {
        Round x = LoadOnce();
        longest.push_back(x.longestLoading);
        longestLevel.push_back(x.longestLevel);
        load.push_back(x.staging + x.switching);
        idle.push_back(x.idle);
        ratios.push_back(x.longestLoading / x.idle);
        staging.push_back(x.staging);
        switching.push_back(x.switching);
    }

    using corner::bench::Median;
    const double worst = *std::max_element(longest.begin(), longest.end());
    std::printf("longest loading-screen frame: %.2f ms (target <= 33 ms); median of %d loads, "
                "worst %.2f ms; %.1fx the waiting loading frame (%.3f ms)\n",
                Median(longest) * 1e3, rounds, worst * 1e3, Median(ratios), Median(idle) * 1e3);
    std::printf("load time of Demo_House: %.2f ms (build %.2f ms + switch %.2f ms, medians of %d)\n",
                Median(load) * 1e3, Median(staging) * 1e3, Median(switching) * 1e3,
                rounds);
    std::printf("longest of the level's first %d frames: %.2f ms (median of %d loads)\n",
                kLevelFrames, Median(longestLevel) * 1e3, rounds);
    return 0;
}
