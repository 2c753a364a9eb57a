// Particle emission over time, bursts, lifetimes, playback states and the simulation itself,
// driven by the real frame loop.
#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;
using corner::test::Near;

namespace {

// Runs particle systems through the real frame loop and compares live counts, ages and positions
// with values worked out by hand. Each test sets up a system, advances it by frames or seconds at
// 60 frames per second, and reads the particles back. Settings have to be in place before the
// system starts playing, which is why the helper builds its object inactive and some tests turn
// off automatic play.
class ParticleSystemTest : public corner::test::RenderFixture {
protected:
    // A system that only emits what the test asks for.
    ParticleSystem* Make(float rate, float lifetime, bool play = true) {
        GameObject* go = GameObject::Create("Sparks");
        // The object stays inactive while the fields are written. On an active object the
        // component would wake as soon as it was added and start with default settings, ignoring
        // the play argument.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->playOnAwake = play;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsThatManyPerSecond) {
    // The lifetime of 100 s outlasts the test, so the count equals the number emitted: 30 x 0.5 =
    // 15, then 30 x 1.5 = 45.
    ParticleSystem* ps = Make(30, 100);
    EXPECT_TRUE(ps->isPlaying());
    Seconds(0.5); // 30 frames of 1/60 s
    EXPECT_EQ(ps->particleCount(), 15);
    Seconds(1.0);
    // One particle of slack allows for rounding in the summed frame times.
    EXPECT_NEAR(ps->particleCount(), 45, 1);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem* ps = Make(20, 0.5f);
    Seconds(2);
    // Steady state: half a second's worth alive, none older than its lifetime.
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    for (const Particle& p : ps->particles())
        ASSERT_LT(p.age, 0.5f);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "stopping lets the live particles finish";
    // Emission has ended, so only age matters now. After 0.25 s about half of the ten are left,
    // and 0.3 s later even the youngest has passed 0.5 s.
    Seconds(0.25);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), 10);
    Seconds(0.3);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->isStopped());

    ps->Play();
    // Six frames are 0.1 s, and 20 x 0.1 = 2, so restarting carries over no particles from the
    // earlier run.
    Frames(6);
    EXPECT_EQ(ps->particleCount(), 2);
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndNonLoopingSystemsRunOut) {
    // Automatic play is off because the bursts are only assigned afterwards.
    ParticleSystem* ps = Make(0, 100, false);
    ps->duration = 1;
    ps->bursts = {{0.0f, 5, 1, 0.01f}, {0.5f, 3, 2, 0.2f}}; // 3 at 0.5 s and again at 0.7 s
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
    // The clock now stands just past 0.56 s, after the first 3-particle burst. The next steps pass
    // 0.7 s for 3 more, and then 1 s, where the cycle restarts and the burst of 5 fires again: 5,
    // 8, 11, 16.
    Seconds(0.55);
    EXPECT_EQ(ps->particleCount(), 8);
    Seconds(0.2);
    EXPECT_EQ(ps->particleCount(), 11);
    Seconds(0.3); // into the second cycle
    EXPECT_EQ(ps->particleCount(), 16);

    ps->loop = false;
    ps->startLifetime = 0.2f;
    // The particles from the first half live for 100 s and would keep the system playing, so they
    // are cleared before the restart.
    ps->Stop(ParticleSystemStopBehavior::StopEmittingAndClear);
    ps->Play();
    Seconds(0.1);
    EXPECT_EQ(ps->particleCount(), 5);
    // At 1.1 s the single cycle is over, and the last burst, fired at 0.7 s with a lifetime of 0.2
    // s, has died as well.
    Seconds(1.0);
    EXPECT_FALSE(ps->isEmitting()) << "one cycle, then no more emission";
    EXPECT_FALSE(ps->isPlaying()) << "and no more playing once the last particle died";
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, PausingFreezesAndPlayCarriesOn) {
    ParticleSystem* ps = Make(10, 100);
    Seconds(0.5);
    int count = ps->particleCount();
    // Age is recorded along with the count, since a paused system could keep its particles and
    // still let them grow older.
    float age = ps->particles()[0].age;
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    EXPECT_FALSE(ps->isPlaying());
    Seconds(1);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, age);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Seconds(1);
    EXPECT_NEAR(ps->particleCount(), count + 10, 1);
}

