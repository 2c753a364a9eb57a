// The look-ahead's narrow query against the one ray against the whole world that it replaces:
// the same collider in every situation of a table, and in many random shops.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/physics/Physics.h"
#include "store/customers/CustomerLookAhead.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using store::CustomerLookAhead;

constexpr float kHeight = 1;   // the controller's ray height
constexpr float kDistance = 5; // its length

class CustomerLookAheadTest : public CustomersFixture {
protected:
    // What the narrow query and the world ray name from `self` (null: no customer in front).
    struct Answer {
        engine::Collider* narrow = nullptr;
        engine::Collider* world = nullptr;
    };
    Answer Ask(GameObject* self) {
        const engine::Transform& t = self->transform();
        const Vector3 origin = t.position() + Vector3::up() * kHeight;
        engine::RaycastHit a, b;
        Answer out;
        out.narrow = CustomerLookAhead::Find(*self, origin, t.forward(), kDistance, a);
        out.world = CustomerLookAhead::FindWithWorldRay(*self, origin, t.forward(), kDistance, b);
        if (out.narrow && out.world) {
            EXPECT_NEAR(a.distance, b.distance, 1e-3f);
        }
        return out;
    }
    static std::string Name(engine::Collider* c) { return c ? c->gameObject().name() : "none"; }
};

