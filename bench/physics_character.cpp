// One CharacterController step through the facade against Bullet's own
// btKinematicCharacterController on the same world: both walk the same circle between the same
// pillars (two identical lanes of one grid). Bullet headers appear here for the baseline only.
//
// The baseline gets what a game loop's stepSimulation gives it before each step: its ghost's box
// follows it in the broadphase and the pair cache is refreshed, so the ghost carries the overlaps
// of where it stands, not of everywhere it has been. Both sides' overlap counts are printed; the
// figure without the refresh (stale pairs, the older and slower baseline) is printed beside it.
// Paired in alternating rounds, median of the rounds' ratios (bench/paired_ratio.h).
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/physics_ratio.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;
constexpr float kSpeed = 3.0f;
constexpr int kLap = 500;      // steps before a walker is put back at its start
constexpr float kLane = 60.0f; // z of the baseline's lane; the grid repeats every 3

// The walking direction at step i: once round a circle every 200 steps.
Vector3 Heading(int i) {
    float a = 2.0f * 3.14159265f * static_cast<float>(i % 200) / 200.0f;
    return {std::cos(a), 0.0f, std::sin(a)};
}

struct Scene {
    CharacterController* ours = nullptr;
    btKinematicCharacterController* theirs = nullptr;
    btGhostPairCallback ghostPairs;
    btPairCachingGhostObject ghost;
    btCapsuleShape capsule{0.4f, 1.0f}; // radius 0.4, total height 1.8
    btDiscreteDynamicsWorld* world = nullptr;
    const Vector3 start{1.5f, 0.1f, 1.5f};

    Scene() {
        corner::bench::LiveScene();
        Time::state().deltaTime = kDt; // SimpleMove reads the frame time
        GameObject::Create("Floor")->AddComponent<BoxCollider>()->size = {200, 1, 200};
        GameObject::Find("Floor")->transform().SetPosition({0, -0.5f, 30});
        // Pillars every 3 m and low steps between them: 1,681 boxes.
        for (int x = -20; x <= 20; ++x)
            for (int z = -10; z <= 30; ++z) {
                GameObject* go = GameObject::Create("Pillar");
                go->transform().SetPosition({x * 3.0f, (x + z) % 2 ? 1.0f : 0.1f, z * 3.0f});
                go->AddComponent<BoxCollider>()->size =
                    (x + z) % 2 ? Vector3(0.6f, 2, 0.6f) : Vector3(1, 0.2f, 1);
            }
        GameObject* player = GameObject::Create("Player");
        player->transform().SetPosition(start);
        ours = player->AddComponent<CharacterController>();
        ours->height = 1.8f;
        ours->radius = 0.4f;
        ours->center = {0, 0.9f, 0};
        ours->skinWidth = 0.04f;
        ours->stepOffset = 0.35f;
        PhysicsSystem::Get().Flush();

        world = static_cast<btDiscreteDynamicsWorld*>(PhysicsSystem::Get().world().nativeWorld());
        world->getPairCache()->setInternalGhostPairCallback(&ghostPairs);
        ghost.setWorldTransform(btTransform(btQuaternion::getIdentity(), Origin()));
        ghost.setCollisionShape(&capsule);
        ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
        world->addCollisionObject(&ghost, btBroadphaseProxy::CharacterFilter,
                                  btBroadphaseProxy::StaticFilter |
                                      btBroadphaseProxy::DefaultFilter);
        theirs = new btKinematicCharacterController(&ghost, &capsule, 0.35f, btVector3(0, 1, 0));
        theirs->setGravity(btVector3(0, -9.81f, 0));
        theirs->setMaxSlope(45.0f * 3.14159265f / 180.0f);
    }
    ~Scene() {
        // The world outlives this scene; take the baseline's objects out of it first.
        world->removeCollisionObject(&ghost);
        world->getPairCache()->setInternalGhostPairCallback(nullptr);
        delete theirs;
    }
    // The baseline's start: the same spot in its own lane, capsule centre 0.9 above the feet.
    btVector3 Origin() const { return btVector3(start.x, start.y + 0.9f + 0.04f, start.z + kLane); }
};

Scene& World() {
    static Scene scene;
    return scene;
}

// What stepSimulation does for the controller's ghost before its action runs: the ghost's box
// moves in the broadphase and the pairs (and with them the ghost's overlap list) are brought up
// to date.
void RefreshPairs(Scene& s) {
    s.world->updateSingleAabb(&s.ghost);
    s.world->getBroadphase()->calculateOverlappingPairs(s.world->getDispatcher());
}

// One baseline step; `refresh` as a game loop gives it, or without (stale pairs).
int g_theirStep = 0;
double BulletStep(Scene& s, bool refresh) {
    if (++g_theirStep % kLap == 0) s.theirs->warp(s.Origin());
    if (refresh) RefreshPairs(s);
    const Vector3 d = Heading(g_theirStep) * (kSpeed * kDt);
    const btVector3 before = s.ghost.getWorldTransform().getOrigin();
    s.theirs->setWalkDirection(btVector3(d.x, d.y, d.z));
    s.theirs->updateAction(s.world, kDt);
    return (s.ghost.getWorldTransform().getOrigin() - before).length();
}