TEST_F(ParticleSystemTest, MotionGravityAndWorldSpace) {
    ParticleSystem* ps = Make(0, 100, false);
    ps->shape = ParticleSystemShapeType::Box;
    // A box of zero size makes the particle start exactly at the emitter, so its path can be
    // predicted.
    ps->shapeRadius = 0;
    ps->startSpeed = 2;
    ps->gravityModifier = 1;
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->transform().SetPosition({10, 0, 0});
    ps->transform().SetEulerAngles({0, 90, 0}); // emits along +X
    ps->Emit(1);
    // After 60 steps x is 10 + 2 x 1 = 12. Updating velocity before position gives a fall of 9.81
    // x 1830 / 3600, about 4.99 against the ideal 4.905, which explains the 0.1 tolerance on y.
    Seconds(1);
    const Particle& p = ps->particles()[0];
    EXPECT_TRUE(Near(p.velocity, {2, -9.81f, 0}, 1e-3f));
    EXPECT_NEAR(p.position.x, 12, 1e-3f);
    // Semi-implicit Euler over 60 steps: close to -g t^2 / 2.
    EXPECT_NEAR(p.position.y, -0.5f * 9.81f, 0.1f);

    // World-space particles stay where they are when the emitter moves; local ones move with it.
    ps->transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(ps->WorldPosition(p), p.position));
    // Switching the space does not convert stored positions; the same numbers are now read as
    // relative to the emitter. No frame runs in between, so p still refers to the live particle.
    ps->simulationSpace = ParticleSystemSimulationSpace::Local;
    EXPECT_TRUE(Near(ps->WorldPosition(p), ps->transform().TransformPoint(p.position)));
}

TEST_F(ParticleSystemTest, OverLifetimeColourAndSize) {
    ParticleSystem* ps = Make(0, 1, false);
    ps->startColor = Color::white();
    ps->colorOverLifetime = true;
    ps->endColor = Color::clear();
    ps->sizeOverLifetime = true;
    ps->startSize = 2;
    ps->endSize = 0;
    ps->Emit(1);
    Seconds(0.5);
    const Particle& p = ps->particles()[0];
    // Half of the one-second life has passed, so alpha is midway from 1 to 0 and size midway from
    // 2 to 0. The tolerances are slightly more than one frame's change, 1/60 and 2/60.
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(p.size, 1.0f, 0.04f);
}

TEST_F(ParticleSystemTest, CapsPlayOnAwakeAndDisabledSystems) {
    ParticleSystem* capped = Make(1000, 100);
    // The cap is set before any frame runs. Without it, 1000 per second would give about 500
    // particles in half a second.
    capped->maxParticles = 7;
    Seconds(0.5);
    EXPECT_EQ(capped->particleCount(), 7);

    ParticleSystem* idle = Make(100, 100, false);
    EXPECT_FALSE(idle->isPlaying());
    Seconds(0.5);
    EXPECT_EQ(idle->particleCount(), 0);

    ParticleSystem* off = Make(60, 100);
    Frames(10);
    off->SetEnabled(false);
    EXPECT_EQ(off->particleCount(), 0) << "disabling clears";
    Frames(10);
    EXPECT_EQ(off->particleCount(), 0) << "a disabled system is not simulated";
    off->SetEnabled(true); // plays on enable, as on awake
    Frames(10);
    // At 60 per second one particle appears per frame, so exactly 10 means that emission started
    // afresh, with nothing kept from before disabling.
    EXPECT_EQ(off->particleCount(), 10);

    LogCapture log;
    off->Emit(-3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "ParticleSystem 'Sparks': Emit(-3)"));
}

TEST_F(ParticleSystemTest, SceneFileSettings) {
    // With a rate of 0 the burst is the only source, so the four particles after one frame must
    // come from the list in the file.
    WriteAsset("scenes/S.json", R"({"objects":[{"name":"Smoke","components":[
        {"type":"ParticleSystem","rateOverTime":0,"loop":false,"duration":2,"startColor":"gray",
         "simulationSpace":"World","shape":"Sphere","bursts":[{"time":0,"count":4}]}]}]})");
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    auto* ps = GameObject::Find("Smoke")->GetComponent<ParticleSystem>();
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].cycles, 1) << "unset record fields keep their defaults";
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_EQ(ps->particles()[0].color, Color::gray());
    // An exact count of one also requires that no system from another test is still registered.
    EXPECT_EQ(RenderRegistry::particleSystems().size(), 1u);
}

} // namespace
