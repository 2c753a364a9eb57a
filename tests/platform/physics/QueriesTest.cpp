// Physics queries on a real world: masks, trigger settings, origins inside colliders, sorted
// hits, casts, overlaps and bad input.
#include <cmath>

#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

// The lane is built on request, not in SetUp, because several tests need a world without it. Its
// boxes are 1 deep along x, so their near faces lie at 1.5, 3.5, 5.5 and 7.5; the distances
// expected below follow from that.
class QueriesTest : public PhysicsFixture {
protected:
    // Along +x from the origin: a trigger at x = 2, a box on layer 8 at x = 4, a box on
    // "Ignore Raycast" at x = 6 and a wall at x = 8.
    void SetUpLane() {
        trigger = Box("Trigger", {2, 0, 0}, {1, 1, 1}, true);
        layer8 = Box("Layer8", {4, 0, 0}, {1, 1, 1});
        layer8->gameObject().SetLayer(8);
        ignored = Box("IgnoreRaycast", {6, 0, 0}, {1, 1, 1});
        ignored->gameObject().SetLayer(Layers::IgnoreRaycast);
        wall = Box("Wall", {8, 0, 0}, {1, 4, 4});
    }
    // Returns a name and not a pointer, so a failed expectation prints what was hit. A miss
    // becomes "nothing", which no object in these tests is called. The origin lies in front of the
    // lane's first face at 1.5.
    static std::string FirstHit(QueryMask mask,
                                QueryTriggerInteraction t = QueryTriggerInteraction::UseGlobal) {
        RaycastHit hit;
        if (!Physics::Raycast({0, 0, 0}, Vector3::right(), hit, 100.0f, mask, t)) return "nothing";
        return hit.collider->gameObject().name();
    }
    // Null until SetUpLane has run.
    BoxCollider *trigger = nullptr, *layer8 = nullptr, *ignored = nullptr, *wall = nullptr;
};

TEST_F(QueriesTest, RaycastFindsTheClosestColliderTheMaskAndTriggerSettingsAllow) {
    SetUpLane();
    // Clears bit 8 alone and leaves the other default layers in.
    const int notLayer8 = Physics::DefaultRaycastLayers & ~(1 << 8);
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers), "Trigger") << "triggers by default";
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore), "Layer8");
    // Three filters work together here: the trigger is ignored, Layer8 is masked out and the box
    // at 6 is outside the default layers, so the wall is the first one left.
    EXPECT_EQ(FirstHit(notLayer8, QueryTriggerInteraction::Ignore), "Wall")
        << "Ignore Raycast is not in the default mask";
    EXPECT_EQ(FirstHit(Physics::AllLayers & ~(1 << 8), QueryTriggerInteraction::Ignore),
              "IgnoreRaycast");
    // The trigger sits on another layer, so this mask skips it without any trigger setting.
    EXPECT_EQ(FirstHit(LayerMask(1u << 8)), "Layer8") << "a LayerMask field works as a mask";
    EXPECT_EQ(FirstHit(0), "nothing");

    // FirstHit passes UseGlobal unless told otherwise, and UseGlobal reads this flag at query
    // time. An explicit Collide overrides it, so the trigger is found again.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers), "Layer8");
    EXPECT_EQ(FirstHit(Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide), "Trigger");
}

