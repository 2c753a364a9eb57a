// Collider shapes: scene-file fields, scale, run-time changes, degenerate shapes kept out of the
// world, bounds, and the triangles handed to navigation builds.
#include <cmath>

#include "platform/physics/HingeJoint.h"
#include "tests/platform/physics/PhysicsFixture.h"

using namespace engine;

namespace corner::test {
namespace {

// Builds colliders from scene files and from code, then probes them with rays, reads their bounds
// and collects their triangles. Most tests change a shape, run a physics step and cast a ray
// placed so that only the right size and position gives the expected answer. HitAt is the shared
// probe; on a miss it leaves the caller's name as it was, so the name means something only after a
// hit.
class ColliderTest : public PhysicsFixture {
protected:
    static bool HitAt(const Vector3& from, const Vector3& dir, float dist,
                      std::string* name = nullptr) {
        RaycastHit hit;
        if (!Physics::Raycast(from, dir, hit, dist, Physics::AllLayers)) return false;
        if (name) *name = hit.collider->gameObject().name();
        return true;
    }
};

TEST_F(ColliderTest, SceneFilesSetEveryComponentsFields) {
    // The hinge names its connected body as object, hash sign and component type. Loading has to
    // turn that text into a pointer to Pack's Rigidbody, which is compared with rb further down.
    WriteAsset("scenes/Shop.json", R"({"scene": "Shop", "objects": [
      { "name": "Shelf", "position": [0, 0, 0], "components": [
          { "type": "BoxCollider", "center": [0, 1, 0], "size": [2, 2, 1], "isTrigger": true } ] },
      { "name": "Pack", "position": [5, 0, 0], "components": [
          { "type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2 },
          { "type": "Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0.1, "useGravity": false,
            "isKinematic": true, "constraints": "FreezeRotation",
            "collisionDetectionMode": "Continuous", "interpolation": "Interpolate" } ] },
      { "name": "Ball", "components": [ { "type": "SphereCollider", "radius": 0.3,
                                          "center": [0, 0.3, 0], "enabled": false } ] },
      { "name": "Ground", "components": [ { "type": "MeshCollider", "primitive": "Plane" } ] },
      { "name": "Ramp", "components": [ { "type": "MeshCollider",
          "vertices": [[0, 0, 0], [0, 0, 1], [1, 1, 0]], "triangles": [0, 1, 2] } ] },
      { "name": "Player", "components": [ { "type": "CharacterController", "height": 1.8,
          "radius": 0.4, "center": [0, 0.9, 0], "slopeLimit": 50, "stepOffset": 0.4,
          "skinWidth": 0.05, "minMoveDistance": 0 } ] },
      { "name": "Door", "components": [ { "type": "Rigidbody" }, { "type": "BoxCollider" },
          { "type": "HingeJoint", "anchor": [-0.5, 0, 0], "axis": [0, 1, 0], "useLimits": true,
            "limits": { "min": -90, "max": 0 }, "useMotor": true,
            "motor": { "targetVelocity": 30, "force": 10, "freeSpin": true },
            "connectedBody": "Pack#Rigidbody" } ] } ] })");
    WriteAsset("build.json", R"({"scenes": ["Shop"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    LogCapture log;
    // On failure the first logged line is printed. The check for an empty log matters because
    // indexing an empty list would be undefined.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shop")) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    Frames(1);
    EXPECT_EQ(log.Count(LogType::Error), 0);

    auto* shelf = GameObject::Find("Shelf")->GetComponent<BoxCollider>();
    EXPECT_TRUE(shelf->isTrigger);
    EXPECT_EQ(shelf->center, Vector3(0, 1, 0));
    EXPECT_EQ(shelf->size, Vector3(2, 2, 1));
    auto* capsule = GameObject::Find("Pack")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction, 2);
    auto* rb = GameObject::Find("Pack")->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass, 2.0f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(rb->collisionDetectionMode, CollisionDetectionMode::Continuous);
    EXPECT_EQ(rb->interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_FALSE(GameObject::Find("Ball")->GetComponent<SphereCollider>()->enabled());
    EXPECT_EQ(GameObject::Find("Ground")->GetComponent<MeshCollider>()->primitive,
              MeshColliderPrimitive::Plane);
    EXPECT_EQ(GameObject::Find("Ramp")->GetComponent<MeshCollider>()->triangles.size(), 3u);
    auto* cc = GameObject::Find("Player")->GetComponent<CharacterController>();
    EXPECT_EQ(cc->slopeLimit, 50.0f);
    EXPECT_EQ(cc->skinWidth, 0.05f);
    auto* hinge = GameObject::Find("Door")->GetComponent<HingeJoint>();
    EXPECT_EQ(hinge->limits.min, -90.0f);
    EXPECT_EQ(hinge->motor.force, 10.0f);
    EXPECT_TRUE(hinge->motor.freeSpin);
    EXPECT_EQ(hinge->connectedBody.get(), rb);

    std::string name;
    // With its centre at y = 1 and a height of 2 the box reaches from 0 to 2, so a ray at 1.9
    // meets it. Without the offset it would end at 1. The ray also clears the player's capsule,
    // whose top is at 0.9 + 0.9 = 1.8.
    EXPECT_TRUE(HitAt({0, 1.9f, -5}, Vector3::forward(), 10, &name));
    EXPECT_EQ(name, "Shelf") << "centre and size place the box";
    // At x = 4 the ray passes between the shelf, which ends at x = 1, and the pack, which begins
    // at 4.8, so only the ground is below.
    EXPECT_TRUE(HitAt({4, 5, 0}, Vector3::down(), 10, &name));
    EXPECT_EQ(name, "Ground");
}

TEST_F(ColliderTest, UnknownEnumNamesInScenesAreReportedWithTheirField) {
    WriteAsset("scenes/Bad.json", R"({"scene": "Bad", "objects": [
      { "name": "Crate", "components": [ { "type": "Rigidbody", "constraints": "FreezeEverything" } ] } ] })");
    WriteAsset("build.json", R"({"scenes": ["Bad"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    LogCapture log;
    // One unknown enum name fails the load of the scene as a whole, and the log has to name the
    // field it stood in.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Bad"));
    EXPECT_TRUE(log.Contains("constraints"));
}

TEST_F(ColliderTest, ScaleAndRunTimeChangesReshapeTheCollider) {
    auto* box = Box("Crate", {0, 0, 0}, {1, 1, 1});
    // The unit box ends at y = 0.5, so 1.4 is clear above it. Scaled to 3 high, it ends at 1.5 and
    // the same ray hits.
    EXPECT_FALSE(HitAt({0, 1.4f, -5}, Vector3::forward(), 10));
    box->transform().SetLocalScale({1, 3, 1});
    Steps(1);
    EXPECT_TRUE(HitAt({0, 1.4f, -5}, Vector3::forward(), 10)) << "scaled to 3 high";
    box->size = {1, 0.5f, 1};
    Steps(1);
    EXPECT_FALSE(HitAt({0, 1.4f, -5}, Vector3::forward(), 10)) << "0.5 x 3 = 1.5 high";
    // A height of 1.5 puts the top at 0.75, so 0.7 hits where 1.4 has just missed.
    EXPECT_TRUE(HitAt({0, 0.7f, -5}, Vector3::forward(), 10));

    auto* capsule = Object("Pipe", {0, 0, 5})->AddComponent<CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 4;
    capsule->direction = 0; // lying along x
    // Lying along x with a height of 4, the capsule spans x from -2 to 2 but only 0.25 to either
    // side in z. The first ray finds its length and the second, 0.5 off the axis, passes beside
    // it.
    EXPECT_TRUE(HitAt({1.8f, 5, 5}, Vector3::down(), 10));
    EXPECT_FALSE(HitAt({0, 5, 5.5f}, Vector3::down(), 10));

    auto* sphere = Object("Ball", {0, 0, 10})->AddComponent<SphereCollider>();
    sphere->transform().SetLocalScale({1, 4, 1}); // spheres grow with the largest axis
    EXPECT_TRUE(HitAt({0, 5, 10}, Vector3::down(), 10));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, Vector3::down(), hit, 10.0f));
    // A radius of 0.5 times the largest scale, 4, gives 2. The ray comes down along y, so it meets
    // the top of the sphere there.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
}

