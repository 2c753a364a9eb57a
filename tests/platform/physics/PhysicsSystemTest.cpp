// The physics system itself: its place in the engine, its summary line, and a reset between
// scenes or tests.
#include <regex>
#include <string>
#include <vector>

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

TEST_F(PhysicsSystemTest, OnlyWhatMovedHasItsPoseSyncedAndItStillReachesTheWorld) {
    PhysicsSystem& sys = PhysicsSystem::Get();
    std::vector<BoxCollider*> still;
    for (int i = 0; i < 20; ++i)
        still.push_back(Box("Still" + std::to_string(i), {2.0f * i, 0, 10}, {1, 1, 1}));
    BoxCollider* moving = Box("Moving", {0, 0, 0}, {1, 1, 1});
    Rigidbody* lift = KinematicBox("Lift", {-10, 0, 0});
    GameObject* shelf = Object("Shelf", {-20, 0, 0});
    BoxCollider* board = Box("Board", {-20, 0, 0}, {1, 1, 1});
    board->transform().SetParent(&shelf->transform());
    Steps(2);
    EXPECT_EQ(sys.lastMovedColliders(), 0);
    EXPECT_EQ(sys.lastMovedBodies(), 0);
    auto below = [](float x, float z) {
        RaycastHit hit;
        return Physics::Raycast({x, 5, z}, Vector3::down(), hit, 10) ? hit.collider : nullptr;
    };

    // One static collider moves: it alone is synced, and the world has it at its new place.
    moving->transform().SetPosition({0, 0, 5});
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 1);
    EXPECT_EQ(sys.lastMovedBodies(), 0);
    EXPECT_EQ(below(0, 5), moving);
    EXPECT_EQ(below(0, 0), nullptr);
    EXPECT_EQ(below(6, 10), still[3]);

    // A parent without a collider moves: the collider on its child follows.
    shelf->transform().SetPosition({-20, 0, 5});
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 1);
    EXPECT_EQ(below(-20, 5), board);
    EXPECT_EQ(below(-20, 0), nullptr);

    // A kinematic body moved by the game travels there (its collider moves with it).
    lift->transform().SetPosition({-10, 0, 5});
    Steps(1);
    EXPECT_EQ(sys.lastMovedBodies(), 1);
    EXPECT_EQ(below(-10, 5), lift->GetComponent<BoxCollider>());
    EXPECT_EQ(below(-10, 0), nullptr);

    // Nothing moved: no pose is looked at, yet a field changed on an unmoved collider still
    // reaches the world at the next step.
    Steps(1);
    still[3]->size = {1, 1, 12};
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 0);
    EXPECT_EQ(sys.lastMovedBodies(), 0);
    EXPECT_EQ(below(6, 5), still[3]);

    // Destroyed while listed as moved: it leaves the list and the world.
    moving->transform().SetPosition({0, 0, 7});
    DestroyImmediate(&moving->gameObject());
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 0);
    EXPECT_EQ(below(0, 7), nullptr);

    // hasChanged set by hand, with no move: read as a move all the same, and cleared.
    still[5]->transform().hasChanged = true;
    lift->transform().hasChanged = true;
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 2); // the still box and the lift's own collider
    EXPECT_EQ(sys.lastMovedBodies(), 1);
    EXPECT_FALSE(still[5]->transform().hasChanged);
    EXPECT_FALSE(lift->transform().hasChanged);
    EXPECT_EQ(below(10, 10), still[5]);
    Steps(1);
    EXPECT_EQ(sys.lastMovedColliders(), 0);
    EXPECT_EQ(sys.lastMovedBodies(), 0);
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