// Query masks are tested on the broadphase entry of every kind of actor, and follow a layer
// change; a body of colliders on two layers is filtered per collider.
TEST_F(QueriesTest, MasksSeeTheLayersOfEveryKindOfColliderAndFollowLayerChanges) {
    // Kinematic, so gravity does not pull the collider off its ray during the steps below. The
    // collider is handed back so the table can be filled in place.
    auto kinematic = [](Collider* c) {
        auto* rb = c->gameObject().AddComponent<Rigidbody>();
        rb->isKinematic = true;
        return c;
    };
    struct Case {
        const char* name;
        Collider* collider;
    };
    auto* controller = Object("Controller", {0, 0, 20})->AddComponent<CharacterController>();
    // The cases stand 5 apart in z while the queries run along x with a radius of at most 0.2, so
    // one case cannot answer for another.
    const Case cases[] = {
        {"static box", Box("Static", {0, 0, 5}, {1, 1, 1})},
        {"body", kinematic(Box("Body", {0, 0, 10}, {1, 1, 1}))},
        {"trigger under a body", kinematic(Box("BodyTrigger", {0, 0, 15}, {1, 1, 1}, true))},
        {"controller", controller},
    };
    for (const Case& c : cases) c.collider->gameObject().SetLayer(9);
    Steps(1);
    // Asks one question in three ways and returns the ray's answer, after checking that the sweep
    // and the overlap agree. The ray starts 5 to the left and is 10 long, so it passes right
    // through the collider. Comparing with c rules out a hit on something else, and the overlap
    // must hold exactly one collider.
    auto hits = [](const Collider* c, QueryMask mask) {
        const Vector3 from = c->transform().position() + Vector3(-5, 0, 0);
        RaycastHit hit;
        const bool ray = Physics::Raycast(from, Vector3::right(), hit, 10.0f, mask) &&
                         hit.collider == c;
        const bool sweep = Physics::SphereCast(from, 0.2f, Vector3::right(), hit, 10.0f, mask) &&
                           hit.collider == c;
        const auto overlaps = Physics::OverlapSphere(c->transform().position(), 0.2f, mask);
        const bool overlap = overlaps.size() == 1 && overlaps[0] == c;
        EXPECT_EQ(ray, sweep) << "a ray and a sphere cast filter alike";
        EXPECT_EQ(ray, overlap) << "a ray and an overlap filter alike";
        return ray;
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(hits(c.collider, 1 << 9)) << c.name;
        // The complement has every bit but 9, so a miss here can only come from the collider's own
        // layer.
        EXPECT_FALSE(hits(c.collider, ~(1 << 9))) << c.name;
    }
    // Both masks are asked again after the move to layer 10. A filter entry left over from layer 9
    // would fail both expectations.
    for (const Case& c : cases) c.collider->gameObject().SetLayer(10);
    Steps(1);
    for (const Case& c : cases) {
        EXPECT_FALSE(hits(c.collider, 1 << 9)) << c.name << " after the change";
        EXPECT_TRUE(hits(c.collider, 1 << 10)) << c.name << " after the change";
    }

    // One body, two colliders: layer 9 in front, layer 11 behind.
    auto* body = Object("TwoLayers", {0, 0, 30});
    body->AddComponent<Rigidbody>()->isKinematic = true;
    // Placed in world space first and parented afterwards; the two boxes end up on either side of
    // the body, with the front one's near face at x = -1.5.
    auto* front = Object("Front", {-1, 0, 30})->AddComponent<BoxCollider>();
    front->gameObject().SetLayer(9);
    front->transform().SetParent(&body->transform());
    auto* back = Object("Back", {1, 0, 30})->AddComponent<BoxCollider>();
    back->gameObject().SetLayer(11);
    back->transform().SetParent(&body->transform());
    Steps(1);
    RaycastHit hit;
    // The ray meets the front box first. Filtering the body as a whole would either stop there or
    // lose the back box too.
    ASSERT_TRUE(Physics::Raycast({-5, 0, 30}, Vector3::right(), hit, 10.0f, 1 << 11));
    EXPECT_EQ(hit.collider, back) << "the front collider's layer is not in the mask";
    EXPECT_EQ(hit.rigidbody, body->GetComponent<Rigidbody>());
    ASSERT_TRUE(Physics::Raycast({-5, 0, 30}, Vector3::right(), hit, 10.0f, 1 << 9));
    EXPECT_EQ(hit.collider, front);
    EXPECT_FALSE(Physics::Raycast({-5, 0, 30}, Vector3::right(), hit, 10.0f, 1 << 10));
}