TEST_F(ColliderTest, DegenerateShapesAreReportedOnceAndKeptOutOfTheWorld) {
    struct Case {
        const char* name;
        // A plain function pointer holds only lambdas without captures, so each case works solely
        // on the object handed to it.
        void (*make)(GameObject&);
    };
    const Case cases[] = {
        {"FlatBox", [](GameObject& g) { g.AddComponent<BoxCollider>()->size = {1, 0, 1}; }},
        {"NegativeBox", [](GameObject& g) { g.AddComponent<BoxCollider>()->size = {1, -1, 1}; }},
        {"NanSphere",
         [](GameObject& g) { g.AddComponent<SphereCollider>()->radius = std::nanf(""); }},
        {"ZeroCapsule", [](GameObject& g) { g.AddComponent<CapsuleCollider>()->radius = 0; }},
        {"SquashedBox", [](GameObject& g) {
             g.AddComponent<BoxCollider>();
             // The box's own size is left alone here; the zero in the scale is what flattens it.
             g.transform().SetLocalScale({1, 0, 1});
         }},
        {"BadMesh", [](GameObject& g) {
             // Two vertices allow only the indices 0 and 1, so the 2 points past the end of the
             // list.
             g.AddComponent<MeshCollider>()->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
         }},
        {"EmptyMesh", [](GameObject& g) { g.AddComponent<MeshCollider>(); }},
    };
    LogCapture log;
    float z = 0;
    for (const Case& c : cases) {
        GameObject* go = Object(c.name, {0, 0, z});
        c.make(*go);
        // Objects stand 3 apart along z, so each ray below tests one of them. After the loop z is
        // one spacing past the last object and serves as the end of that later loop.
        z += 3;
    }
    // Several steps are run with the shapes still bad, so a warning repeated on each step would
    // show up as more than one line.
    Steps(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int lines = 0;
        for (const LogLine& l : log.Lines())
            if (l.type == LogType::Warning && l.text.find(std::string("'") + c.name + "'") !=
                                                  std::string::npos)
                ++lines;
        EXPECT_EQ(lines, 1) << "warned once, naming the object";
    }
    for (float at = 0; at < z; at += 3) EXPECT_FALSE(HitAt({0, 5, at}, Vector3::down(), 10));
    EXPECT_NE(PhysicsSystem::Get().Summary().find("0 static colliders"), std::string::npos);

    // Fixed, it joins the world.
    GameObject::Find("FlatBox")->GetComponent<BoxCollider>()->size = {1, 1, 1};
    // Setting a usable size is enough: after one step the same component is in the world, with no
    // need to add it again.
    Steps(1);
    EXPECT_TRUE(HitAt({0, 5, 0}, Vector3::down(), 10));
}

