// The built-in primitives (sizes, counts, normals, winding) and mesh files.
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Assets.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;
using corner::test::Near;

namespace {

// Checks mesh geometry by recomputing it: each primitive is measured against a table, and its
// normals and winding are tested triangle by triangle. Further tests separate the shared
// primitives from editable copies and follow a renderer's bounds through its transform. The last
// ones load mesh files, directly and through a scene, and expect bad files to yield null and a
// reason.
class MeshTest : public corner::test::RenderFixture {};

// One row of expectations for a primitive; size is the full extent of its bounds, not half of it.
struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    int vertices, triangles;
    Vector3 size;
};

TEST_F(MeshTest, PrimitivesHaveTheMainstreamSizesAndSoundGeometry) {
    // Counts follow from the grids. The plane has 11 x 11 = 121 vertices and 10 x 10 x 2 = 200
    // triangles. The sphere has 25 x 17 = 425 vertices, one column and one row more than its
    // segments and rings, and 768 - 48 = 720 triangles.
    const std::vector<PrimitiveCase> cases = {
        {PrimitiveType::Cube, "Cube", 24, 12, {1, 1, 1}},
        {PrimitiveType::Plane, "Plane", 121, 200, {10, 0, 10}},
        {PrimitiveType::Quad, "Quad", 4, 2, {1, 1, 0}},
        // 24 segments around, 16 rings; the pole cells are single triangles.
        {PrimitiveType::Sphere, "Sphere", 25 * 17, 24 * 16 * 2 - 2 * 24, {1, 1, 1}},
        {PrimitiveType::Capsule, "Capsule", 25 * 18, 24 * 17 * 2 - 2 * 24, {1, 2, 1}},
        {PrimitiveType::Cylinder, "Cylinder", 2 * 25 + 2 * 26, 48 + 2 * 24, {1, 2, 1}},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh* m = Mesh::Primitive(c.type);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->name(), c.name);
        EXPECT_EQ(m->vertexCount(), c.vertices);
        EXPECT_EQ(m->triangleCount(), c.triangles);
        EXPECT_TRUE(Near(m->bounds.center, Vector3::zero()));
        EXPECT_TRUE(Near(m->bounds.size(), c.size));
        std::string error;
        EXPECT_TRUE(m->Validate(error)) << error;
        // This has to stop the test on failure, because the winding loop indexes normals with
        // vertex indices.
        ASSERT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uv.size(), m->vertices.size());
        // Failures are counted and checked once per primitive, so a broken mesh gives one number
        // instead of hundreds of messages.
        int badNormals = 0, badWinding = 0;
        for (const Vector3& n : m->normals)
            badNormals += std::fabs(n.magnitude() - 1) > 1e-4f;
        // Clockwise seen from the front: the face's cross product agrees with its normals.
        for (size_t t = 0; t < m->triangles.size(); t += 3) {
            uint32_t a = m->triangles[t], b = m->triangles[t + 1], cc = m->triangles[t + 2];
            Vector3 face =
                Vector3::Cross(m->vertices[b] - m->vertices[a], m->vertices[cc] - m->vertices[a]);
            // The sum is left unnormalized because only the sign of the dot product is used.
            Vector3 n = m->normals[a] + m->normals[b] + m->normals[cc];
            // Written as a negated comparison so that a zero-area triangle, whose dot product is
            // 0, counts as bad, and so does NaN.
            badWinding += !(Vector3::Dot(face, n) > 0);
        }
        EXPECT_EQ(badNormals, 0);
        EXPECT_EQ(badWinding, 0);
    }
}

TEST_F(MeshTest, PrimitiveNormalsPointOutwards) {
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Quad)->normals)
        EXPECT_TRUE(Near(n, Vector3::back())) << "the quad faces a camera looking along +Z";
    for (const Vector3& n : Mesh::Primitive(PrimitiveType::Plane)->normals)
        EXPECT_TRUE(Near(n, Vector3::up()));
    const Mesh* sphere = Mesh::Primitive(PrimitiveType::Sphere);
    // The radius is 0.5, so doubling a position gives its unit normal: (0, 0.5, 0) becomes (0, 1,
    // 0).
    for (size_t i = 0; i < sphere->vertices.size(); ++i)
        ASSERT_TRUE(Near(sphere->normals[i], sphere->vertices[i] * 2.0f));
    // The capsule's normals point away from its axis segment (y from -0.5 to 0.5).
    const Mesh* capsule = Mesh::Primitive(PrimitiveType::Capsule);
    for (size_t i = 0; i < capsule->vertices.size(); ++i) {
        Vector3 v = capsule->vertices[i];
        // Clamping y finds the nearest point on the axis segment. For the top vertex (0, 1, 0)
        // that is (0, 0.5, 0), and the difference doubled is the normal (0, 1, 0).
        Vector3 onAxis(0, Mathf::Clamp(v.y, -0.5f, 0.5f), 0);
        ASSERT_TRUE(Near(capsule->normals[i], (v - onAxis) * 2.0f));
    }
}

