// The character capsule on real geometry: steps, walls, slopes, flags, hits, size changes,
// triggers and bodies, teleports.
#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/object/Reflect.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

class HitLog : public Behaviour {
    CORNER_COMPONENT(HitLog, Behaviour)
public:
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(const ControllerColliderHit& hit) override { hits.push_back(hit); }
    bool Saw(const std::string& name) const {
        for (auto& h : hits)
            if (h.gameObject->name() == name) return true;
        return false;
    }
};

} // namespace

CORNER_REGISTER(HitLog) {}

namespace {

class CharacterControllerTest : public PhysicsFixture {
protected:
    // A standard capsule (height 2, radius 0.5) whose transform is at its feet.
    CharacterController* Player(const Vector3& feet) {
        GameObject* go = Object("Player", feet);
        auto* cc = go->AddComponent<CharacterController>();
        cc->center = {0, 1, 0};
        hits = go->AddComponent<HitLog>();
        return cc;
    }
    // Walks at `velocity` (units per second, with gravity) for `seconds`, one move a step.
    void Walk(std::initializer_list<CharacterController*> ccs, const Vector3& velocity,
              float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            for (CharacterController* cc : ccs)
                cc->SimpleMove(velocity);
            Steps(1);
        }
    }
    void Walk(CharacterController* cc, const Vector3& velocity, float seconds) {
        Walk({cc}, velocity, seconds);
    }
    void Settle(CharacterController* cc) { Walk(cc, Vector3::zero(), 0.2f); }
    // A slab whose top face starts at (x0, 0, z) and rises towards +x at `degrees`.
    static BoxCollider* Ramp(const std::string& name, float x0, float degrees, float z) {
        const float a = degrees * Mathf::Deg2Rad, L = 10, T = 1;
        Vector3 c(x0 + L / 2 * std::cos(a) + T / 2 * std::sin(a),
                  L / 2 * std::sin(a) - T / 2 * std::cos(a), z);
        auto* box = Box(name, c, {L, T, 6});
        box->transform().SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));
        return box;
    }
    HitLog* hits = nullptr;
};

TEST_F(CharacterControllerTest, StandsOnTheFloorAGapOfSkinWidthAbove) {
    Floor();
    CharacterController* cc = Player({0, 0.5f, 0});
    Walk(cc, Vector3::zero(), 1.0f);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Below));
    EXPECT_NEAR(cc->transform().position().y, cc->skinWidth, 0.01f);
    EXPECT_TRUE(hits->Saw("Floor"));
}

TEST_F(CharacterControllerTest, WalksUpAStepLowerThanStepOffsetButNotAHigherOne) {
    Floor();
    // Side by side: a step of 0.25 (below the 0.3 step offset) and one of 0.6.
    Box("LowStep", {5, 0.125f, 0}, {6, 0.25f, 6});
    Box("HighStep", {5, 0.3f, 10}, {6, 0.6f, 6});
    CharacterController* low = Player({0, 0.1f, 0});
    CharacterController* high = Player({0, 0.1f, 10});
    Walk({low, high}, Vector3::zero(), 0.2f);
    Walk({low, high}, {2, 0, 0}, 2.0f);

    EXPECT_GT(low->transform().position().x, 3.0f);
    EXPECT_NEAR(low->transform().position().y, 0.25f + low->skinWidth, 0.02f);
    EXPECT_TRUE(low->isGrounded());

    // Stopped with the capsule's side (radius + skin) at the step's face, x = 2.
    EXPECT_NEAR(high->transform().position().x, 2.0f - high->radius - high->skinWidth, 0.02f);
    EXPECT_NEAR(high->transform().position().y, high->skinWidth, 0.02f);
    EXPECT_EQ(high->collisionFlags(), CollisionFlags::Sides | CollisionFlags::Below);
}

