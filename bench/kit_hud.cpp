// What the kit's HUD adds to a frame of "Demo_House": 20 floating icons over boxes in front of the
// player (line casts, screen points, fades), the objective list with four rows, a notice pushed
// every second and the pushed objective texts fading in and out.
//
// Each side of a round loads the level afresh and runs the same frames of it, headless, from the
// same start: with the HUD (the icons shown, the objectives given, the notices coming), and as its
// baseline without it (the HUD canvas inactive, the icon and objective managers off, the same
// boxes in the world). The HUD's cost is the paired difference of the two frame times; the figure
// is its median over the rounds, the sides alternating which goes first. Drawing is not included
// (headless); the GL UI pass is the renderer benchmark's work.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/kit_game.h"
#include "bench/paired_ratio.h"
#include "kit/ui/Drevik_GameManager.h"
#include "kit/ui/FloatingIconManager.h"
#include "kit/ui/ObjectiveManager.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {


constexpr int kIcons = 20;
constexpr int kSettle = 60;   // frames before the boxes go up (the player lands, the list shows)
constexpr int kWarmUp = 120;  // frames after, before timing (the icons glide in and fade in)
constexpr int kTimed = 600;   // timed frames a side and round (10 game seconds)

struct Side {
    double perFrame = 0;  // seconds
    int icons = 0;        // icons shown at the end
    int rows = 0;         // objective rows at the end
};

GameObject* Find(const char* path) { return World::Get().FindPath(path, true); }

// Loads the level, puts 20 boxes on a grid two metres in front of the camera and, with the HUD,
// gives the objectives and keeps notices coming; then times kTimed frames.
Side RunSide(bool hud) {
    Random::InitState(1);
    if (!SceneManager::LoadSceneNow("Demo_House")) {
        corner::bench::Die("Demo_House did not load\n");
    }
    Engine& engine = Engine::Get();
    for (int i = 0; i < kSettle; ++i) engine.Frame();

    auto* icons = Corvane::FloatingIconManager::Instance();
    auto* objectives = Corvane::ObjectiveManager::Instance();
    auto* game = Corvane::Drevik_GameManager::Instance();
    Camera* cam = Camera::main();
    GameObject* fuse = Find("Play/Fuse1");
    if (!icons || !objectives || !game || !cam || !fuse) {
        corner::bench::Die("Demo_House lacks its HUD managers, camera or fuse\n");
    }
    const Transform& view = cam->transform();
    for (int i = 0; i < kIcons; ++i) {
        const float x = -1.0f + 0.5f * static_cast<float>(i % 5);
        const float y = -0.45f + 0.3f * static_cast<float>(i / 5);
        GameObject* box = Instantiate(*fuse);
        box->transform().SetPosition(view.position() + view.forward() * 2.2f + view.right() * x +
                                     view.up() * y);
        box->transform().SetLocalScale({0.12f, 0.12f, 0.12f});
        if (hud) icons->FloatingIcons.emplace_back(box);
    }
    if (hud) {
        objectives->AddObjectives({1, 2, 3}, 3);
    } else {
        Find("GAMEMANAGER/HUD")->SetActive(false);
        icons->SetEnabled(false);
        objectives->SetEnabled(false);
    }
    int frame = 0;
    auto step = [&] {
        if (hud && ++frame % 60 == 0) game->AddMessage("Notice " + std::to_string(frame / 60));
        engine.Frame();
    };
    for (int i = 0; i < kWarmUp; ++i) step();
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < kTimed; ++i) step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    Side s;
    s.perFrame = seconds / kTimed;
    s.icons = static_cast<int>(icons->FloatingIconCache.size());
    if (GameObject* list = Find("GAMEMANAGER/HUD/Main/Objectives"))
        s.rows = static_cast<int>(list->transform().childCount());
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 11);
    corner::bench::KitGame game("hud");

    std::vector<double> costs, ratios, with, without;
    Side lastHud;
    for (int r = 0; r < rounds; ++r) {
        Side a, b;
        if (r % 2 == 0) {
            a = RunSide(true);
            b = RunSide(false);
        } else {
            b = RunSide(false);
            a = RunSide(true);
        }
        lastHud = a;
        costs.push_back(a.perFrame - b.perFrame);
        ratios.push_back(a.perFrame / b.perFrame);
        with.push_back(a.perFrame);
        without.push_back(b.perFrame);
    }

    using corner::bench::Median;
    std::printf("shown at the end: %d floating icons, %d objective rows\n", lastHud.icons,
                lastHud.rows);
    if (lastHud.icons != kIcons) {
        std::printf("the HUD did not show all %d icons: the figure would not mean anything\n", kIcons);
        return 1;
    }
    std::printf("HUD frame (20 icons, objective list, notices, fades): %.4f ms (target <= 0.2 ms); "
                "median of %d paired rounds (%.4f-%.4f ms), level frame %.3f ms with the HUD vs "
                "%.3f ms without (%.3fx)\n",
                Median(costs) * 1e3, rounds,
                *std::min_element(costs.begin(), costs.end()) * 1e3,
                *std::max_element(costs.begin(), costs.end()) * 1e3, Median(with) * 1e3,
                Median(without) * 1e3, Median(ratios));
    return 0;
}
