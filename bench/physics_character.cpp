// One CharacterController step through the facade against Bullet's own
// btKinematicCharacterController on the same world: both walk the same circle between the same
// pillars (two identical lanes of one grid). Bullet headers appear here for the baseline only.
#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "bench/physics_ratio.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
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
                                  btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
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

void BM_BulletCharacterStep(benchmark::State& state) {
    Scene& s = World();
    int i = 0;
    double walked = 0;
    for (auto _ : state) {
        if (++i % kLap == 0) s.theirs->warp(s.Origin());
        const Vector3 d = Heading(i) * (kSpeed * kDt);
        const btVector3 before = s.ghost.getWorldTransform().getOrigin();
        s.theirs->setWalkDirection(btVector3(d.x, d.y, d.z));
        s.theirs->updateAction(s.world, kDt);
        walked += (s.ghost.getWorldTransform().getOrigin() - before).length();
    }
    // How far a step carried it: both walkers must really be walking (and bumping into things).
    state.counters["m/step"] = walked / static_cast<double>(i);
}

void BM_CharacterControllerStep(benchmark::State& state) {
    Scene& s = World();
    int i = 0, blocked = 0;
    double walked = 0;
    for (auto _ : state) {
        if (++i % kLap == 0) {
            s.ours->transform().SetPosition(s.start);
            s.ours->OnTeleported();
        }
        s.ours->SimpleMove(Heading(i) * kSpeed);
        walked += s.ours->velocity().magnitude() * kDt;
        if (HasFlag(s.ours->collisionFlags(), CollisionFlags::Sides)) ++blocked;
    }
    state.counters["m/step"] = walked / static_cast<double>(i);
    state.counters["sides"] = static_cast<double>(blocked) / static_cast<double>(i);
}

BENCHMARK(BM_BulletCharacterStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_CharacterControllerStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    int code = corner::bench::RunAndPrintRatio(argc, argv, "BM_CharacterControllerStep",
                                               "BM_BulletCharacterStep", 1.5);
    return code;
}