TEST_F(ColliderTest, BoundsCoverTheShapeInTheWorld) {
    auto* box = Box("Crate", {1, 2, 3}, {2, 4, 6});
    // The half sizes are 1, 2 and 3. A quarter turn about y swaps those of x and z, giving 3, 2
    // and 1, and leaves the height as it was.
    box->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-3f);
    EXPECT_NEAR(b.extents.x, 3, 0.05f) << "turned: its z extent lies along x";
    EXPECT_NEAR(b.extents.y, 2, 0.05f);
    box->SetEnabled(false);
    // A disabled collider reports bounds with no extent rather than its last ones.
    EXPECT_EQ(box->bounds().extents, Vector3::zero());
}

// Triangles must face out of the shape: the centre lies behind every one of them.
void ExpectClosedAndOutward(const std::vector<Vector3>& v, const std::vector<int>& idx,
                            const Vector3& inside) {
    // Fatal assertions need a function that returns void, and they leave only this helper; the
    // calling test carries on.
    ASSERT_EQ(idx.size() % 3, 0u);
    for (size_t i = 0; i < idx.size(); i += 3) {
        const Vector3 &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
        // The cross product takes its direction from the order of the vertices, so swapping two of
        // them turns the normal round. Its length is twice the area, which is why a value near
        // zero means a degenerate triangle.
        const Vector3 n = Vector3::Cross(b - a, c - a);
        ASSERT_GT(n.sqrMagnitude(), 1e-10f) << "degenerate triangle " << i / 3;
        // The vector from the inside point to the triangle's middle must agree with the normal.
        // For a face at x = 1 seen from the origin, a normal along +x gives a positive value and a
        // reversed one a negative. This holds for convex shapes, as all those passed in are.
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << i / 3;
    }
}

