// Agent customers on the nav mesh: the round of waypoints, stopping for the player, the counter
// stop with its goods and ATM card, pick-ups, and the volumes they stop answering to.
#include <gtest/gtest.h>

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavigationSystem.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/TriggerEnterHandler.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using store::AICharacterControl;

// Builds a nav mesh from one floor box and lets agent customers walk on it while the tests put
// things in their way: a player, volumes tagged Idle, Pickup or destroy, and goods tagged ItemC.
// The outcome is read from the customer's public fields, its NavMeshAgent, the card's active flag,
// the goods found by tag and the log. The mesh is built once in SetUp, before any customer is
// made, and boxes added later come after that build. Tests that drop a volume on a customer first
// run some frames and then use its current position, since it has been walking.
class AICharacterControlTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        // The box is 0.2 thick and centred at -0.1, so its top is at y = 0, the height the tests
        // use for waypoints. It reaches 15 units each way and must be marked walkable before the
        // mesh is built.
        GameObject* floor = Box("Floor", {0, -0.1f, 0}, {30, 0.2f, 30});
        floor->navWalkable = true;
        ASSERT_TRUE(engine::NavigationSystem::Get().BuildNavMesh(*scene_));
        card = GameObject::Create("Card");
        // Starts hidden, so an active card later on shows that the customer turned it on.
        card->SetActive(false);
        apple = engine::World::Get().CreateTemplateObject("Apple");
        // Goods() counts by this tag, so the template carries it for the goods made from it.
        apple->SetTag("ItemC");
    }

    // An agent customer at `at` (its origin one unit above the floor) with a round of
    // waypoints and two counter places.
    AICharacterControl* Agent(Vector3 at, std::vector<Vector3> round) {
        GameObject* go = GameObject::Create("Agent");
        go->SetTag("Customer");
        go->transform().SetPosition(at + Vector3(0, 1, 0));
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->height = 1.8f;
        capsule->radius = 0.3f;
        // Origin 1, centre -0.1 and half the height, 0.9, put the capsule's bottom at 1 - 0.1 -
        // 0.9 = 0, right on the floor. A change to one of them needs the others, and baseOffset
        // below, to follow.
        capsule->center = {0, -0.1f, 0};
        auto* body = go->AddComponent<engine::Rigidbody>();
        // Kinematic, so that gravity and contacts do not push the body while the nav agent moves
        // it.
        body->isKinematic = true;
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->baseOffset = 1;
        agent->radius = 0.3f;
        auto* ai = go->AddComponent<AICharacterControl>();
        for (size_t i = 0; i < round.size(); ++i) {
            // Waypoints are transforms, not points, so each one needs an object of its own. Their
            // order in the list is the order of the round.
            GameObject* w = GameObject::Create("W" + std::to_string(i));
            w->transform().SetPosition(round[i]);
            ai->waypoints.emplace_back(&w->transform());
        }
        ai->AtmCard = card;
        for (int i = 0; i < 2; ++i) {
            GameObject* place = GameObject::Create("Place" + std::to_string(i + 1));
            // The places are at (10, 1, 10) and (11, 1, 10), well away from the routes the tests
            // walk.
            place->transform().SetPosition({10.0f + i, 1, 10});
            (i == 0 ? ai->position1 : ai->position2) = &place->transform();
        }
        return ai;
    }
    GameObject* Player(Vector3 at) {
        return Box("Player", at + Vector3(0, 1, 0), {0.6f, 1.8f, 0.6f}, "Player");
    }
    size_t Goods() { return GameObject::FindGameObjectsWithTag("ItemC").size(); }

    GameObject* card = nullptr;
    GameObject* apple = nullptr;
};

TEST_F(AICharacterControlTest, WalksItsWaypointsRoundAndRound) {
    AICharacterControl* ai = Agent({0, 0, 0}, {{4, 0, 0}, {4, 0, 4}, {-4, 0, 4}, {-4, 0, 0}});
    ai->raycastDistance = 0.1f; // nothing in sight
    std::vector<Vector3> headedFor;
    // Records a destination only when it differs from the last one. Seven entries are one full
    // round of four and three of the next, which shows the wrap back to the first waypoint. The
    // frame limit makes a stuck customer fail the comparison instead of looping for ever.
    for (int frame = 0; frame < 60 * 30 && headedFor.size() < 7; ++frame) {
        Frames(1);
        if (headedFor.empty() || !(headedFor.back() == ai->originalDestination))
            headedFor.push_back(ai->originalDestination);
    }
    std::vector<Vector3> expected = {{4, 0, 0}, {4, 0, 4}, {-4, 0, 4}, {-4, 0, 0},
                                     {4, 0, 0}, {4, 0, 4}, {-4, 0, 4}};
    EXPECT_EQ(headedFor, expected);
    EXPECT_FLOAT_EQ(ai->agent->speed, 3);
}

