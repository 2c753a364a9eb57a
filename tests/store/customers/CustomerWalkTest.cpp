// Path customers: queueing behind the one in front, the counter stop and its goods, timed stops,
// queue zones, and the exit volume.
#include <gtest/gtest.h>

#include "store/customers/CustomerEnabler.h"
#include "store/customers/CustomerItem.h"
#include "store/customers/CustomerMovementController.h"
#include "store/customers/DestroyCustomer.h"
#include "store/customers/TriggerPause.h"
#include "store/customers/TriggerWait.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using store::CustomerItem;
using store::CustomerMovementController;

// Adds to the shared fixture what the walking tests need: a look-ahead controller already wired to
// its walker, a query for the pause state, and goods holders whose placed copies can be counted by
// name. The tests move customers by setting positions and then run frames, since the volumes and
// the look-ahead react only as frames pass.
class CustomerWalkTest : public CustomersFixture {
protected:
    // The walker is handed over through `sm` here, because a controller left without one neither
    // pauses nor logs. Returning the controller lets a test switch its look-ahead off, so that a
    // pause it then sees must come from a volume.
    CustomerMovementController* Controller(GameObject* customer) {
        auto* c = customer->AddComponent<CustomerMovementController>();
        c->sm = customer->GetComponent<engine::SplineWalker>();
        return c;
    }
    // Needs a customer that has a walker, as those from PathCustomer do; the component is used
    // without a null check.
    static bool Paused(GameObject* customer) {
        return customer->GetComponent<engine::SplineWalker>()->isPaused();
    }
    // A goods holder with the given flags and a template for each of them; the counter's two
    // places are at x = -0.5 and 0.5, turned 30 and 60 degrees.
    CustomerItem* Items(GameObject* on, std::initializer_list<const char*> flags) {
        on->SetActive(false); // the map is built at creation, from the fields set here
        auto* items = on->AddComponent<CustomerItem>();
        for (const char* f : flags) {
            std::string flag = f;
            // The template's name and tag are what Goods() looks for later: "milk" gives the
            // template "milkGood", whose copies are called "milkGood(Clone)".
            GameObject* t = engine::World::Get().CreateTemplateObject(flag + "Good");
            t->SetTag("ItemC");
            // The comma keeps both assignments under the one `if`, so a flag is never set here
            // without its template. A name other than these three would leave the holder
            // unchanged.
            if (flag == "apple") items->appleCustomer = true, items->applePrefab = t;
            if (flag == "orange") items->orangeCustomer = true, items->orangePrefab = t;
            if (flag == "milk") items->milkCustomer = true, items->milkPrefab = t;
        }
        for (int i = 0; i < 2; ++i) {
            GameObject* place = GameObject::Create("Place" + std::to_string(i + 1));
            // Each place is an object of its own, not a child of the holder, so moving the
            // customer that carries the holder leaves its places at the counter.
            place->transform().SetPositionAndRotation(
                {i == 0 ? -0.5f : 0.5f, 1, 3}, engine::Quaternion::Euler(0, 30.0f * (i + 1), 0));
            (i == 0 ? items->position1 : items->position2) = &place->transform();
        }
        // Must come after the flags, templates and places are all set, since the map is built from
        // them.
        on->SetActive(true);
        return items;
    }
    // Counts copies only: a template lacks the "(Clone)" suffix, so it can't be taken for a placed
    // good.
    int Goods(const std::string& name) {
        int n = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
            if (g->name() == name + "(Clone)") ++n;
        return n;
    }
};

TEST_F(CustomerWalkTest, TheCustomerBehindStopsAndWalksOnOnceEachTime) {
    GameObject* front = PathCustomer("Front", {0, 0, 4});
    GameObject* back = PathCustomer("Back", {0, 0, 0});
    Controller(front);
    Controller(back);
    Frames(5);
    // The capsule's radius is 0.3, so the ray from z = 0 meets the customer at z = 4 after about
    // 3.7 units, within its reach of 5.
    EXPECT_TRUE(Paused(back));
    EXPECT_FALSE(Paused(front));
    EXPECT_EQ(Logged("Movement paused"), 1);
    // The detection is logged again on each frame that sees the customer, while the pause above is
    // logged once.
    EXPECT_GE(Logged("Customer detected in front: Front"), 4);
    // Out of reach (5 units ahead at 1 unit height): walks on in the next frame, logged once.
    front->transform().SetPosition({0, 0, 5.5f});
    // At z = 5.5 the near side of the capsule is 5.2 away, just past the reach.
    Frames(3);
    EXPECT_FALSE(Paused(back));
    EXPECT_EQ(Logged("Movement resumed"), 1);
    // Beside the ray, not in front.
    front->transform().SetPosition({1.0f, 0, 3});
    // At x = 1 the capsule's edge is at 0.7, clear of a ray that runs along x = 0.
    Frames(3);
    EXPECT_FALSE(Paused(back));
}