TEST_F(QueriesTest, AHitCarriesPointNormalDistanceAndTheBodysTransform) {
    SetUpLane();
    RaycastHit hit;
    // The ray is raised by 0.25 so that the hit point has a y of its own to check. With the
    // trigger ignored, the first face is that of the box at 4: 4 - 0.5 = 3.5.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.25f, 0}, Vector3::right()), hit, 100.0f,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, layer8);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &layer8->transform());
    EXPECT_EQ(hit.gameObject, &layer8->gameObject());
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(hit.point, Vector3(3.5f, 0.25f, 0));
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);

    // A collider on a child of a body reports the body and the body's transform.
    GameObject* pack = Object("Pack", {0, 5, 0});
    // The body's own object has no collider; the only shape comes from the child.
    auto* rb = pack->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    GameObject* part = Object("Part", {0, 5, 2});
    part->transform().SetParent(&pack->transform());
    auto* partBox = part->AddComponent<BoxCollider>();
    ASSERT_TRUE(Physics::Raycast({0, 5, -5}, Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, partBox);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.transform, &pack->transform());
    // The part keeps its world position when parented, so its near face is at z = 2 - 0.5 = 1.5,
    // which is 6.5 from the start at -5.
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
}

// What a hit reports follows the collider's body as it comes and goes: a trigger under a body
// reports the body, a body added over a plain collider is reported from the next step on, and
// once the body is gone the collider's own transform is reported again.
TEST_F(QueriesTest, AHitReportsTheBodyOfItsColliderAsBodiesComeAndGo) {
    GameObject* cart = Object("Cart", {0, 0, 20});
    auto* cartBody = cart->AddComponent<Rigidbody>();
    cartBody->isKinematic = true;
    BoxCollider* gate = Box("Gate", {0, 0, 22}, {1, 1, 1}, true);
    gate->transform().SetParent(&cart->transform());
    BoxCollider* crate = Box("Crate", {0, 0, 40}, {1, 1, 1});
    Steps(1);
    // ASSERT_TRUE returns from the lambda only, so later checks in the test still run after a
    // failure. SCOPED_TRACE adds the case to the message, since the failing line is the same for
    // every call.
    auto expectHit = [&](const Vector3& from, Collider* collider, Rigidbody* body,
                         GameObject* object, const char* what) {
        SCOPED_TRACE(what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, Vector3::forward(), hit, 10.0f,
                                     Physics::DefaultRaycastLayers,
                                     QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.collider, collider);
        EXPECT_EQ(hit.rigidbody, body);
        EXPECT_EQ(hit.transform, &object->transform());
        EXPECT_EQ(hit.gameObject, object);
    };
    // The gate's near face is at 21.5, 3 ahead of the start. The ray ends at 28.5, well short of
    // the crate.
    expectHit({0, 0, 18.5f}, gate, cartBody, cart, "a trigger under a body");
    expectHit({0, 0, 35}, crate, nullptr, &crate->gameObject(), "a plain collider");

    GameObject* holder = Object("Holder", {0, 0, 40});
    crate->transform().SetParent(&holder->transform());
    auto* holderBody = holder->AddComponent<Rigidbody>();
    holderBody->isKinematic = true;
    Steps(1);
    expectHit({0, 0, 35}, crate, holderBody, holder, "a body added over the collider");

    // Only the component goes; the holder remains the crate's parent. The hit must still name the
    // crate, because it is a body that redirects the report, not a parent.
    DestroyImmediate(holderBody);
    Steps(1);
    expectHit({0, 0, 35}, crate, nullptr, &crate->gameObject(), "the body gone again");
}

TEST_F(QueriesTest, ACastNeverReportsAColliderContainingItsOrigin) {
    Box("Room", {0, 0, 0}, {4, 4, 4});
    Box("Outside", {5, 0, 0}, {1, 1, 1});
    // Radius 1 about y = 20, so the downward ray below starts at its centre and has to leave it to
    // reach the room's top at y = 2.
    DynamicSphere("Ball", {0, 20, 0}, 1)->useGravity = false;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Outside");
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, Vector3::down(), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Room") << "from inside the ball";
    // The whole sphere lies inside the room, which reaches from -2 to 2, so the sweep must skip it
    // as the ray did.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, Vector3::right(), hit, 100.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Outside");
    for (const RaycastHit& h : Physics::RaycastAll({0, 0, 0}, Vector3::right(), 100.0f))
        EXPECT_NE(h.collider->gameObject().name(), "Room");
}