TEST_F(AICharacterControlTest, SeeingThePlayerStopsItAndLosingSightSendsItOnEvenAtTheCounter) {
    AICharacterControl* ai = Agent({0, 0, 0}, {{0, 0, 8}});
    ai->appleCustomer = true;
    ai->applePrefab = apple;
    GameObject* player = Player({2.0f, 0, 3.5f}); // 30 degrees to the right, 4 units off
    Frames(3);
    EXPECT_TRUE(ai->isIdle);
    EXPECT_TRUE(ai->isIdlingDueToPlayer);
    EXPECT_TRUE(ai->agent->isStopped);
    EXPECT_EQ(Goods(), 2u); // an idle stop puts the goods down, wherever it is
    EXPECT_FALSE(ai->appleCustomer);
    player->transform().SetPosition({-3, 1, 0}); // to its left: out of every ray
    Frames(2);
    EXPECT_FALSE(ai->isIdle);
    EXPECT_FALSE(ai->isIdlingDueToPlayer);
    EXPECT_FALSE(ai->agent->isStopped);
    // Standing at the counter counts no more than any idle stop.
    ai->HandleIdle(true);
    // Brings the player into view straight ahead and takes it away again. Losing sight clears the
    // idle state although HandleIdle(true) was what started it.
    player->transform().SetPosition({0, 1, 2});
    Frames(2);
    player->transform().SetPosition({-3, 1, 0});
    Frames(2);
    EXPECT_FALSE(ai->isIdle);
    EXPECT_EQ(Goods(), 2u); // the flag was used up
}

TEST_F(AICharacterControlTest, WithNoGoodsLeftTheCardShowsInTheFirstIdleFrame) {
    AICharacterControl* ai = Agent({0, 0, 0}, {{0, 0, 8}});
    Frames(2);
    // appleCustomer was never set, so no goods come out and the card has nothing to wait for.
    Box("Counter", ai->transform().position(), {1, 1, 1}, "Idle", true);
    Frames(2);
    ASSERT_TRUE(ai->isIdle);
    EXPECT_TRUE(ai->IsAtm);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_GE(Logged("Product BC0"), 1);
}

TEST_F(AICharacterControlTest, TheCardWaitsUntilTheGoodsAreGone) {
    AICharacterControl* ai = Agent({0, 0, 0}, {{0, 0, 8}});
    ai->appleCustomer = true;
    ai->applePrefab = apple;
    Frames(2);
    ai->HandleIdle(true);
    // Three idle frames with goods on the counter must leave the card hidden. Once the goods are
    // destroyed, the customer notices by itself, with no second call to HandleIdle.
    Frames(3);
    EXPECT_FALSE(card->activeSelf());
    EXPECT_GE(Logged("Product BC2"), 1);
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
        engine::Destroy(g);
    Frames(2);
    EXPECT_TRUE(card->activeSelf());
}

TEST_F(AICharacterControlTest, PicksUpOnceAndAfterBeingSentOnIgnoresTheCounter) {
    AICharacterControl* ai = Agent({0, 0, 0}, {{0, 0, 8}, {0, 0, -8}});
    ai->raycastDistance = 0.1f;
    Frames(2);
    GameObject* pickup = Box("Pickup", ai->transform().position(), {1, 1, 1}, "Pickup", true);
    Frames(2);
    EXPECT_TRUE(ai->hasPickedUp);
    EXPECT_TRUE(ai->agent->isStopped);
    // The two waits fall on either side of the 1.5 s pick-up: still busy after 1.45 s, done after
    // 1.65 s.
    Seconds(1.45);
    EXPECT_TRUE(ai->hasPickedUp);
    Seconds(0.2); // 1.5 s and the state's length (none here)
    EXPECT_FALSE(ai->hasPickedUp);
    // The tag it answers to has been replaced, so a volume tagged "Pickup" no longer matches. This
    // is what makes the pick-up happen once.
    EXPECT_EQ(ai->pickupTag, "Trash");
    EXPECT_EQ(Logged("0Time"), 1);
    // Another "Pickup" volume is passed by.
    pickup->transform().SetPosition({50, 0, 50});
    Frames(2);
    Box("Pickup2", ai->transform().position(), {1, 1, 1}, "Pickup", true);
    Frames(2);
    EXPECT_FALSE(ai->hasPickedUp);

    GameObject* counter =
        Box("Counter", ai->transform().position() + Vector3(0, 0, 0.5f), {2, 2, 2}, "Idle", true);
    // The handler notes which customer came in, and resume() later acts on that one, so the
    // customer has to enter before resume() is called.
    auto* handler = counter->AddComponent<store::TriggerEnterHandler>();
    Frames(2);
    ASSERT_TRUE(ai->isIdle);
    EXPECT_EQ(handler->aiController.get(), ai);
    handler->resume();
    EXPECT_FALSE(ai->isIdle);
    // As with the pick-up, swapping the tag makes the customer pass any later volume tagged
    // "Idle", which Counter2 then checks.
    EXPECT_EQ(ai->idleTag, "Trash");
    counter->transform().SetPosition({50, 0, -50});
    Frames(2);
    Box("Counter2", ai->transform().position(), {1, 1, 1}, "Idle", true);
    Frames(2);
    EXPECT_FALSE(ai->isIdle);
}

TEST_F(AICharacterControlTest, ADestroyVolumeOrRayEndsTheCustomer) {
    Agent({0, 0, 0}, {{0, 0, 8}});
    Box("Exit", {0, 1, 4}, {2, 2, 0.5f}, "destroy", true); // straight ahead, 4 units off
    Frames(3);
    // Looked up by name, because a pointer kept from Agent() would dangle once the customer is
    // destroyed. At speed 3 it needs more than a second to reach the volume, so in three frames it
    // is the ray that ends it.
    EXPECT_EQ(GameObject::Find("Agent"), nullptr);
    EXPECT_EQ(Logged("destroy"), 1);
}

} // namespace
} // namespace corner::test