// The look-ahead and the counter are two separate reasons to stand still. The test ends them in
// both orders, and the customer may walk only once neither is left.
TEST_F(CustomerWalkTest, ACustomerHeldAtTheCounterAndQueuedWalksOnlyWhenBothEnd) {
    GameObject* front = PathCustomer("Front", {0, 0, 3});
    GameObject* back = PathCustomer("Back", {0, 0, 0});
    auto* c = Controller(back);
    Frames(2);
    c->PauseByTrigger();
    EXPECT_TRUE(Paused(back));
    c->ResumeFromTrigger(); // the one in front still stands there
    Frames(2);
    EXPECT_TRUE(Paused(back));
    c->PauseByTrigger();
    // Now the other order: the look-ahead's reason goes first while the counter's still holds.
    engine::Destroy(front);
    Frames(2);
    EXPECT_TRUE(Paused(back));
    c->ResumeFromTrigger();
    // No frame runs in between: ending the last reason resumes the walker within the call itself.
    EXPECT_FALSE(Paused(back));
    // The second reason joined a pause already under way, so the whole wait logs one pause and one
    // resume.
    EXPECT_EQ(Logged("Movement paused"), 1);
    EXPECT_EQ(Logged("Movement resumed"), 1);
}

TEST_F(CustomerWalkTest, AControllerWithoutAWalkerDoesNothing) {
    GameObject* lone = GameObject::Create("Lone");
    auto* c = lone->AddComponent<CustomerMovementController>();
    Frames(1);
    c->PauseByTrigger();
    c->ResumeFromTrigger();
    EXPECT_FALSE(c->isCurrentlyPaused);
    EXPECT_EQ(Logged("Movement"), 0);
}

TEST_F(CustomerWalkTest, QueueZonesSwitchTheLookAheadOnInsideAndOffOutside) {
    GameObject* zone = Box("Queue", {0, 1, 10}, {4, 2, 4}, "", true);
    zone->AddComponent<store::CustomerEnabler>();
    GameObject* customer = PathCustomer("Walker", {0, 0, 0});
    auto* c = Controller(customer);
    // Starts switched off, so that finding it on later shows the zone did it. The zone covers z
    // from 8 to 12; the stops at 0, 10 and 20 are before, in and past it.
    c->SetEnabled(false);
    Frames(3);
    customer->transform().SetPosition({0, 0, 10});
    Frames(3);
    EXPECT_TRUE(c->enabled());
    customer->transform().SetPosition({0, 0, 20});
    Frames(3);
    EXPECT_FALSE(c->enabled());
}

TEST_F(CustomerWalkTest, ATimedStopPausesForThreeSecondsAndResumesAfterTwo) {
    GameObject* stop = Box("Wait", {0, 1, 10}, {2, 2, 2}, "", true);
    stop->AddComponent<store::TriggerWait>();
    GameObject* customer = PathCustomer("Walker", {0, 0, 0});
    auto* walker = customer->GetComponent<engine::SplineWalker>();
    Frames(2);
    customer->transform().SetPosition({0, 0, 10});
    Frames(2);
    ASSERT_TRUE(walker->isPaused());
    EXPECT_GT(walker->pauseTimeLeft(), 2.9f);
    EXPECT_EQ(Logged("Movement paused for Walker"), 1);
    Seconds(1.9);
    EXPECT_TRUE(walker->isPaused());
    // About 2.05 seconds have passed, with nearly one second of the walker's own pause left, so it
    // is the stop that resumes it and not the pause running out.
    Seconds(0.15);
    EXPECT_FALSE(walker->isPaused());
    EXPECT_EQ(Logged("Movement resumed for Walker"), 1);
}

TEST_F(CustomerWalkTest, ATimedStopWhoseWalkerIsGoneEndsQuietly) {
    GameObject* stop = Box("Wait", {0, 1, 10}, {2, 2, 2}, "", true);
    stop->AddComponent<store::TriggerWait>();
    GameObject* customer = PathCustomer("Walker", {0, 0, 10});
    Frames(3);
    ASSERT_EQ(Logged("Movement paused for Walker"), 1);
    engine::Destroy(customer);
    // Runs past the two-second delay, so the resume falls due after the customer is gone.
    Seconds(3);
    EXPECT_EQ(Logged("Movement resumed for"), 0);
}

