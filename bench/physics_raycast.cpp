// Physics::Raycast through the facade against Bullet's own rayTest on the same world: 1,000
// static boxes, 200,000 rays. Bullet headers appear here for the baseline only. The baseline is
// the query a game makes of raw Bullet: a closest-hit callback whose mask is the facade's default
// mask (every layer but "Ignore Raycast"; the proxies' groups carry the layers), in the same
// world through the same broadphase, and it must find the same hits.
//
// The rays are cast in ten slices of 20,000; a round casts one slice on each side (both the same
// slice, about 55 ms a side), and the figure is the median of the rounds' ratios
// (bench/paired_ratio.h). Short rounds pair the two sides closely in time, so the load of a
// shared machine falls on both sides of a round alike.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <iterator>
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
constexpr int kSlices = 10;
constexpr int kSliceRays = kRays / kSlices;
constexpr float kLength = 60.0f;

int slice = 0; // the slice the next sample casts
// Hits of each slice, by side (-1: not cast yet); both sides must find the same.
int bulletHits[kSlices], facadeHits[kSlices];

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
    const int first = slice * kSliceRays;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int i = first; i < first + kSliceRays; ++i) {
            // The same end point the facade computes.
            const Vector3& o = s.origins[i];
            const Vector3 e = o + s.directions[i].normalized() * kLength;
            btVector3 from(o.x, o.y, o.z), to(e.x, e.y, e.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            cb.m_collisionFilterMask = Physics::DefaultRaycastLayers;
            world->rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
    bulletHits[slice] = hits;
}

void BM_FacadeRaycast(benchmark::State& state) {
    Scene& s = World();
    const int first = slice * kSliceRays;
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (int i = first; i < first + kSliceRays; ++i)
            if (Physics::Raycast(s.origins[i], s.directions[i], hit, kLength)) ++hits;
        benchmark::DoNotOptimize(hits);
    }
    facadeHits[slice] = hits;
}

BENCHMARK(BM_BulletRayTest)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FacadeRaycast)->Unit(benchmark::kMillisecond)->Iterations(1);

void Build() { World(); }

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 150);
    benchmark::Initialize(&argc, argv);
    Build();
    std::fill(std::begin(bulletHits), std::end(bulletHits), -1);
    std::fill(std::begin(facadeHits), std::end(facadeHits), -1);
    // Each side's n-th sample is round n: both cast slice n % kSlices in it.
    corner::bench::SampleReporter reporter;
    int oursDone = 0, theirsDone = 0;
    corner::bench::PairedResult p = corner::bench::Paired(
        rounds,
        [&] {
            slice = oursDone++ % kSlices;
            return reporter.Sample("BM_FacadeRaycast");
        },
        [&] {
            slice = theirsDone++ % kSlices;
            return reporter.Sample("BM_BulletRayTest");
        });
    if (p.rounds == 0) {
        std::printf("ratio: both sides must run to compare them\n");
        return 1;
    }
    for (int i = 0; i < kSlices && i < rounds; ++i)
        if (facadeHits[i] != bulletHits[i]) {
            std::printf("slice %d: the facade hit %d times, Bullet %d times: not the same query\n",
                        i, facadeHits[i], bulletHits[i]);
            return 1;
        }
    // Times per slice, printed for the whole 200,000 rays.
    p.ours *= kSlices;
    p.baseline *= kSlices;
    corner::bench::PrintPaired("Physics::Raycast, 200000 rays", "Bullet rayTest", p, 1.05, "ms");
    benchmark::Shutdown();
    return 0;
}
