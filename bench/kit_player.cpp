// The kit player's frame (keys read, axes ramped, ground ray, capsule move, stance geometry)
// against the raw character step it stands on: the same capsule walking through the same world
// with one SimpleMove a frame, as the physics benchmark measures it. Two walkers in two identical
// lanes of one world, stepped in alternating blocks; the figure is the median of the paired
// block ratios, so a load change on the machine hits both sides alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/physics_ratio.h"
#include "kit/player/PlayerController.h"
#include "platform/input/Input.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kWalk = 4.0f;  // the player's walk speed
constexpr int kLap = 600;      // frames before a walker is put back at its start
constexpr float kLane = 70.0f; // z offset of the second lane

// Heading at frame i: once round a circle every 240 frames.
float HeadingDegrees(int i) { return 360.0f * static_cast<float>(i % 240) / 240.0f; }

struct Lanes {
    CharacterController* raw = nullptr;
    Corvane::PlayerController* player = nullptr;
    const Vector3 start{1.5f, 1.02f, 1.5f};
    int rawFrame = 0, playerFrame = 0;

    Lanes() {
        corner::bench::LiveScene();
        Time::state().deltaTime = kDt;
        auto* floor = GameObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->size = {200, 1, 200};
        floor->transform().SetPosition({0, -0.5f, 40});
        // Pillars and low steps every 3 m in two identical lanes: a furnished level's clutter.
        for (int lane = 0; lane < 2; ++lane)
            for (int x = -15; x <= 15; ++x)
                for (int z = -10; z <= 10; ++z) {
                    GameObject* go = GameObject::Create("Pillar");
                    const bool tall = (x + z) % 2 != 0;
                    go->transform().SetPosition(
                        {x * 3.0f, tall ? 1.0f : 0.1f, z * 3.0f + lane * kLane});
                    go->AddComponent<BoxCollider>()->size =
                        tall ? Vector3(0.6f, 2, 0.6f) : Vector3(1, 0.2f, 1);
                }
        raw = Capsule("Raw", start);
        GameObject* p = GameObject::Create("Player");
        p->transform().SetPosition(start + Vector3(0, 0, kLane));
        player = p->AddComponent<Corvane::PlayerController>();
        player->controller = Capsule(p);
        player->cameraGO = &GameObject::Create("CameraHolder")->transform();
        player->cameraGO->SetParent(&p->transform(), false);
        player->ForwardKey = static_cast<int>(KeyCode::W);
        player->JumpKey = static_cast<int>(KeyCode::Space);
        player->CrouchKey = static_cast<int>(KeyCode::C);
        player->Start();
        PhysicsSystem::Get().Flush();
        // Forward held for the whole run.
        Input::QueueKeyDown(KeyCode::W);
        Input::BeginFrame(kDt);
    }
    static CharacterController* Capsule(GameObject* go) {
        auto* c = go->AddComponent<CharacterController>();
        c->height = 2;
        c->radius = 0.4f;
        return c;
    }
    static CharacterController* Capsule(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        return Capsule(go);
    }
    // Both back at their starts, at the same frame of their paths.
    void Restart() {
        rawFrame = playerFrame = 0;
        raw->transform().SetPosition(start);
        raw->OnTeleported();
        player->transform().SetPosition(start + Vector3(0, 0, kLane));
        player->controller->OnTeleported();
        rawWalked = playerWalked = 0;
    }
    double rawWalked = 0, playerWalked = 0;
    void RawStep() {
        if (++rawFrame % kLap == 0) {
            raw->transform().SetPosition(start);
            raw->OnTeleported();
        }
        raw->transform().SetLocalEulerAngles({0, HeadingDegrees(rawFrame), 0});
        raw->SimpleMove(raw->transform().forward() * kWalk);
        rawWalked += raw->velocity().magnitude() * kDt;
    }
    void PlayerFrame() {
        if (++playerFrame % kLap == 0) {
            player->transform().SetPosition(start + Vector3(0, 0, kLane));
            player->controller->OnTeleported();
        }
        player->transform().SetLocalEulerAngles({0, HeadingDegrees(playerFrame), 0});
        player->Update();
        player->LateUpdate();
        playerWalked += player->velMagnitude * kDt;
    }
};

Lanes& TheWorld() {
    static Lanes world;
    return world;
}

void BM_CharacterStep(benchmark::State& state) {
    Lanes& w = TheWorld();
    for (auto _ : state) w.RawStep();
}

void BM_KitPlayerFrame(benchmark::State& state) {
    Lanes& w = TheWorld();
    for (auto _ : state) w.PlayerFrame();
    state.counters["walk m/s"] = w.player->velMagnitude;
}

BENCHMARK(BM_CharacterStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_KitPlayerFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

template <class F> double TimeBlock(F&& f, int n) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i) f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // Paired blocks, alternating which side goes first.
    Lanes& w = TheWorld();
    w.Restart();
    constexpr int kRounds = 41, kBlock = 400;
    std::vector<double> ratios;
    double rawSum = 0, playerSum = 0;
    for (int r = 0; r < kRounds; ++r) {
        double raw, ours;
        if (r % 2 == 0) {
            raw = TimeBlock([&] { w.RawStep(); }, kBlock);
            ours = TimeBlock([&] { w.PlayerFrame(); }, kBlock);
        } else {
            ours = TimeBlock([&] { w.PlayerFrame(); }, kBlock);
            raw = TimeBlock([&] { w.RawStep(); }, kBlock);
        }
        ratios.push_back(ours / raw);
        rawSum += raw;
        playerSum += ours;
    }
    std::nth_element(ratios.begin(), ratios.begin() + kRounds / 2, ratios.end());
    const double median = ratios[kRounds / 2];
    // Both walkers must really walk (and bump into the clutter) for the figure to mean anything.
    const double seconds = kRounds * kBlock * kDt;
    std::printf("walked: raw %.2f m/s, player %.2f m/s on average\n", w.rawWalked / seconds,
                w.playerWalked / seconds);
    std::printf("ratio kit player frame / raw character step = %.3f (target <= 1.5); %.2f us vs "
                "%.2f us\n",
                median, playerSum / kRounds * 1e6, rawSum / kRounds * 1e6);
    return 0;
}
