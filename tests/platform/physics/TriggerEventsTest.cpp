// Trigger and collision events: enter, stay and exit on both sides, raised after the step, and
// silently dropped when a collider is destroyed, deactivated or disabled.
#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/object/Reflect.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

// Deactivates the other side the moment it enters, as a shelf hiding a taken item would.
class HideOnEnter : public Behaviour {
    CORNER_COMPONENT(HideOnEnter, Behaviour)
public:
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
        // Counted before the other side is hidden. The deactivation happens inside the handler,
        // while events of the same step may still be waiting to be handed out.
        ++enters;
        other.gameObject().SetActive(false);
    }
};

// Records where the bodies were when an event arrived: after the step, bodies are written back.
class PoseAtEvent : public Behaviour {
    CORNER_COMPONENT(PoseAtEvent, Behaviour)
public:
    // One entry per enter, so the size also tells how many enters arrived.
    std::vector<float> heights;
    void OnCollisionEnter(const Collision& c) override {
        heights.push_back(transform().position().y);
        // Physics calls are safe here: nothing runs inside Bullet's callbacks.
        RaycastHit hit;
        Physics::Raycast(transform().position(), Vector3::down(), hit, 5.0f);
        (void)c;
    }
};

} // namespace

// The anonymous namespace is closed before these two lines and reopened after them, so the macros
// expand directly in corner::test.
CORNER_REGISTER(HideOnEnter) {}
CORNER_REGISTER(PoseAtEvent) {}

