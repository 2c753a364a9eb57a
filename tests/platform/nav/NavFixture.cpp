/*
 * Implements the fixture that turns small JSON scenes into real nav meshes. SetUp registers a
 * provider that hands every NavTestBox to the mesh builder, so it must run before LoadScene. The
 * JSON helpers return object text without a trailing comma, and callers join the pieces with
 * commas before passing them to LoadScene.
 */
#include "tests/platform/nav/NavFixture.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/object/Reflect.h"

namespace corner::test {

using namespace engine;

CORNER_REGISTER(NavTestBox) {
    t.Field("center", &NavTestBox::center);
    t.Field("size", &NavTestBox::size);
}

void NavFixture::SetUp() {
    EngineFixture::SetUp();
    provider_ = NavMeshBuilder::AddGeometryProvider([](GameObject& go, NavGeometry& geometry) {
        for (NavTestBox* box : go.GetComponents<NavTestBox>())
            geometry.AddBox(go.transform(), box->center, box->size);
    });
}

void NavFixture::TearDown() {
    // The provider is registered with the builder, not with this fixture, so it would stay for
    // later tests if it were not removed here.
    NavMeshBuilder::RemoveGeometryProvider(provider_);
    EngineFixture::TearDown();
}

bool NavFixture::LoadScene(const std::string& objects, const std::string& name) {
    WriteAsset("scenes/" + name + ".json",
               R"({"scene":")" + name + R"(","objects":[)" + objects + "]}");
    WriteAsset("build.json", R"({"scenes":[")" + name + R"("]})");
    return SceneManager::LoadBuildList() && SceneManager::LoadSceneNow(name);
}

std::string NavFixture::FloorAndWall() {
    // The floor is 0.2 thick and centred at y = -0.1, which puts its top at 0. The wall is not
    // marked walkable.
    return R"({"name":"Floor","walkable":true,"static":true,"position":[0,-0.1,0],
               "components":[{"type":"NavTestBox","size":[10,0.2,10]}]},
              {"name":"Wall","static":true,"position":[0,1,0],
               "components":[{"type":"NavTestBox","size":[6,2,0.6]}]})";
}

// The fields are JSON members without a leading comma, such as "speed":2.
std::string NavFixture::Agent(const std::string& name, Vector3 at, const std::string& fields) {
    return R"({"name":")" + name + R"(","position":[)" + ToString(at.x) + "," + ToString(at.y) +
           "," + ToString(at.z) + R"(],"components":[{"type":"NavMeshAgent")" +
           (fields.empty() ? "" : "," + fields) + "}]}";
}

NavMeshAgent* NavFixture::AgentNamed(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<NavMeshAgent>() : nullptr;
}

bool NearWall(const Vector3& p, float margin) {
    // 3 and 0.3 are half of the wall's 6 by 0.6 footprint. Height is ignored.
    return std::fabs(p.x) < 3.0f + margin && std::fabs(p.z) < 0.3f + margin;
}

float FlatDistance(const Vector3& a, const Vector3& b) {
    return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z));
}

} // namespace corner::test