TEST_F(QueriesTest, RaycastAllListsEveryHitNearestFirstAndLinecastStopsAtItsEnd) {
    SetUpLane();
    // Cast from the far end, so nearest first is the reverse of the order in which the lane was
    // built. A list in creation order would fail. AllLayers brings in the box that the default
    // mask drops.
    auto hits = Physics::RaycastAll({10, 0, 0}, Vector3::left(), 100.0f, Physics::AllLayers);
    std::vector<std::string> names;
    for (auto& h : hits)
        names.push_back(h.collider->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Wall", "IgnoreRaycast", "Layer8", "Trigger"}));
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    // The trigger's near face is at 1.5: a line to 1.4 stops short of it and one to 1.6 enters it.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {1.4f, 0, 0}));
    RaycastHit hit;
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {1.6f, 0, 0}, hit));
    EXPECT_EQ(hit.collider, trigger);
}

TEST_F(QueriesTest, SphereCastHitsWhatARayWouldMiss) {
    Box("Post", {5, 0, 0.8f}, {0.4f, 4, 0.4f}); // its near side 0.6 off the ray
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 20.0f));
    RaycastHit hit;
    // The radius 0.7 exceeds the gap of 0.6, so the sphere touches the post's near edge at x =
    // 4.8, z = 0.6. Its centre is then sqrt(0.49 - 0.36), about 0.36, before that edge, so the
    // distance is about 4.44, inside the bounds below.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.7f, Vector3::right(), hit, 20.0f));
    EXPECT_EQ(hit.collider->gameObject().name(), "Post");
    EXPECT_NEAR(hit.point.z, 0.6f, 0.02f);
    EXPECT_GT(hit.distance, 4.0f);
    EXPECT_LT(hit.distance, 4.8f);
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.7f, Vector3::right(), 20.0f).size(), 1u);
}

TEST_F(QueriesTest, OverlapAndCheckQueriesFindCollidersTouchingTheShape) {
    SetUpLane();
    // Sorted, so the expectations do not depend on the order in which an overlap lists its
    // colliders.
    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        return out;
    };
    // The sphere covers x from 1.8 to 4.2, cutting into the trigger (1.5 to 2.5) and Layer8 (3.5
    // to 4.5).
    EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.2f)),
              (std::vector<std::string>{"Layer8", "Trigger"}));
    EXPECT_EQ(names(Physics::OverlapSphere({3, 0, 0}, 1.2f, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"Layer8"}));
    EXPECT_TRUE(Physics::CheckSphere({6, 0, 0}, 0.2f, Physics::AllLayers));
    EXPECT_FALSE(Physics::CheckSphere({6, 0, 0}, 0.2f)) << "Ignore Raycast is left out";
    // From 2.8 to 3.2 the sphere fits in the gap between the trigger and Layer8.
    EXPECT_FALSE(Physics::CheckSphere({3, 0, 0}, 0.2f));
    // No mask is given, yet the Ignore Raycast box is found: the default here is wider than that
    // of CheckSphere. Once turned, the box is thin along x and stays in the gap from 4.5 to 5.5.
    EXPECT_EQ(names(Physics::OverlapBox({5, 0, 0}, {1.6f, 0.1f, 0.1f})),
              (std::vector<std::string>{"IgnoreRaycast", "Layer8"}));
    // Turned 90 degrees about y, the long box no longer reaches either side.
    EXPECT_TRUE(
        Physics::OverlapBox({5, 0, 0}, {1.6f, 0.1f, 0.1f}, Quaternion::Euler(0, 90, 0)).empty());
}

TEST_F(QueriesTest, NewCollidersAreSeenAtOnceChangesAndMovesFromTheNextStep) {
    auto* box = Box("Late", {5, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
    // Lifts the box to between y = 2.5 and 3.5, off the ray. The next query still hits because the
    // world keeps the old shape until a step.
    box->center = {0, 3, 0};
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
    // A transform moved in game code reaches the world at the next step, or at once on request.
    box->center = Vector3::zero();
    Steps(1);
    box->transform().SetPosition({5, 10, 0});
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
    box->transform().SetPosition({5, 0, 0});
    // With this on, the query itself brings the moved transform in, so neither a step nor
    // SyncTransforms is needed.
    Physics::autoSyncTransforms = true;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right(), 10.0f));
}

