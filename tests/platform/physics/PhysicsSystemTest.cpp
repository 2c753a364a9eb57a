// The physics system itself: its place in the engine, its summary line, and a reset between
// scenes or tests.
#include <regex>

#include "platform/loop/Engine.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

class PhysicsSystemTest : public PhysicsFixture {};

TEST_F(PhysicsSystemTest, TheSummaryCountsWhatIsInTheWorld) {
    Floor();
    Box("Shelf", {5, 1, 0}, {2, 2, 1}, true);
    DynamicBox("Crate", {0, 0.5f, 0});
    DynamicBox("Crate2", {0, 1.6f, 0});
    Object("Player", {5, 0, 5})->AddComponent<CharacterController>();
    Seconds(1);
    const std::string line = PhysicsSystem::Get().Summary();
    EXPECT_TRUE(std::regex_match(
        line, std::regex("physics: 2 bodies, 1 controllers, 1 static colliders, 1 triggers, "
                         "2 contacts, [0-9]+ pairs, step [0-9]+\\.[0-9]{2} ms")))
        << line;
}

TEST_F(PhysicsSystemTest, AddsItselfOnceAndSurvivesAnEngineReset) {
    auto& systems = Engine::Get().systems();
    auto count = [&] { return std::count(systems.begin(), systems.end(), &PhysicsSystem::Get()); };
    EXPECT_EQ(count(), 1);
    Floor();
    DynamicBox("Crate", {0, 2, 0});
    Steps(2);
    EXPECT_EQ(PhysicsSystem::Get().colliderCount(), 2);
    Engine::Get().Reset();
    EXPECT_EQ(PhysicsSystem::Get().colliderCount(), 0);
    EXPECT_EQ(PhysicsSystem::Get().bodyCount(), 0);
    EXPECT_EQ(count(), 1);

    // A fresh scene simulates as before.
    scene_ = World::Get().CreateScene("Again", 0, "");
    World::Get().SetActiveScene(scene_);
    World::Get().ActivateScene(*scene_);
    Floor();
    Rigidbody* rb = DynamicBox("Crate", {0, 2, 0});
    Seconds(2);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsSystemTest, GravityIsAProjectSettingReadAtEveryStep) {
    Rigidbody* rb = DynamicBox("Crate", {0, 0, 0});
    Physics::gravity = {0, 0, 0};
    Steps(10);
    EXPECT_EQ(rb->velocity, Vector3::zero());
    Physics::gravity = {2, 0, 0};
    Steps(50);
    EXPECT_NEAR(rb->velocity.x, 2.0f, 1e-3f);
}

} // namespace
} // namespace corner::test
