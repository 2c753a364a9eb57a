// A path query through NavMeshAgent's path code against the same Detour calls made directly
// (nearest polygon of the target, findPath, findStraightPath) on the same shop-sized mesh, with
// the start polygon known to both as the agent knows its own. Prints agent / raw (target <= 1.05),
// paired in alternating rounds, median of the rounds' ratios (bench/paired_ratio.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/paired_ratio.h"
#include "platform/core/Log.h"
#include "platform/nav/DetourMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"

using namespace engine;

namespace {

// A 30 x 20 m shop floor with six rows of shelves and a counter: paths wind through aisles.
void BuildShop() {
    NavGeometry geometry;
    // AddBox is given no walkable flag of its own, so the default is set before each group: true
    // for the floor, false for the shelves and counter.
    geometry.defaultWalkable = true;
    geometry.AddBox(Vector3(0, -0.1f, 0), Vector3(30, 0.2f, 20));
    geometry.defaultWalkable = false;
    for (int row = 0; row < 6; ++row) {
        // Shelves stand at x = -11, -6.5, -2 and so on up to 11.5. An even row covers z -9 to 5,
        // leaving 5 m open at the far end and 1 m at the near one; an odd row mirrors that.
        float x = -11.0f + row * 4.5f;
        float z = (row % 2 == 0) ? -2.0f : 2.0f; // alternate gaps so the path zigzags
        geometry.AddBox(Vector3(x, 1, z), Vector3(1.0f, 2, 14));
    }
    geometry.AddBox(Vector3(12, 0.5f, -6), Vector3(4, 1, 1.5f));
    // A failure is only printed here; main then stops when it finds no mesh or no path.
    if (!NavigationSystem::Get().BuildNavMesh(geometry, NavMeshBuildSettings{}, "bench shop"))
        std::fprintf(stderr, "nav mesh build failed\n");
}

const Vector3 kStart(-14, 0, -9);
// Both benchmarks step through these from index 0 in the same order, so they answer the same mix
// of short and long queries.
const std::vector<Vector3> kTargets = {{14, 0, 9},  {13, 0, -9}, {-12, 0, 9}, {10, 0, 0},
                                       {-1, 0, -9}, {5, 0, 9},   {14, 0, -3}, {-8, 0, 8}};

// Set in main before the benchmarks run; BM_AgentPath uses it without a check.
NavMeshAgent* g_agent = nullptr;

void BM_AgentPath(benchmark::State& state) {
    NavMeshPath path;
    size_t i = 0;
    for (auto _ : state) {
        bool ok = g_agent->CalculatePath(kTargets[i++ % kTargets.size()], path);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(path.corners.data());
    }
}

void BM_RawDetour(benchmark::State& state) {
    const nav::DetourMesh& mesh = *NavigationSystem::Get().mesh();
    const dtNavMeshQuery& query = mesh.query();
    const dtQueryFilter& filter = mesh.filter();
    Vector3 startPos;
    // Looked up once, outside the timed loop, so each iteration pays only for the target's lookup.
    // The snapped position, not kStart itself, is what the path queries start from.
    dtPolyRef startRef = mesh.FindNearest(kStart, mesh.snapExtents(), startPos);
    const float start[3] = {startPos.x, startPos.y, startPos.z};
    dtPolyRef polys[nav::kMaxPathPolys];
    float straight[nav::kMaxCorners * 3];
    size_t i = 0;
    for (auto _ : state) {
        const Vector3& t = kTargets[i++ % kTargets.size()];
        const float target[3] = {t.x, t.y, t.z};
        dtPolyRef endRef = 0;
        float end[3];
        // Gives the target's polygon and the target moved onto it; both feed the two calls below.
        query.findNearestPoly(target, mesh.snapExtents(), &filter, &endRef, end);
        int npolys = 0;
        query.findPath(startRef, endRef, start, end, &filter, polys, &npolys, nav::kMaxPathPolys);
        int ncorners = 0;
        // Turns the polygon corridor into corner points. The two nulls skip the optional
        // per-corner flags and polygon refs.
        query.findStraightPath(start, end, polys, npolys, straight, nullptr, nullptr, &ncorners,
                               nav::kMaxCorners);
        benchmark::DoNotOptimize(ncorners);
        benchmark::DoNotOptimize(straight);
    }
}

BENCHMARK(BM_AgentPath)->MinTime(0.2);
BENCHMARK(BM_RawDetour)->MinTime(0.2);

} // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    Scene* scene = World::Get().CreateScene("Bench", 0, "");
    World::Get().SetActiveScene(scene);
    World::Get().ActivateScene(*scene);
    BuildShop();
    GameObject* walker = GameObject::Create("Walker");
    // Must stay at kStart, where the raw side also begins, or the two would measure different
    // paths.
    walker->transform().SetPosition(kStart);
    g_agent = walker->AddComponent<NavMeshAgent>();
    NavMeshPath check;
    // Proves the setup before timing: BM_RawDetour dereferences mesh() unchecked.
    if (!NavigationSystem::Get().mesh() || !g_agent->CalculatePath(kTargets[0], check)) {
        std::fprintf(stderr, "no path on the bench mesh\n");
        return 1;
    }
    std::printf("mesh: %s; sample path %zu corners, %.1f m\n",
                NavigationSystem::Get().Summary().c_str(), check.corners.size(), check.length());

    const int rounds = corner::bench::TakeRounds(argc, argv, 15);
    benchmark::Initialize(&argc, argv);
    // These strings must match the registered function names, since samples are looked up by them.
    const corner::bench::PairedResult p =
        corner::bench::RunPairedBenchmarks(rounds, "BM_AgentPath", "BM_RawDetour");
    // Zero means no round had a time from both sides. A ratio above the target still exits with 0.
    if (p.rounds == 0) return 1;
    corner::bench::PrintPaired("agent path", "raw Detour", p, 1.05, "ns");
    benchmark::Shutdown();
    return 0;
}