namespace {

// Offers a ready-made scene, but SetUpVolume is not run automatically: a test that wants it calls
// it first. Tests that build their own scene leave the members null, and some declare locals of
// the same names that hide them.
class TriggerEventsTest : public PhysicsFixture {
protected:
    // A 2 x 2 x 2 trigger volume at the origin and a kinematic box left of it.
    void SetUpVolume() {
        // The last argument makes the box a trigger. It has no Rigidbody, so the mover is the side
        // that brings a body to the pair.
        volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
        volumeLog = volume->gameObject().AddComponent<EventLog>();
        // It starts at -5, well outside: with half a width of 0.25 it reaches the volume's face at
        // -1 when its centre is at -1.25.
        mover = KinematicBox("Mover", {-5, 0, 0}, {0.5f, 0.5f, 0.5f});
        moverLog = mover->gameObject().AddComponent<EventLog>();
    }
    // Moves the kinematic box by its transform, one fixed step per position.
    void MoveThrough(float from, float to, float stepSize) {
        // The small margin keeps the last position in when repeated addition lands a little above
        // the end value.
        for (float x = from; x <= to + 1e-4f; x += stepSize) {
            mover->transform().SetPosition({x, 0, 0});
            // The step has to follow each placement, because overlaps are found during a step;
            // several moves before one step would skip the places in between.
            Steps(1);
        }
    }
    // These four are null until SetUpVolume runs. They do not own the objects, so a test that
    // destroys the mover must not use mover or moverLog afterwards.
    BoxCollider* volume = nullptr;
    EventLog* volumeLog = nullptr;
    Rigidbody* mover = nullptr;
    EventLog* moverLog = nullptr;
};

TEST_F(TriggerEventsTest, KinematicBodyThroughATriggerEntersStaysAndExitsOnceOnBothSides) {
    SetUpVolume();
    // Forty-one positions a quarter apart, which starts and ends clear of the volume, so one full
    // visit is recorded.
    MoveThrough(-5, 5, 0.25f);
    const std::vector<std::string> volumeSaw = {"Enter Trigger Mover", "Exit Trigger Mover"};
    const std::vector<std::string> moverSaw = {"Enter Trigger Volume", "Exit Trigger Volume"};
    // Changes leaves out the stays, so an extra enter or exit in the middle of the visit would
    // show here.
    EXPECT_EQ(volumeLog->Changes(), volumeSaw);
    EXPECT_EQ(moverLog->Changes(), moverSaw);
    // Inside for x in about [-1.25, 1.25]: ten positions, the first of them the enter.
    EXPECT_GE(volumeLog->Count("Stay"), 7);
    // The nine positions from -1 to 1 overlap for certain, giving one enter and eight stays. If
    // the just-touching -1.25 and 1.25 count as well, there are ten stays. The limits accept both.
    EXPECT_LE(volumeLog->Count("Stay"), 11);
    EXPECT_EQ(volumeLog->Count("Stay"), moverLog->Count("Stay"));
}

TEST_F(TriggerEventsTest, StaysKeepComingWhileABodyRestsInside) {
    SetUpVolume();
    mover->transform().SetPosition({0, 0, 0});
    // The first step inside raises the enter and no stay, so the twenty steps that follow give
    // exactly twenty stays.
    Steps(1);
    ASSERT_EQ(volumeLog->Count("Enter"), 1);
    Steps(20);
    EXPECT_EQ(volumeLog->Count("Stay"), 20);
    EXPECT_EQ(volumeLog->Count("Exit"), 0);
}

// The ways a collider can vanish while it is inside a trigger. The first two are final; the last
// two can be undone, and the test uses that to come back.
enum class Leave { DestroyObject, DestroyCollider, Deactivate, DisableCollider };

class LeavingInsideTest : public TriggerEventsTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LeavingInsideTest, RaisesNoExitAndComingBackIsAFreshEnter) {
    SetUpVolume();
    mover->transform().SetPosition({0, 0, 0});
    Steps(3);
    ASSERT_EQ(volumeLog->Count("Enter"), 1);
    // Fetched before the switch, because in the destroy cases the mover or its box can no longer
    // be asked for afterwards.
    auto* box = mover->GetComponent<BoxCollider>();
    switch (GetParam()) {
    case Leave::DestroyObject:
        Destroy(&mover->gameObject());
        break;
    case Leave::DestroyCollider:
        Destroy(box);
        break;
    case Leave::Deactivate:
        mover->gameObject().SetActive(false);
        break;
    case Leave::DisableCollider:
        box->SetEnabled(false);
        break;
    }
    Frames(1); // destruction waits for the end of the frame
    // Taken after the frame has run, so a stay raised before the removal took hold is part of the
    // baseline.
    const int stays = volumeLog->Count("Stay");
    Steps(5);
    EXPECT_EQ(volumeLog->Count("Exit"), 0);
    EXPECT_EQ(volumeLog->Count("Stay"), stays) << "no stays once it is gone";
    // Just the two reversible cases go on from here. In the others the box is gone, and with the
    // whole object its log as well.
    if (GetParam() == Leave::Deactivate || GetParam() == Leave::DisableCollider) {
        EXPECT_EQ(moverLog->Count("Exit"), 0);
        // Both switches are turned on in either case; the one that was not changed is already on.
        // The mover still stands at the origin, so a pair remembered from before would give a stay
        // instead of a second enter.
        mover->gameObject().SetActive(true);
        box->SetEnabled(true);
        Steps(1);
        EXPECT_EQ(volumeLog->Count("Enter"), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, LeavingInsideTest,
                         ::testing::Values(Leave::DestroyObject, Leave::DestroyCollider,
                                           Leave::Deactivate, Leave::DisableCollider));

TEST_F(TriggerEventsTest, StaticCollidersNeverTriggerEachOtherButDynamicAndKinematicBodiesDo) {
    auto* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    auto* log = volume->gameObject().AddComponent<EventLog>();
    // No Rigidbody here, so this box and the volume are both static and the pair must stay silent.
    Box("StaticInside", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    // The three small boxes sit side by side without touching: this one spans 0.35 to 0.65 and the
    // static one -0.25 to 0.25. Nothing pushes the dynamic body out of the volume.
    Rigidbody* floating = DynamicBox("DynamicInside", {0.5f, 0, 0}, {0.3f, 0.3f, 0.3f});
    floating->useGravity = false;
    KinematicBox("KinematicInside", {-0.5f, 0, 0}, {0.3f, 0.3f, 0.3f});
    Steps(1);
    auto changes = log->Changes();
    // Both enters come from the same step, so sorting removes their order from the comparison.
    std::sort(changes.begin(), changes.end());
    const std::vector<std::string> expected = {"Enter Trigger DynamicInside",
                                               "Enter Trigger KinematicInside"};
    EXPECT_EQ(changes, expected);
}

TEST_F(TriggerEventsTest, AChildColliderOfABodyReportsToTheChildAndToTheBodyObject) {
    Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* root = Object("Customer", {-4, 0, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    auto* rootLog = root->AddComponent<EventLog>();
    // The collider sits on the child and the Rigidbody on the root, so the two objects that should
    // hear the event are different ones.
    GameObject* child = Object("Feet", {-4, 0, 0});
    child->transform().SetParent(&root->transform());
    child->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
    auto* childLog = child->AddComponent<EventLog>();

    // Moving the root carries the child along from -4 to 0, into the volume.
    root->transform().SetPosition({0, 0, 0});
    Steps(1);
    // One enter for each object; a report that reached the root twice, once as body and once as
    // parent, would fail here.
    EXPECT_EQ(rootLog->Changes(), std::vector<std::string>{"Enter Trigger Volume"});
    EXPECT_EQ(childLog->Changes(), std::vector<std::string>{"Enter Trigger Volume"});
    EXPECT_EQ(child->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(TriggerEventsTest, ABodyOfSeveralCollidersReportsTheOneThatTouched) {
    GameObject* cart = Object("Cart", {0, 0, 0});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    // Builds a child with its own collider and log under the cart, and returns the log so that
    // each part's events can be checked separately.
    auto part = [&](const char* name, float x) {
        GameObject* go = Object(name, {x, 0, 0});
        go->transform().SetParent(&cart->transform());
        go->AddComponent<BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        return go->AddComponent<EventLog>();
    };
    EventLog* left = part("Left", -2);
    EventLog* right = part("Right", 2);
    auto* cartLog = cart->AddComponent<EventLog>();
    // The gate spans x from 1.5 to 2.5. Right lies inside it, while Left is some three units away.
    Box("Gate", {2, 0, 0}, {1, 1, 1}, true);
    Steps(1);
    // Checks the raw lines, so even a stay sent to the wrong part would be noticed.
    EXPECT_TRUE(left->lines.empty());
    EXPECT_EQ(right->Changes(), std::vector<std::string>{"Enter Trigger Gate"});
    EXPECT_EQ(cartLog->Changes(), std::vector<std::string>{"Enter Trigger Gate"});
    RaycastHit hit;
    // Queries make the same distinction: the collider is the part that was hit and the rigidbody
    // is the cart's.
    ASSERT_TRUE(Physics::Raycast({-2, 5, 0}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider, left->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, rb);
}

TEST_F(TriggerEventsTest, ACollisionReportsTheOtherSideItsBodyContactsAndImpactVelocity) {
    auto* floor = Floor();
    auto* floorLog = floor->gameObject().AddComponent<EventLog>();
    Rigidbody* ball = DynamicSphere("Ball", {0, 2, 0}, 0.25f);
    auto* ballLog = ball->gameObject().AddComponent<EventLog>();
    // The ball lands after about 0.6 s, and the remaining time gives it room to rest and collect
    // stays.
    Seconds(2);

    // Exactly one enter: a bounce that broke the contact would have added another.
    ASSERT_EQ(ballLog->Count("Enter Collision Floor"), 1);
    ASSERT_EQ(floorLog->Count("Enter Collision Ball"), 1);
    // The first record belongs to the enter, since a stay or an exit cannot come before it.
    const Collision& seenByBall = ballLog->collisions.front();
    EXPECT_EQ(seenByBall.collider, floor);
    // The floor has no Rigidbody, so the body is null and gameObject has to come from the
    // collider.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    EXPECT_EQ(seenByBall.gameObject, &floor->gameObject());
    ASSERT_GT(seenByBall.contactCount(), 0);
    // The normal points from the other side towards the receiver: up, for the ball.
    EXPECT_GT(seenByBall.GetContact(0).normal.y, 0.9f);
    // At 5.9 m/s it sinks up to a step's travel (0.12 m) into the floor before the solver acts.
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.13f);
    // There is just an upper limit: a gap of about a centimetre still counts as contact, and
    // overlap passes too.
    EXPECT_LT(seenByBall.GetContact(0).separation, 0.011f);
    EXPECT_EQ(seenByBall.GetContact(0).thisCollider, ball->GetComponent<Collider>());
    // Dropped from 1.75 m above the floor: it hits at about sqrt(2 g h) = 5.9 m/s.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.86f, 0.4f);

    const Collision& seenByFloor = floorLog->collisions.front();
    EXPECT_EQ(seenByFloor.rigidbody, ball);
    EXPECT_EQ(seenByFloor.transform, &ball->transform());
    EXPECT_LT(seenByFloor.GetContact(0).normal.y, -0.9f);
    // The velocity is that of the other side relative to the receiver. The ball falls at about
    // -5.9, so it sees the floor come at +5.9, and the floor sees the opposite.
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -seenByBall.relativeVelocity.y, 1e-4f);
    EXPECT_GT(ballLog->Count("Stay Collision Floor"), 0);
}

TEST_F(TriggerEventsTest, ContactsOfRestingBodiesGoQuietWhenTheyFallAsleep) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 0.6f, 0});
    auto* log = box->gameObject().AddComponent<EventLog>();
    Seconds(5);
    ASSERT_TRUE(box->IsSleeping());
    // Read once the box is asleep. Another second is fifty steps, so an awake contact would add
    // about fifty stays.
    const int stays = log->Count("Stay");
    Seconds(1);
    EXPECT_EQ(log->Count("Stay"), stays);
    EXPECT_EQ(log->Count("Exit"), 0) << "sleeping is not leaving";
}

TEST_F(TriggerEventsTest, EventsArriveAfterTheStepWithBodiesAlreadyMoved) {
    Floor();
    Rigidbody* box = DynamicBox("Box", {0, 1.5f, 0});
    auto* probe = box->gameObject().AddComponent<PoseAtEvent>();
    Seconds(2);
    // One enter means one height; the assertion also guards the index below.
    ASSERT_EQ(probe->heights.size(), 1u);
    // At the enter the box already touches the floor: its transform holds the stepped pose.
    EXPECT_LT(probe->heights[0], 0.6f);
}

TEST_F(TriggerEventsTest, AHandlerDeactivatingTheOtherSideCutsItsRemainingEvents) {
    auto* volume = Box("Volume", {0, 0, 0}, {2, 2, 2}, true);
    // Added before the log, and the order matters: the hider has to hear the enter first for the
    // log behind it to be cut off.
    auto* hider = volume->gameObject().AddComponent<HideOnEnter>();
    auto* volumeLog = volume->gameObject().AddComponent<EventLog>();
    Rigidbody* item = KinematicBox("Item", {0, 0, 0}, {0.3f, 0.3f, 0.3f});
    auto* itemLog = item->gameObject().AddComponent<EventLog>();
    // More than one step, so that a pair still tracked after the deactivation would show up as a
    // stay, an exit or a second enter.
    Steps(3);
    EXPECT_EQ(hider->enters, 1);
    // The hider ran first on the volume; nothing after it heard of the item, and no exit came.
    EXPECT_TRUE(volumeLog->lines.empty());
    EXPECT_TRUE(itemLog->lines.empty());
}

TEST_F(TriggerEventsTest, IgnoredLayersAndPairsNeitherCollideNorTrigger) {
    Floor();
    auto* volume = Box("Volume", {3, 0.5f, 0}, {1, 1, 1}, true);
    auto* volumeLog = volume->gameObject().AddComponent<EventLog>();
    Rigidbody* ghost = DynamicBox("Ghost", {0, 1, 0}, {0.5f, 0.5f, 0.5f});
    ghost->gameObject().SetLayer(8);
    // Starts above the volume, which reaches up to y = 1, so nothing overlaps before the rules are
    // in place.
    Rigidbody* passer = KinematicBox("Passer", {3, 5, 0}, {0.3f, 0.3f, 0.3f});
    Physics::IgnoreLayerCollision(0, 8);
    // Set as (0, 8) and read as (8, 0): the rule holds whichever way round the layers are given.
    // The pair below is swapped in the same way.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Physics::IgnoreCollision(*volume, *passer->GetComponent<Collider>());
    EXPECT_TRUE(Physics::GetIgnoreCollision(*passer->GetComponent<Collider>(), *volume));

    passer->transform().SetPosition({3, 0.5f, 0});
    // Without a floor the ghost drops about 4.9 m in this second, far below the -1 checked next.
    Seconds(1);
    EXPECT_LT(ghost->transform().position().y, -1.0f) << "falls through the floor";
    EXPECT_TRUE(volumeLog->lines.empty());

    // Collisions come back when the rules are lifted.
    Physics::IgnoreCollision(*volume, *passer->GetComponent<Collider>(), false);
    // The passer has not moved since it was placed inside, so the enter comes from lifting the
    // rule and not from new motion.
    Steps(1);
    EXPECT_EQ(volumeLog->Changes(), std::vector<std::string>{"Enter Trigger Passer"});
}

TEST_F(TriggerEventsTest, MovingAnObjectToAnIgnoredLayerTakesEffectAtTheNextStep) {
    Floor();
    Rigidbody* crate = DynamicBox("Crate", {0, 0.5f, 0});
    // The crate is not on layer 9 yet, so this rule must leave it resting on the floor for the
    // next second.
    Physics::IgnoreLayerCollision(0, 9);
    Seconds(1);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
    crate->gameObject().SetLayer(9);
    // After a second at rest the crate may be asleep, and a sleeping body would stay where it is
    // even with nothing left to hold it.
    crate->WakeUp();
    Seconds(1);
    EXPECT_LT(crate->transform().position().y, -1.0f);
}

TEST_F(TriggerEventsTest, BadLayerNumbersAreRefusedWithAnError) {
    LogCapture log;
    // Layers run from 0 to 31, so 32 is the first number past the end.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_TRUE(log.Contains(LogType::Error, "IgnoreLayerCollision"));
    // Reads the nearest valid layer, to show that the refused 32 was not clamped to 31.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 31));
}

} // namespace
} // namespace corner::test