int g_ourStep = 0;
void OurStep(Scene& s) {
    if (++g_ourStep % kLap == 0) {
        s.ours->transform().SetPosition(s.start);
        s.ours->OnTeleported();
    }
    s.ours->SimpleMove(Heading(g_ourStep) * kSpeed);
}

void BM_BulletCharacterStep(benchmark::State& state) {
    Scene& s = World();
    double walked = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        walked += BulletStep(s, true);
        ++steps;
    }
    // How far a step carried it: both walkers must really be walking (and bumping into things).
    state.counters["m/step"] = walked / static_cast<double>(steps);
}

void BM_BulletCharacterStepStalePairs(benchmark::State& state) {
    Scene& s = World();
    double walked = 0;
    int64_t steps = 0;
    for (auto _ : state) {
        walked += BulletStep(s, false);
        ++steps;
    }
    state.counters["m/step"] = walked / static_cast<double>(steps);
}

void BM_CharacterControllerStep(benchmark::State& state) {
    Scene& s = World();
    int blocked = 0;
    int64_t steps = 0;
    double walked = 0;
    for (auto _ : state) {
        OurStep(s);
        walked += s.ours->velocity().magnitude() * kDt;
        if (HasFlag(s.ours->collisionFlags(), CollisionFlags::Sides)) ++blocked;
        ++steps;
    }
    state.counters["m/step"] = walked / static_cast<double>(steps);
    state.counters["sides"] = static_cast<double>(blocked) / static_cast<double>(steps);
}

BENCHMARK(BM_BulletCharacterStep)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_BulletCharacterStepStalePairs)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(BM_CharacterControllerStep)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

// Mean overlaps per step over a lap: the ghost's overlap list on Bullet's side (with and without
// the refresh), and on ours the colliders whose boxes meet the capsule's box (what a broadphase
// query around the capsule hands to the narrow phase).
void PrintOverlaps(Scene& s) {
    double fresh = 0, stale = 0, ours = 0;
    const int steps = kLap - 1;
    s.theirs->warp(s.Origin());
    RefreshPairs(s);
    g_theirStep = 0;
    for (int i = 0; i < steps; ++i) {
        BulletStep(s, true);
        fresh += s.ghost.getNumOverlappingObjects();
    }
    s.theirs->warp(s.Origin());
    RefreshPairs(s);
    g_theirStep = 0;
    for (int i = 0; i < steps; ++i) {
        BulletStep(s, false);
        stale += s.ghost.getNumOverlappingObjects();
    }
    g_ourStep = 0;
    s.ours->transform().SetPosition(s.start);
    s.ours->OnTeleported();
    const Vector3 half(s.ours->radius + s.ours->skinWidth, s.ours->height * 0.5f + s.ours->skinWidth,
                       s.ours->radius + s.ours->skinWidth);
    for (int i = 0; i < steps; ++i) {
        OurStep(s);
        const Vector3 centre = s.ours->transform().position() + s.ours->center;
        std::vector<Collider*> near = Physics::OverlapBox(centre, half);
        int others = 0;
        for (Collider* c : near)
            if (c != s.ours) ++others;
        ours += others;
    }
    std::printf("overlaps per step: Bullet's ghost %.2f with the pairs refreshed (%.2f stale, "
                "without); ours %.2f colliders at the capsule\n",
                fresh / steps, stale / steps, ours / steps);
}

void BuildAndPrintOverlaps() { PrintOverlaps(World()); }

} // namespace

int main(int argc, char** argv) {
    const int rounds = corner::bench::TakeRounds(argc, argv, 11);
    benchmark::Initialize(&argc, argv);
    BuildAndPrintOverlaps();
    using corner::bench::PairedResult;
    const PairedResult fresh = corner::bench::RunPairedBenchmarks(
        rounds, "BM_CharacterControllerStep", "BM_BulletCharacterStep");
    const PairedResult stale = corner::bench::RunPairedBenchmarks(
        rounds, "BM_CharacterControllerStep", "BM_BulletCharacterStepStalePairs");
    if (fresh.rounds == 0 || stale.rounds == 0) {
        std::printf("ratio: both sides must run to compare them\n");
        return 1;
    }
    corner::bench::PrintPaired("character step",
                               "Bullet kinematic controller (pairs refreshed each step)", fresh,
                               1.0);
    std::printf("beside it, the stale-pair baseline of earlier runs: character step / Bullet "
                "kinematic controller with stale pairs = %.3fx (%.3f us vs %.3f us)\n",
                stale.ratio, stale.ours * 1e6, stale.baseline * 1e6);
    benchmark::Shutdown();
    return 0;
}