TEST_F(CustomerLookAheadTest, AnswersWhatTheWorldRayAnswersInEverySituation) {
    struct Thing {
        enum Kind { Customer, Wall, Volume, TaggedBox } kind;
        Vector3 at;
        const char* name;
    };
    struct Case {
        const char* what;
        std::vector<Thing> things;
        const char* expected; // the collider's object named, or "none"
        bool volumesHit = true;
    };
    const std::vector<Case> cases = {
        {"nothing ahead", {}, "none"},
        {"a customer 2 ahead", {{Thing::Customer, {0, 0, 2}, "A"}}, "A"},
        {"a customer out of reach", {{Thing::Customer, {0, 0, 6}, "A"}}, "none"},
        {"a customer beside the ray", {{Thing::Customer, {1, 0, 2}, "A"}}, "none"},
        // Bullet's ray reports a capsule it passes within about a centimetre of, and the
        // look-ahead must answer the same.
        {"a customer the ray passes 5 mm beside",
         {{Thing::Customer, {0.305f, 0, 2}, "A"}}, "A"},
        {"a customer the ray passes 2 cm beside",
         {{Thing::Customer, {0.32f, 0, 2}, "A"}}, "none"},
        {"a customer behind", {{Thing::Customer, {0, 0, -2}, "A"}}, "none"},
        {"a queue: the nearest",
         {{Thing::Customer, {0, 0, 3}, "Far"}, {Thing::Customer, {0, 0, 1.2f}, "Near"},
          {Thing::Customer, {0, 0, 4.5f}, "Farthest"}},
         "Near"},
        {"a wall before the customer",
         {{Thing::Wall, {0, 1, 1.5f}, "Wall"}, {Thing::Customer, {0, 0, 3}, "A"}}, "none"},
        {"a wall behind the customer",
         {{Thing::Customer, {0, 0, 1.5f}, "A"}, {Thing::Wall, {0, 1, 3}, "Wall"}}, "A"},
        {"a volume before the customer",
         {{Thing::Volume, {0, 1, 1.5f}, "Zone"}, {Thing::Customer, {0, 0, 3}, "A"}}, "none"},
        {"a volume before the customer, volumes not hit",
         {{Thing::Volume, {0, 1, 1.5f}, "Zone"}, {Thing::Customer, {0, 0, 3}, "A"}}, "A", false},
        {"a box tagged as a customer",
         {{Thing::TaggedBox, {0, 1, 2}, "Tagged"}, {Thing::Customer, {0, 0, 3}, "A"}}, "Tagged"},
        {"inside a volume (the queue zone), a customer ahead",
         {{Thing::Volume, {0, 1, 0}, "Zone"}, {Thing::Customer, {0, 0, 2}, "A"}}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Physics::queriesHitTriggers = c.volumesHit;
        std::vector<GameObject*> made;
        GameObject* self = PathCustomer("Self", {0, 0, 0});
        made.push_back(self);
        for (const Thing& t : c.things) {
            switch (t.kind) {
            case Thing::Customer:
                made.push_back(PathCustomer(t.name, t.at));
                break;
            case Thing::Wall:
                made.push_back(Box(t.name, t.at, {3, 2, 0.2f}));
                break;
            case Thing::Volume:
                made.push_back(Box(t.name, t.at, {3, 2, 1}, "", true));
                break;
            case Thing::TaggedBox:
                made.push_back(Box(t.name, t.at, {0.5f, 0.5f, 0.5f}, "Customer"));
                break;
            }
        }
        Frames(1);
        const Answer a = Ask(self);
        EXPECT_EQ(Name(a.world), c.expected);
        EXPECT_EQ(a.narrow, a.world) << Name(a.narrow) << " / " << Name(a.world);
        for (GameObject* g : made)
            engine::DestroyImmediate(g);
    }
    engine::Physics::queriesHitTriggers = true;
}

TEST_F(CustomerLookAheadTest, OwnCollidersAndMovesAnswerAsTheWorldRay) {
    GameObject* self = PathCustomer("Self", {0, 0, 0});
    GameObject* front = PathCustomer("Front", {0, 0, 2});
    // A collider on a child of the customer's own body, tagged like it, right in its way.
    GameObject* basket = Box("Basket", {0, 1, 0.8f}, {0.3f, 0.3f, 0.3f}, "Customer");
    basket->transform().SetParent(&self->transform());
    Frames(1);
    Answer a = Ask(self);
    EXPECT_EQ(Name(a.world), "none");
    EXPECT_EQ(a.narrow, a.world);
    // The basket goes: the customer in front is seen, and follows it as it moves away and back.
    engine::DestroyImmediate(basket);
    Frames(1);
    a = Ask(self);
    EXPECT_EQ(Name(a.world), "Front");
    EXPECT_EQ(a.narrow, a.world);
    front->transform().SetPosition({0, 0, 5.5f});
    Frames(1);
    a = Ask(self);
    EXPECT_EQ(Name(a.world), "none");
    EXPECT_EQ(a.narrow, a.world);
    front->transform().SetPosition({0, 0, 4});
    Frames(1);
    a = Ask(self);
    EXPECT_EQ(Name(a.world), "Front");
    EXPECT_EQ(a.narrow, a.world);
    // A customer that is destroyed is no longer answered, even in the same world.
    engine::DestroyImmediate(front);
    a = Ask(self);
    EXPECT_EQ(a.narrow, nullptr);
    EXPECT_EQ(a.narrow, a.world);
}

TEST_F(CustomerLookAheadTest, RetaggingIsSeenWithoutAnyChangeToTheWorld) {
    GameObject* self = PathCustomer("Self", {0, 0, 0});
    GameObject* front = PathCustomer("Front", {0, 0, 2});
    GameObject* crate = Box("Crate", {0, 1, 1.2f}, {0.4f, 0.4f, 0.4f});
    Frames(1);
    Answer a = Ask(self);
    EXPECT_EQ(Name(a.world), "none") << "the crate comes first";
    EXPECT_EQ(a.narrow, a.world);
    // The crate becomes a customer and the one in front stops being one, in the same world (the
    // number of customers stays the same).
    crate->SetTag("Customer");
    front->SetTag("Untagged");
    a = Ask(self);
    EXPECT_EQ(Name(a.world), "Crate");
    EXPECT_EQ(a.narrow, a.world) << Name(a.narrow) << " / " << Name(a.world);
    crate->SetTag("Untagged");
    front->SetTag("Customer");
    a = Ask(self);
    EXPECT_EQ(Name(a.world), "none");
    EXPECT_EQ(a.narrow, a.world) << Name(a.narrow) << " / " << Name(a.world);
}

TEST_F(CustomerLookAheadTest, AnswersWhatTheWorldRayAnswersInRandomShops) {
    std::mt19937 random(14);
    std::uniform_real_distribution<float> across(-3, 3), along(-1, 7), turn(0, 360);
    int seen = 0, compared = 0;
    for (int shop = 0; shop < 12; ++shop) {
        std::vector<GameObject*> customers, made;
        for (int i = 0; i < 12; ++i) {
            GameObject* c = PathCustomer("C" + std::to_string(i), {across(random), 0, along(random)});
            c->transform().SetRotation(engine::Quaternion::Euler(0, turn(random), 0));
            customers.push_back(c);
        }
        for (int i = 0; i < 4; ++i)
            made.push_back(Box("Wall" + std::to_string(i), {across(random), 1, along(random)},
                               {1.5f, 2, 0.2f}, "", i % 2 == 1));
        Frames(1);
        for (GameObject* c : customers) {
            const Answer a = Ask(c);
            EXPECT_EQ(a.narrow, a.world) << Name(a.narrow) << " / " << Name(a.world);
            seen += a.world != nullptr;
            ++compared;
        }
        for (GameObject* g : customers)
            engine::DestroyImmediate(g);
        for (GameObject* g : made)
            engine::DestroyImmediate(g);
    }
    // The shops were crowded enough that both answers came up often.
    EXPECT_GT(seen, compared / 8);
    EXPECT_LT(seen, compared - compared / 8);
}

} // namespace
} // namespace corner::test
