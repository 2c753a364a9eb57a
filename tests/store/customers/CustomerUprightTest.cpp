// Customers stand upright whatever turns them: the real "GamePlay" scene and its customer kinds,
// driven along every way a customer's rotation is written (its walker along a route, a route
// that climbs and drops, the nav agent, the look-ahead's and the volumes' pauses and resumes,
// the player and a thrown pack bumping into it). Every frame, every object tagged "Customer"
// must keep its up axis on the world's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/SplineWalker.h"
#include "store/customers/CustomerPauseManager.h"
#include "store/customers/TriggerPause.h"
#include "tests/support/GameFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::World;

class CustomerUprightTest : public GameFixture {
public:
    void SetUp() override {
        GameFixture::SetUp();
        LoadScene("GamePlay");
    }


    // A customer of the scene's kind, let in as the spawner lets one in.
    GameObject* LetIn(const std::string& kind) {
        GameObject* original = World::Get().FindPath("Customers/Kinds/" + kind, true);
        if (!original) return nullptr;
        Vector3 at = World::Get().FindPath("Customers/Spawn", true)->transform().position();
        GameObject* c = engine::Instantiate(*original, at, engine::Quaternion::identity());
        c->SetActive(true);
        return c;
    }

    // Runs `seconds` of frames, calling `each` every frame, and notes the largest tilt of any
    // customer (degrees between its up axis and the world's) and whether any was seen at all.
    void Watch(double seconds, const std::function<void()>& each = {}) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (each) each();
            Frames(1);
            for (GameObject* c : GameObject::FindGameObjectsWithTag("Customer")) {
                ++seen;
                const float tilt = Vector3::Angle(c->transform().up(), Vector3::up());
                if (!(tilt <= worst)) { // NaN counts as the worst of all
                    worst = std::isnan(tilt) ? 180.0f : tilt;
                    worstName = c->name();
                }
            }
        }
    }

    int Logged(const std::string& text) const { return log.CountContaining(text); }

    engine::LogCapture log;
    float worst = 0;
    std::string worstName;
    int seen = 0;
};

struct Case {
    const char* name;
    std::function<void(CustomerUprightTest&)> run;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Upright : public CustomerUprightTest, public ::testing::WithParamInterface<Case> {};

TEST_P(Upright, EveryCustomerKeepsWorldUp) {
    GetParam().run(*this);
    EXPECT_GT(seen, 0) << "no customer was watched";
    EXPECT_LT(worst, 0.05f) << worstName << " leaned " << worst << " degrees";
}

void Resume(GameObject* c) {
    if (c) c->GetComponent<engine::SplineWalker>()->Resume();
}

const Case kCases[] = {
    // Door, shelf (a turn back on itself), the queue lane, the counter stop, the exit.
    {"WalkerAlongItsRoute",
     [](CustomerUprightTest& t) {
         t.LetIn("MilkCustomer");
         t.Watch(25);
         ASSERT_TRUE(store::TriggerPause::instance);
         ASSERT_EQ(t.Logged("Movement paused by trigger for MilkCustomer(Clone)"), 1);
         store::TriggerPause::instance->resumemovement();
         t.Watch(15);
         EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Customer").empty()) << "not out yet";
     }},
    // A route whose points sit above and below the floor (a step, a ramp): the customer climbs
    // and drops with it but keeps its heading level.
    {"WalkerOnARouteThatClimbsAndDrops",
     [](CustomerUprightTest& t) {
         World::Get().FindPath("Routes/Milk/P2", true)->transform().SetPosition({-2, 0.5f, -2});
         World::Get().FindPath("Routes/Milk/P4", true)->transform().SetPosition(
             {-4.55f, -0.4f, -1.5f});
         GameObject* c = t.LetIn("MilkCustomer");
         float highest = 0, lowest = 0;
         t.Watch(20, [&] {
             highest = std::max(highest, c->transform().position().y);
             lowest = std::min(lowest, c->transform().position().y);
         });
         EXPECT_GT(highest, 0.3f);
         EXPECT_LT(lowest, -0.2f);
     }},
    // Two in the queue: the one behind is stopped by its look-ahead and walks on; the counter
    // stop holds the first until the calculator sends it on.
    {"QueueAndCounterPausesAndResumes",
     [](CustomerUprightTest& t) {
         t.LetIn("BeerCustomer");
         t.Watch(3);
         t.LetIn("BeerCustomer");
         t.Watch(30);
         ASSERT_GE(t.Logged("Customer detected in front: BeerCustomer(Clone)"), 1);
         store::TriggerPause::instance->resumemovement();
         t.Watch(10);
         store::TriggerPause::instance->resumemovement();
         t.Watch(10);
     }},
    // The scene authors' pause component, paused and resumed many times over a walk.
    {"PauseManagerOnAndOff",
     [](CustomerUprightTest& t) {
         GameObject* c = t.LetIn("AppleCustomer");
         auto* pause = c->AddComponent<store::CustomerPauseManager>();
         int frame = 0;
         t.Watch(20, [&] {
             if (++frame % 40 == 0) pause->PauseByRaycast();
             if (frame % 40 == 20) pause->ResumeByRaycast();
         });
         EXPECT_GT((c->transform().position() - Vector3(1.2f, 0, -8.6f)).magnitude(), 5);
     }},
    // The nav agent over its waypoints: its pick-up stop, the counter, walking on.
    {"NavAgentOverItsWaypoints",
     [](CustomerUprightTest& t) {
         // The player out of its look rays, which would stop it.
         World::Get().FindPath("Player", true)->transform().SetPosition({5, 0.95f, 4});
         engine::Ref<GameObject> c(t.LetIn("AppleAgentCustomer"));
         Vector3 last = c->transform().position();
         float walked = 0;
         t.Watch(40, [&] {
             if (!c) return;
             walked += (c->transform().position() - last).magnitude();
             last = c->transform().position();
         });
         EXPECT_GT(walked, 8);
         EXPECT_GE(t.Logged("Time"), 1) << "no pick-up";
     }},
    // The player walks into a customer standing at the counter, then a pack is thrown at it.
    {"BumpedByThePlayerAndAThrownPack",
     [](CustomerUprightTest& t) {
         GameObject* c = t.LetIn("OrangeCustomer");
         t.Watch(6);
         GameObject* player = World::Get().FindPath("Player", true);
         auto* controller = player->GetComponent<engine::CharacterController>();
         c->GetComponent<engine::SplineWalker>()->Pause(0);
         player->transform().SetPosition(c->transform().position() + Vector3(0, 0.95f, -1.2f));
         t.Watch(2, [&] {
             Vector3 towards = c->transform().position() - player->transform().position();
             towards.y = 0;
             controller->Move(towards.normalized() * (3.5f / 60) + Vector3(0.02f, 0, 0));
         });
         GameObject* pack = GameObject::Create("Pack");
         pack->transform().SetPosition(c->transform().position() + Vector3(-1.5f, 1.6f, 0));
         pack->AddComponent<engine::BoxCollider>()->size = {0.4f, 0.3f, 0.3f};
         auto* body = pack->AddComponent<engine::Rigidbody>();
         body->mass = 2;
         body->velocity = {6, 0, 0};
         t.Watch(2);
         EXPECT_LT(body->velocity.x, 5) << "the pack never met the customer";
         Resume(c);
         t.Watch(4);
     }},
};

INSTANTIATE_TEST_SUITE_P(Customers, Upright, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

} // namespace
} // namespace corner::test