// Components cast the same ray many times a frame; every change between two of them shows.
TEST_F(QueriesTest, TheSameRayCastAgainSeesEveryChangeInBetween) {
    SetUpLane();
    auto first = [] { return FirstHit(Physics::DefaultRaycastLayers); };
    EXPECT_EQ(first(), "Trigger");
    // Asked twice with nothing changed, so a remembered answer has a chance to form before the
    // changes begin.
    EXPECT_EQ(first(), "Trigger");
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(first(), "Layer8") << "a query setting";
    // The box at 6 is already outside the default mask, so with Layer8 gone too the wall is next.
    layer8->gameObject().SetLayer(Layers::IgnoreRaycast);
    Steps(1);
    EXPECT_EQ(first(), "Wall") << "a layer";
    // Enabling and disabling show at once, with no step in between, unlike the layer change above.
    wall->SetEnabled(false);
    EXPECT_EQ(first(), "nothing") << "a disabled collider";
    wall->SetEnabled(true);
    EXPECT_EQ(first(), "Wall");
    // Destroy takes effect later, not inside the call, hence the frame before the next query.
    Destroy(&wall->gameObject());
    Frames(1);
    EXPECT_EQ(first(), "nothing") << "a destroyed collider";
    auto* late = Box("Late", {3, 0, 0}, {1, 1, 1});
    EXPECT_EQ(first(), "Late") << "a new collider";
    late->transform().SetPosition({3, 5, 0});
    Physics::SyncTransforms();
    EXPECT_EQ(first(), "nothing") << "a move";
}

// Rays against one collider are answered again from what was kept while the collider and the
// ray stay exactly as they were; every change in between must still be seen.
TEST_F(QueriesTest, TheSameRayAtOneColliderSeesEveryChangeInBetween) {
    // The centre at half the height puts the capsule's foot at the object's position. It spans y
    // from 0 to 1.8, and a ray at y = 1 meets its straight side for each radius used below, so the
    // distance is simply z minus the radius.
    auto capsule = [](const std::string& name, const Vector3& at) {
        auto* go = Object(name, at);
        auto* c = go->AddComponent<CapsuleCollider>();
        c->radius = 0.3f;
        c->height = 1.8f;
        c->center = {0, 0.9f, 0};
        go->AddComponent<Rigidbody>()->isKinematic = true;
        return c;
    };
    CapsuleCollider* c = capsule("Customer", {0, 0, 3});
    Steps(1);
    const Vector3 origin{0, 1, 0};
    constexpr float kNear = 1e-2f; // Bullet's cast stops a few millimetres short of a capsule
    // Returns -1 for a miss, a value no real distance can take. It asks with AllLayers, so a layer
    // change cannot show through it.
    auto distance = [&](const Collider& target) {
        RaycastHit hit;
        if (!Physics::RaycastCollider(target, origin, Vector3::forward(), hit, 5.0f,
                                      Physics::AllLayers))
            return -1.0f;
        EXPECT_EQ(hit.collider, &target);
        return hit.distance;
    };
    // 3 - 0.3 = 2.7.
    EXPECT_NEAR(distance(*c), 2.7f, kNear);
    EXPECT_NEAR(distance(*c), 2.7f, kNear) << "asked again";
    c->transform().SetPosition({0, 0, 4});
    Steps(1);
    EXPECT_NEAR(distance(*c), 3.7f, kNear) << "a move";
    c->radius = 0.5f;
    Steps(1);
    EXPECT_NEAR(distance(*c), 3.5f, kNear) << "a new radius";
    // With radius 0.5 the capsule now covers x from 1.5 to 2.5, clear of the ray at x = 0.
    c->transform().SetPosition({2, 0, 4});
    Steps(1);
    EXPECT_EQ(distance(*c), -1) << "moved out of the way";
    c->transform().SetPosition({0, 0, 4});
    Steps(1);
    EXPECT_NEAR(distance(*c), 3.5f, kNear) << "and back";
    c->gameObject().SetLayer(Layers::IgnoreRaycast);
    Steps(1);
    RaycastHit hit;
    // Called directly and without a mask, because the lambda's AllLayers would still hit.
    EXPECT_FALSE(Physics::RaycastCollider(*c, origin, Vector3::forward(), hit, 5.0f))
        << "a layer the mask leaves out";
    c->gameObject().SetLayer(0);
    c->isTrigger = true;
    Steps(1);
    Physics::queriesHitTriggers = false;
    EXPECT_FALSE(Physics::RaycastCollider(*c, origin, Vector3::forward(), hit, 5.0f,
                                          Physics::AllLayers))
        << "a trigger, triggers not hit";
    // Only the setting changes, with no step. The same ray must go from a miss back to 3.5, so the
    // miss may not be kept across a settings change.
    Physics::queriesHitTriggers = true;
    EXPECT_NEAR(distance(*c), 3.5f, kNear);
    // A new collider where the old one was, perhaps in the same memory: its own shape counts.
    DestroyImmediate(&c->gameObject());
    // Same position as the old capsule but a smaller radius: 4 - 0.2 = 3.8, where a leftover
    // answer would give 3.5.
    CapsuleCollider* next = capsule("Next", {0, 0, 4});
    next->radius = 0.2f;
    Steps(1);
    EXPECT_NEAR(distance(*next), 3.8f, kNear) << "a new collider in the same place";
    // The world ray and the one-collider ray agree on the same question.
    ASSERT_TRUE(Physics::Raycast(origin, Vector3::forward(), hit, 5.0f, Physics::AllLayers));
    // Compared exactly, not within kNear: both routes must arrive at the very same float.
    EXPECT_EQ(hit.distance, distance(*next));
}