TEST_F(CharacterControllerTest, WalksIntoAPassageItsCapsuleFitsUnderWithLessThanAStepToSpare) {
    Floor();
    // The capsule with its skin is 2.16 high; the passage 2.25, less than the step lift above it.
    Box("Lintel", {6, 2.25f + 0.5f, 0}, {4, 1, 2});
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    Walk(cc, {2, 0, 0}, 4.0f);
    EXPECT_GT(cc->transform().position().x, 7.0f);
    EXPECT_NEAR(cc->transform().position().y, cc->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Floor();
    Box("Wall", {0, 1, 2}, {20, 2, 1}); // its face at z = 1.5
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    Walk(cc, {2, 0, 2}, 2.0f);
    const Vector3 p = cc->transform().position();
    EXPECT_NEAR(p.z, 1.5f - cc->radius - cc->skinWidth, 0.02f);
    // It reached the wall after about half a second and slid along it for the rest.
    EXPECT_GT(p.x, 3.0f);
    EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(hits->Saw("Wall"));
    for (auto& h : hits->hits)
        if (h.gameObject->name() == "Wall") {
            EXPECT_NEAR(h.normal.z, -1.0f, 0.01f);
            EXPECT_NEAR(h.moveDirection.x, h.moveDirection.z, 0.05f);
        }
}

TEST_F(CharacterControllerTest, ClimbsSlopesWithinItsLimitAndStopsAtSteeperOnes) {
    Floor();
    Ramp("Gentle", 2, 30, 0);
    Ramp("Steep", 2, 60, 10);
    CharacterController* gentle = Player({0, 0.1f, 0});
    CharacterController* steep = Player({0, 0.1f, 10});
    Walk({gentle, steep}, Vector3::zero(), 0.2f);
    Walk({gentle, steep}, {2, 0, 0}, 3.0f);

    const Vector3 g = gentle->transform().position();
    EXPECT_GT(g.y, 1.5f);
    EXPECT_NEAR(g.y, (g.x - 2) * std::tan(30 * Mathf::Deg2Rad), 0.35f) << "on the ramp";

    const Vector3 s = steep->transform().position();
    EXPECT_LT(s.y, 0.35f);
    EXPECT_LT(s.x, 2.0f);
    EXPECT_TRUE(HasFlag(steep->collisionFlags(), CollisionFlags::Sides));
}

TEST_F(CharacterControllerTest, ReportsAboveBelowSidesAndNoneForWhatItTouches) {
    Floor();
    Box("Ceiling", {0, 2.6f, 0}, {40, 0.2f, 40}); // underside at 2.5
    Box("Wall", {3, 1, 0}, {1, 2, 10});           // face at x = 2.5
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    struct Case {
        const char* what;
        Vector3 motion;
        CollisionFlags expected;
    };
    const Case cases[] = {
        {"standing", {0, -0.1f, 0}, CollisionFlags::Below},
        {"jumping into the ceiling", {0, 1.0f, 0}, CollisionFlags::Above},
        {"pressed against the wall", {3, -0.1f, 0}, CollisionFlags::Sides | CollisionFlags::Below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cc->Move(c.motion), c.expected);
        Walk(cc, Vector3::zero(), 1.0f); // back on the floor
    }
    cc->transform().SetPosition({-10, 0.3f, 0}); // under the ceiling, clear of everything
    cc->SendMessage("OnTeleported");
    EXPECT_EQ(cc->Move({0.5f, 0, 0}), CollisionFlags::None);
    EXPECT_FALSE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, HeightChangesTakeEffectAtTheNextMove) {
    Floor();
    Box("Bar", {3, 1.75f, 0}, {1, 0.5f, 10}); // from 1.5 up to 2.0
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    Walk(cc, {2, 0, 0}, 1.5f);
    EXPECT_LT(cc->transform().position().x, 2.5f - cc->radius + 0.01f) << "too tall to pass";
    // Crouch: half the height, centred lower, as the player's stances do.
    cc->height = 1.0f;
    cc->center = {0, 0.5f, 0};
    Walk(cc, {2, 0, 0}, 2.0f);
    EXPECT_GT(cc->transform().position().x, 4.0f);
    // Queries see the new size with the move that used it.
    cc->height = 3.0f;
    cc->center = {0, 1.5f, 0};
    cc->Move({0, -0.01f, 0});
    EXPECT_TRUE(Physics::Raycast(cc->transform().position() + Vector3(-2, 2.8f, 0),
                                 Vector3::right(), 4.0f));
}

TEST_F(CharacterControllerTest, TriggersSeeTheControllerAndBothSidesHearIt) {
    Floor();
    auto* volume = Box("Ladder", {3, 1, 0}, {1, 2, 2}, true);
    auto* volumeLog = volume->gameObject().AddComponent<EventLog>();
    CharacterController* cc = Player({0, 0.1f, 0});
    auto* playerLog = cc->gameObject().AddComponent<EventLog>();
    Settle(cc);
    Walk(cc, {2, 0, 0}, 3.0f);
    EXPECT_GT(cc->transform().position().x, 4.5f) << "walks through a trigger";
    EXPECT_EQ(volumeLog->Changes(),
              (std::vector<std::string>{"Enter Trigger Player", "Exit Trigger Player"}));
    EXPECT_EQ(playerLog->Changes(),
              (std::vector<std::string>{"Enter Trigger Ladder", "Exit Trigger Ladder"}));
    EXPECT_GT(playerLog->Count("Stay Trigger Ladder"), 5);
}

TEST_F(CharacterControllerTest, BodiesCollideWithItAndItReportsTheirRigidbody) {
    Floor();
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    // A crate dropped on the player's head lands on the capsule.
    Rigidbody* crate = DynamicBox("Crate", {0, 4, 0}, {0.6f, 0.6f, 0.6f});
    Seconds(2);
    EXPECT_GT(crate->transform().position().y, 2.0f);
    EXPECT_LT(crate->transform().position().y, 2.6f);
    // Walking into a body is blocked by it, and the hit names the body.
    Rigidbody* barrel = DynamicBox("Barrel", {-3, 0.5f, 0}, {1, 1, 1});
    barrel->mass = 1000;
    crate->gameObject().SetActive(false);
    Walk(cc, {-2, 0, 0}, 1.5f);
    EXPECT_GT(cc->transform().position().x, -3.0f + 0.5f + cc->radius - 0.05f);
    bool sawBody = false;
    for (auto& h : hits->hits)
        sawBody = sawBody || h.rigidbody == barrel;
    EXPECT_TRUE(sawBody);
}

TEST_F(CharacterControllerTest, IgnoredCollidersAndItsOwnObjectDoNotBlockIt) {
    Floor();
    auto* wall = Box("Wall", {3, 1, 0}, {1, 2, 10});
    CharacterController* cc = Player({0, 0.1f, 0});
    cc->gameObject().AddComponent<BoxCollider>()->size = {3, 3, 3}; // its own extra collider
    Physics::IgnoreCollision(*cc, *wall);
    Settle(cc);
    Walk(cc, {2, 0, 0}, 3.0f);
    EXPECT_GT(cc->transform().position().x, 5.0f);
}

TEST_F(CharacterControllerTest, TeleportingMovesItAndItsCapsuleAtOnce) {
    Floor();
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    cc->transform().SetPosition({10, 0.1f, 10});
    cc->gameObject().SendMessage("OnTeleported");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 5, 10}, Vector3::down(), hit, 10.0f));
    EXPECT_EQ(hit.collider, cc);
    EXPECT_EQ(cc->velocity(), Vector3::zero());
    Walk(cc, {1, 0, 0}, 1.0f);
    EXPECT_NEAR(cc->transform().position().x, 11.0f, 0.05f);
    EXPECT_NEAR(cc->velocity().x, 1.0f, 0.05f);
}

TEST_F(CharacterControllerTest, RecoversWhenPutInsideGeometry) {
    Floor();
    CharacterController* cc = Player({0, -0.4f, 0}); // half a unit into the floor
    Settle(cc);
    EXPECT_NEAR(cc->transform().position().y, cc->skinWidth, 0.02f);
}

TEST_F(CharacterControllerTest, BadInputIsRefusedWithAWarning) {
    Floor();
    CharacterController* cc = Player({0, 0.1f, 0});
    Settle(cc);
    const Vector3 before = cc->transform().position();
    LogCapture log;
    EXPECT_EQ(cc->Move({std::nanf(""), 0, 0}), CollisionFlags::None);
    cc->radius = -1;
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "'Player'"));
    EXPECT_EQ(cc->transform().position(), before);
}

} // namespace
} // namespace corner::test