TEST_F(MeshTest, SharedPrimitivesAndCopiesOfOnesOwn) {
    // Primitive() hands out one shared mesh per type, so editing it would change every object
    // drawing it. CreatePrimitive() gives a separate mesh for that purpose.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    auto own = Mesh::CreatePrimitive(PrimitiveType::Cube);
    EXPECT_NE(own.get(), Mesh::Primitive(PrimitiveType::Cube));
    std::uint32_t before = own->version();
    for (auto& v : own->vertices)
        v = v * 2.0f;
    // The bounds are stored, not computed on reading, so they must be refreshed after the vertices
    // are edited.
    own->RecalculateBounds();
    EXPECT_TRUE(Near(own->bounds.size(), {2, 2, 2}));
    EXPECT_GT(own->version(), before) << "the backend must upload the edited mesh again";
    // The shared cube keeps its unit size, which shows that the copy has its own vertices.
    EXPECT_TRUE(Near(Mesh::Primitive(PrimitiveType::Cube)->bounds.size(), {1, 1, 1}));
}

TEST_F(MeshTest, MeshRendererBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform().SetPosition({5, 0, 0});
    go->transform().SetLocalScale({2, 1, 1});
    go->transform().SetEulerAngles({0, 90, 0}); // the long side now runs along Z
    EXPECT_TRUE(Near(r->bounds().center, {5, 0, 0}));
    // The unit cube becomes 2 x 1 x 1 by scaling, and the quarter turn about Y swaps its x and z
    // extents.
    EXPECT_TRUE(Near(r->bounds().size(), {1, 1, 2}));
    r->SetPrimitive(PrimitiveType::Plane);
    // The plane goes through the same steps: 10 x 0 x 10 scales to 20 x 0 x 10 and turns into 10 x
    // 0 x 20.
    EXPECT_TRUE(Near(r->bounds().size(), {10, 0, 20}));
}

TEST_F(MeshTest, MeshFilesLoadAndBadOnesAreRejectedWithTheReason) {
    // The file gives no normals or bounds, so the loader has to derive both. For the first
    // triangle the edges (0,1,1) and (1,1,1) have the cross product (0,1,-1), the direction
    // expected below.
    WriteAsset("meshes/Ramp.mesh.json", R"({"vertices":[[0,0,0],[0,1,1],[1,1,1],[1,0,0]],
        "triangles":[0,1,2, 0,2,3], "blendShapes":["Lift"]})");
    std::string error;
    Mesh* ramp = Assets::Load<Mesh>("meshes/Ramp.mesh.json", error);
    ASSERT_NE(ramp, nullptr) << error;
    EXPECT_EQ(ramp->name(), "Ramp");
    EXPECT_EQ(ramp->triangleCount(), 2);
    EXPECT_EQ(ramp->GetBlendShapeIndex("Lift"), 0);
    EXPECT_TRUE(Near(ramp->bounds.size(), {1, 1, 1}));
    // Normals were made from the faces: the ramp faces up and towards -Z.
    EXPECT_TRUE(Near(ramp->normals[0], Vector3(0, 1, -1).normalized()));

    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,5]})", "past the last vertex"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1]})", "not a multiple of 3"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"normals":[[0,0,1]],"triangles":[0,1,2]})",
         "1 normals for 3 vertices"},
        {R"({"vertices":[[0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2]})", "vertices[0]"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2],"colour":1})",
         "unknown field 'colour'"},
        {R"({"vertices":[],"triangles":[]})", "no triangles"},
    };
    int i = 0;
    for (auto& [text, reason] : bad) {
        SCOPED_TRACE(text);
        std::string file = "meshes/Bad" + std::to_string(i++) + ".mesh.json";
        WriteAsset(file, text);
        // Cleared for each case so that a message left by the previous file cannot satisfy the
        // search.
        error.clear();
        EXPECT_EQ(Assets::Load<Mesh>(file, error), nullptr);
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST_F(MeshTest, SceneMeshFieldsNamePrimitivesAndAssets) {
    // Tri names both a built-in mesh and a custom one, and the custom mesh must win.
    WriteAsset("meshes/Tri.mesh.json",
               R"({"vertices":[[0,0,0],[0,1,0],[1,0,0]],"triangles":[0,1,2]})");
    WriteAsset("scenes/S.json", R"({"objects":[
        {"name":"Ball","components":[{"type":"MeshRenderer","mesh":"Sphere"}]},
        {"name":"Tri","components":[{"type":"MeshRenderer","mesh":"Quad",
                                     "customMesh":"asset:meshes/Tri.mesh.json"}]}]})");
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    EXPECT_EQ(GameObject::Find("Ball")->GetComponent<MeshRenderer>()->mesh(),
              Mesh::Primitive(PrimitiveType::Sphere));
    EXPECT_EQ(GameObject::Find("Tri")->GetComponent<MeshRenderer>()->mesh()->name(), "Tri");
}

} // namespace