TEST_F(ColliderTest, WorldTrianglesForNavigationFaceOutwards) {
    auto* box = Box("Crate", {10, 0, 0}, {2, 1, 1});
    box->center = {0, 0.5f, 0};
    box->transform().SetRotation(Quaternion::Euler(0, 30, 0));
    // Callers may gather several colliders into one list, so appending must keep what is there and
    // offset the new indices. With one vertex present, the box's 8 corners make 9 and its indices
    // start at 1.
    std::vector<Vector3> v = {{9, 9, 9}}; // something already in the list
    std::vector<int> idx;
    box->AppendWorldTriangles(v, idx);
    EXPECT_EQ(idx.size(), 36u) << "12 triangles";
    EXPECT_EQ(v.size(), 9u);
    for (int i : idx) EXPECT_GE(i, 1) << "indices continue after what was there";
    std::vector<Vector3> shape(v.begin() + 1, v.end());
    float top = -1e9f;
    for (auto& p : shape) top = std::max(top, p.y);
    // The centre is at 0.5 and the height is 1, so the top is at 1; a turn about y does not change
    // it.
    EXPECT_NEAR(top, 1.0f, 1e-4f);
    // The leading vertex was dropped from shape, so the indices go down by one to match.
    std::vector<int> local(idx);
    for (int& i : local) i -= 1;
    ExpectClosedAndOutward(shape, local, {10, 0.5f, 0});

    struct Round {
        Collider* collider;
        // A point in world space, with any centre offset added: the controller stands at y = 0
        // with its centre 1 higher, hence (5, 1, 5).
        Vector3 inside;
    };
    auto* sphere = Object("Ball", {0, 3, 0})->AddComponent<SphereCollider>();
    auto* capsule = Object("Pipe", {0, 0, 5})->AddComponent<CapsuleCollider>();
    capsule->direction = 2;
    auto* cc = Object("Player", {5, 0, 5})->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    auto* mesh = Object("Block", {-5, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetPrimitive(MeshColliderPrimitive::Cube);
    mesh->transform().SetLocalScale({-1, 1, 1}); // mirrored: the winding is turned back
    for (Round r : {Round{sphere, {0, 3, 0}}, Round{capsule, {0, 0, 5}}, Round{cc, {5, 1, 5}},
                    Round{mesh, {-5, 0, 0}}}) {
        SCOPED_TRACE(r.collider->gameObject().name());
        std::vector<Vector3> rv;
        std::vector<int> ri;
        r.collider->AppendWorldTriangles(rv, ri);
        // A cube needs 12 triangles, and the rounded shapes must have at least as many.
        EXPECT_GE(ri.size(), 3u * 12);
        ExpectClosedAndOutward(rv, ri, r.inside);
    }
}

TEST_F(ColliderTest, AMeshColliderUnderABodyStaysStatic) {
    Rigidbody* rb = DynamicBox("Cart", {0, 5, 0});
    GameObject* part = Object("Ramp", {0, 5, 0});
    part->transform().SetParent(&rb->transform());
    auto* mesh = part->AddComponent<MeshCollider>();
    mesh->SetPrimitive(MeshColliderPrimitive::Quad);
    Steps(1);
    // The parent carries a body, yet the mesh must not attach to it. The cart's own box is checked
    // next to show that attachment does work for another shape on the same body.
    EXPECT_EQ(mesh->attachedRigidbody(), nullptr);
    EXPECT_EQ(rb->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

} // namespace
} // namespace corner::test