// The counter: the customer standing there puts its own goods down, even when another
// customer's goods holder was created later; the calculator sends on the one that came last.
TEST_F(CustomerWalkTest, TheCounterHoldsCustomersAndSendsOnTheLastOneIn) {
    GameObject* counter = Box("Counter", {0, 1, 10}, {4, 2, 2}, "", true);
    auto* pause = counter->AddComponent<store::TriggerPause>();
    GameObject* first = PathCustomer("First", {-1, 0, 0});
    GameObject* second = PathCustomer("Second", {1, 0, 0});
    Controller(first)->SetEnabled(false);
    Controller(second)->SetEnabled(false);
    Items(first, {"milk"});
    Items(second, {"apple"});
    GameObject* later = GameObject::Create("Shared");
    Items(later, {"orange"}); // the shared instance, created last
    Frames(2);
    ASSERT_EQ(store::TriggerPause::instance.get(), pause);
    first->transform().SetPosition({-1, 0, 10});
    Frames(2);
    EXPECT_TRUE(Paused(first));
    // One good for each of the two places.
    EXPECT_EQ(Goods("milkGood"), 2);
    EXPECT_EQ(Goods("orangeGood"), 0);
    second->transform().SetPosition({1, 0, 10});
    Frames(2);
    EXPECT_EQ(Goods("appleGood"), 2);
    EXPECT_EQ(Logged("Movement paused by trigger for Second"), 1);
    pause->resumemovement();
    EXPECT_EQ(Logged("customer Controller Second"), 1);
    EXPECT_FALSE(Paused(second));
    // The first customer came in earlier and is still held: one call sends on one customer.
    EXPECT_TRUE(Paused(first));
    // Leaving the volume sends a customer on too.
    first->transform().SetPosition({-1, 0, 20});
    Frames(2);
    EXPECT_FALSE(Paused(first));
    EXPECT_EQ(Logged("Movement resumed by trigger for First"), 1);
}

TEST_F(CustomerWalkTest, ACustomerWithoutGoodsOfItsOwnUsesTheSharedOnesOrNone) {
    GameObject* counter = Box("Counter", {0, 1, 10}, {4, 2, 2}, "", true);
    auto* pause = counter->AddComponent<store::TriggerPause>();
    GameObject* customer = PathCustomer("Walker", {0, 0, 0});
    Controller(customer)->SetEnabled(false);
    Frames(2);
    pause->resumemovement(); // nobody stored yet: nothing happens
    customer->transform().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_TRUE(Paused(customer)); // no goods holder anywhere: paused, nothing placed
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("ItemC").size(), 0u);
    // Steps out of the volume and back, because the goods are put down on entering it.
    customer->transform().SetPosition({0, 0, 0});
    Frames(2);
    Items(GameObject::Create("Shared"), {"apple"});
    customer->transform().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_EQ(Goods("appleGood"), 2);
}

TEST_F(CustomerWalkTest, TheFirstSetFlagWithATemplateDecidesTheGoods) {
    CustomerItem* items = Items(GameObject::Create("Holder"), {"apple", "orange"});
    Frames(1);
    // Called directly, without a counter or a customer, so only the choice of goods is tested.
    items->HandleIdle();
    EXPECT_EQ(Goods("appleGood"), 2);
    EXPECT_EQ(Goods("orangeGood"), 0);
    // Each good stands at a place with that place's rotation.
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC")) {
        Vector3 p = g->transform().position();
        float yaw = g->transform().eulerAngles().y;
        EXPECT_NEAR(yaw, p.x < 0 ? 30 : 60, 1e-3);
    }
    // A flag without its template is passed over.
    items->applePrefab = nullptr;
    // The map still holds the apple template from creation, so it is rebuilt by hand for the
    // cleared field to count.
    items->Awake();
    items->HandleIdle();
    EXPECT_EQ(Goods("orangeGood"), 2);
    EXPECT_EQ(Logged("HandleIdle function called"), 2);
}

TEST_F(CustomerWalkTest, TheExitReportsACustomerJustBeforeItIsDestroyed) {
    GameObject* exit = Box("Exit", {0, 1, 10}, {2, 2, 2}, "", true);
    exit->AddComponent<store::DestroyCustomer>();
    GameObject* customer = PathCustomer("Leaving", {0, 0, 0});
    GameObject* other = PathCustomer("Other", {3, 0, 0});
    // Same capsule, body and walker as a customer; only the tag differs, and that alone must keep
    // it from being destroyed.
    other->SetTag("Player");
    std::vector<std::string> reported;
    int id = store::DestroyCustomer::Subscribe([&](GameObject& c) {
        // The suffix records whether the object was already marked for destruction when the report
        // came; "here" means it was not, so a listener can still use it.
        reported.push_back(c.name() + (c.pendingDestroy() ? " going" : " here"));
    });
    Frames(2);
    customer->transform().SetPosition({0, 0, 10});
    other->transform().SetPosition({0.5f, 0, 10});
    Frames(3);
    // The callback refers to the local `reported`, so it has to be removed before the test
    // returns.
    store::DestroyCustomer::Unsubscribe(id);
    EXPECT_EQ(reported, std::vector<std::string>{"Leaving here"});
    EXPECT_EQ(Logged("Destroying customer: Leaving"), 1);
    EXPECT_EQ(GameObject::Find("Leaving"), nullptr);
    EXPECT_NE(GameObject::Find("Other"), nullptr);
}

} // namespace
} // namespace corner::test