TEST_F(QueriesTest, MeshCollidersAreHitFromTheFrontOnly) {
    auto* floor = Object("MeshFloor", {0, 0, 0})->AddComponent<MeshCollider>();
    floor->SetPrimitive(MeshColliderPrimitive::Plane);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 1}, Vector3::down(), hit, 10.0f));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_GE(hit.triangleIndex, 0);
    // From below, the ray meets the back of the same plane, which counts only once
    // queriesHitBackfaces is on.
    EXPECT_FALSE(Physics::Raycast({1, -5, 1}, Vector3::up(), 10.0f));
    Physics::queriesHitBackfaces = true;
    EXPECT_TRUE(Physics::Raycast({1, -5, 1}, Vector3::up(), 10.0f));
}

TEST_F(QueriesTest, LongAndEndlessRaysKeepTheirPrecision) {
    Box("Far", {0, 0, 2000}, {10, 10, 1});
    RaycastHit hit;
    // No length is given, so the ray is endless. The near face is at 2000 - 0.5 = 1999.5, where
    // neighbouring floats are about 0.00012 apart. The tolerance of 0.001 leaves room for only a
    // few roundings.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1999.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1999.5f, 1e-3f);
}

TEST_F(QueriesTest, BadQueriesAreRefusedWithAWarningAndHitNothing) {
    SetUpLane();
    // NaN compares false with everything, so a plain range check would let it through.
    const float nan = std::nanf("");
    LogCapture log;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::zero(), 10.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::right(), 0.0f));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, Vector3::right(), 10.0f));
    EXPECT_FALSE(Physics::Linecast({3, 3, 3}, {3, 3, 3}));
    EXPECT_FALSE(Physics::SphereCast(Ray({0, 0, 0}, Vector3::right()), -1.0f, 10.0f));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.0f).empty());
    EXPECT_TRUE(Physics::OverlapBox({0, 0, 0}, {1, 0, 1}).empty());
    // Seven bad calls, seven warnings: each is reported once, and none is swallowed as a repeat.
    // The capture must exist before the first call for the count to come out.
    EXPECT_EQ(log.Count(LogType::Warning), 7);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Physics.Raycast"));
}

} // namespace
} // namespace corner::test
