// Physics::Raycast through the facade against Bullet's own rayTest on the same world: 1,000
// static boxes, 200,000 rays per iteration. Bullet headers appear here for the baseline only.
// Paired in alternating rounds of at least 0.5 s a side, median of the rounds' ratios
// (bench/paired_ratio.h).
#include <btBulletDynamicsCommon.h>

#include <random>
#include <string>
#include <vector>

#include "bench/physics_ratio.h"
#include "platform/core/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;

namespace {

constexpr int kBoxes = 1000;
constexpr int kRays = 200000;
constexpr float kLength = 60.0f;

struct Scene {
    std::vector<Vector3> origins, directions;
    int expectedHits = 0;

    Scene() {
        corner::bench::LiveScene();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> across(-50, 50), up(0, 10), size(0.5f, 3),
            turn(0, 360);
        for (int i = 0; i < kBoxes; ++i) {
            GameObject* go = GameObject::Create("Box" + std::to_string(i));
            go->transform().SetPosition({across(rng), up(rng), across(rng)});
            go->transform().SetRotation(Quaternion::Euler(0, turn(rng), 0));
            go->AddComponent<BoxCollider>()->size = {size(rng), size(rng), size(rng)};
        }
        PhysicsSystem::Get().Flush();
        std::normal_distribution<float> gauss;
        for (int i = 0; i < kRays; ++i) {
            origins.push_back({across(rng), up(rng), across(rng)});
            Vector3 d;
            do
                d = Vector3(gauss(rng), gauss(rng) * 0.3f, gauss(rng));
            while (d.sqrMagnitude() < 1e-4f);
            directions.push_back(d.normalized());
        }
    }
};

Scene& World() {
    static Scene scene;
    return scene;
}

void BM_BulletRayTest(benchmark::State& state) {
    Scene& s = World();
    auto* world = static_cast<btDiscreteDynamicsWorld*>(PhysicsSystem::Get().world().nativeWorld());
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = 0; i < kRays; ++i) {
            // The same end point the facade computes.
            const Vector3& o = s.origins[i];
            const Vector3 e = o + s.directions[i].normalized() * kLength;
            btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world->rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

void BM_FacadeRaycast(benchmark::State& state) {
    Scene& s = World();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (int i = 0; i < kRays; ++i)
            if (Physics::Raycast(s.origins[i], s.directions[i], hit, kLength)) ++hits;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}

BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_FacadeRaycast)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void Build() { World(); }

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 15);
    benchmark::Initialize(&argc, argv);
    Build();
    const corner::bench::PairedResult p =
        corner::bench::RunPairedBenchmarks(rounds, "BM_FacadeRaycast", "BM_BulletRayTest");
    if (p.rounds == 0) {
        std::printf("ratio: both sides must run to compare them\n");
        return 1;
    }
    corner::bench::PrintPaired("Physics::Raycast, 200000 rays", "Bullet rayTest", p, 1.05, "ms");
    benchmark::Shutdown();
    return 0;
}
