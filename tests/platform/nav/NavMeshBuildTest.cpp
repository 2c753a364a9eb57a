// Building the nav mesh from scene geometry: walkable floors, static obstacles kept clear by the
// agent radius, settings from the data file or the scene, and scenes that give no mesh.
#include <gtest/gtest.h>

#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/nav/NavMeshSettings.h"
#include "tests/platform/nav/NavFixture.h"

using namespace engine;
using corner::test::NavFixture;

namespace {

// Checks mesh building from the outside. Each test hands a scene to the fixture's LoadScene as
// JSON text, and the load builds the mesh. The static NavMesh then answers point and path queries,
// which are compared with distances worked out from the box sizes. Settings reach the build from
// an asset file and from a scene component, so tests that use them write the file before loading.
// LogCapture objects are created before the step they watch, since the messages come from the load
// or from reading the file.
class NavMeshBuildTest : public NavFixture {
protected:
    // How far the mesh keeps from the wall's face, sampled from a point on the face.
    float ClearanceFromWall() {
        NavMeshHit hit;
        // The wall boxes here are 0.6 deep and centred on z = 0, so -0.3 is the near face. A reach
        // of 3 is well above the largest clearance tested, about 1. A miss is recorded but does
        // not stop the test.
        EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, -0.3f), hit, 3.0f));
        return hit.distance;
    }
    // Recast keeps at least the radius clear, rounded up to whole cells.
    void ExpectClearance(float radius) {
        float clearance = ClearanceFromWall();
        // A radius of 0.35 accepts clearances from 0.34 to 0.55. The lower slack is for float
        // error, the upper one for rounding up to a whole cell.
        EXPECT_GE(clearance, radius - 0.01f);
        EXPECT_LE(clearance, radius + 0.2f);
    }
};

TEST_F(NavMeshBuildTest, SceneLoadBuildsFloorAroundTheObstacle) {
    ASSERT_TRUE(LoadScene(FloorAndWall()));
    ASSERT_TRUE(NavMesh::isBuilt());
    EXPECT_GT(NavMesh::polygonCount(), 0);

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(2, 0.5f, -3), hit, 1.0f));
    EXPECT_NEAR(hit.position.x, 2, 0.01f);
    EXPECT_NEAR(hit.position.y, 0, 0.06f) << "on the floor's top";
    // The query point hangs 0.5 above open floor, so the whole distance is vertical. The slack of
    // 0.06 allows for heights that the build has rounded.
    EXPECT_NEAR(hit.distance, 0.5f, 0.06f);

    // Inside the wall there is no floor: the nearest mesh point lies off its footprint.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(1, 0, 0), hit, 2.0f));
    // The margin of 0.2 is smaller than the default agent radius of 0.35, which leaves room for
    // small shifts of the mesh edge.
    EXPECT_FALSE(corner::test::NearWall(hit.position, 0.2f));
    // Off the floor's edge, within and beyond reach.
    EXPECT_TRUE(NavMesh::SamplePosition(Vector3(0, 0, 5.5f), hit, 1.5f));
    // The floor ends at z = 5 and the mesh 0.35 earlier, at 4.65. The query from 5.5 thus has
    // about 0.85 to go and succeeds with a reach of 1.5, while the one from 9 would need about
    // 4.35 and has only 1.
    EXPECT_LE(hit.position.z, 5.0f - 0.35f) << "the agent radius is kept from the edge";
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, 9), hit, 1.0f));
    // The same struct served the successful queries above, so a miss must leave the flag false
    // whatever an earlier call wrote there.
    EXPECT_FALSE(hit.hit);

    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Both ends count as corners, so two would mean a straight line. This is an ASSERT because
    // front() and back() below need a list that is not empty.
    ASSERT_GE(path.corners.size(), 3u) << "the path bends around the wall";
    EXPECT_LT(corner::test::FlatDistance(path.corners.front(), Vector3(0, 0, -3)), 0.01f);
    EXPECT_LT(corner::test::FlatDistance(path.corners.back(), Vector3(0, 0, 3)), 0.01f);
    // Even a path that grazed the wall's end at x = 3 would measure about 4.04 + 0.6 + 4.04 =
    // 8.67, so 8 is a safe lower bound for going round.
    EXPECT_GT(path.length(), 8.0f) << "straight through would be 6";
    for (size_t i = 1; i < path.corners.size(); ++i)
        for (float t = 0; t <= 1.0f; t += 0.05f) {
            // Checking only the corners would miss a segment that cuts through the wall. Steps of
            // a twentieth put the samples about 0.2 apart on a segment 4 long, too close to jump
            // over a wall 0.6 deep.
            Vector3 p = Vector3::Lerp(path.corners[i - 1], path.corners[i], t);
            EXPECT_FALSE(corner::test::NearWall(p, 0.2f)) << "segment " << i << " at " << t;
        }
}

TEST_F(NavMeshBuildTest, InactiveAndUnflaggedObjectsAddNoGeometry) {
    // The same wall twice, once inactive and once not static: the floor stays whole.
    ASSERT_TRUE(LoadScene(R"({"name":"Floor","walkable":true,"position":[0,-0.1,0],
        "components":[{"type":"NavTestBox","size":[10,0.2,10]}]},
      {"name":"Off","static":true,"active":false,"position":[0,1,0],
        "components":[{"type":"NavTestBox","size":[6,2,0.6]}]},
      {"name":"Loose","position":[0,1,0],"components":[{"type":"NavTestBox","size":[6,2,0.6]}]})"));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), path));
    // Either box would lie across the straight line at z = 0 and force extra corners. Only the
    // start and the end are left, 6 apart.
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.length(), 6.0f, 0.05f);
}

TEST_F(NavMeshBuildTest, AgentRadiusComesFromTheSettingsFileOrTheScene) {
    struct Case {
        const char* file;
        const char* sceneSettings; // a NavMeshSettings component's fields, or none
        float clearance;
    };
    // ExpectClearance turns each radius into a window. In the last case the file's 0.2 would give
    // 0.19 to 0.40 and the scene's 0.6 gives 0.59 to 0.80. The two do not overlap, so the case
    // passes only if the scene wins over the file.
    const Case cases[] = {
        {nullptr, nullptr, 0.35f}, // built-in defaults
        {R"({"agentRadius":0.2})", nullptr, 0.2f},
        {R"({"agentRadius":0.8,"cellSize":0.1})", nullptr, 0.8f},
        {R"({"agentRadius":0.2})", R"("agentRadius":0.6)", 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "no file") + " / " +
                     (c.sceneSettings ? c.sceneSettings : "no scene settings"));
        // The asset folder is shared by the rounds, so a case without a file must not find one
        // from an earlier round. Removing a file that does not exist only returns false.
        std::filesystem::remove(temp_ / "assets" / NavMeshBuildSettings::kFile);
        if (c.file) WriteAsset(NavMeshBuildSettings::kFile, c.file);
        std::string objects = FloorAndWall();
        if (c.sceneSettings)
            objects += R"(,{"name":"Nav","components":[{"type":"NavMeshSettings",)" +
                       std::string(c.sceneSettings) + "}]}";
        ASSERT_TRUE(LoadScene(objects));
        ExpectClearance(c.clearance);
    }
    // Fields the scene leaves out keep the file's values.
    WriteAsset(NavMeshBuildSettings::kFile, R"({"agentRadius":0.2,"cellSize":0.12})");
    ASSERT_TRUE(LoadScene(
        FloorAndWall() +
        R"(,{"name":"Nav","components":[{"type":"NavMeshSettings","agentRadius":0.6}]})"));
    auto* settings = GameObject::Find("Nav")->GetComponent<NavMeshSettings>();
    // The value is read from the component itself, so the file's cell size has been filled in
    // there and not just used for the build.
    EXPECT_FLOAT_EQ(settings->cellSize, 0.12f);
    EXPECT_FLOAT_EQ(settings->agentRadius, 0.6f);
}

TEST_F(NavMeshBuildTest, BadSettingsAreNamedAndKeepTheGoodOnes) {
    LogCapture log;
    // One entry for each way to go wrong: a negative number, a string in place of a number, an
    // unknown key and a slope at 90 degrees. The valid climb sits among them to show that entries
    // are judged one by one.
    WriteAsset(NavMeshBuildSettings::kFile,
               R"({"agentRadius":-1,"cellSize":"big","agentHieght":2,"agentClimb":0.3,
                   "agentSlope":90})");
    NavMeshBuildSettings s = NavMeshBuildSettings::FromFile();
    // A default-constructed object supplies the expected values, so the test does not repeat the
    // built-in numbers.
    NavMeshBuildSettings defaults;
    EXPECT_FLOAT_EQ(s.agentClimb, 0.3f) << "a good value is kept";
    EXPECT_FLOAT_EQ(s.agentRadius, defaults.agentRadius);
    EXPECT_FLOAT_EQ(s.cellSize, defaults.cellSize);
    EXPECT_FLOAT_EQ(s.agentSlope, defaults.agentSlope);
    for (const char* name : {"agentRadius", "cellSize", "agentHieght", "agentSlope"})
        EXPECT_TRUE(log.Contains(LogType::Error, name)) << name;
    EXPECT_FALSE(log.Contains("agentClimb"));

    // Without this, errors from the first file could satisfy the check below.
    log.Clear();
    // The JSON breaks off after the comma. The radius of 0.2 before the break is dropped too: a
    // file that cannot be parsed contributes nothing.
    WriteAsset(NavMeshBuildSettings::kFile, R"({"agentRadius": 0.2,)");
    s = NavMeshBuildSettings::FromFile();
    EXPECT_FLOAT_EQ(s.agentRadius, defaults.agentRadius);
    EXPECT_TRUE(log.Contains(LogType::Error, "navigation.json"));

    // A scene's own bad value falls back to the file's and names the object.
    log.Clear();
    WriteAsset(NavMeshBuildSettings::kFile, R"({"agentRadius":0.2})");
    ASSERT_TRUE(
        LoadScene(FloorAndWall() +
                  R"(,{"name":"Nav","components":[{"type":"NavMeshSettings","cellSize":0}]})"));
    EXPECT_TRUE(log.Contains(LogType::Error, "NavMeshSettings on 'Nav': cellSize"));
    EXPECT_TRUE(NavMesh::isBuilt());
    // The bad cell size costs only that one field. The mesh is still built, with the file's radius
    // of 0.2.
    ExpectClearance(0.2f);
}

TEST_F(NavMeshBuildTest, ScenesWithoutAUsableMeshSayWhyAndAnswerNothing) {
    struct Case {
        const char* label;
        std::string objects;
        // A part of the warning that tells the reasons for a missing mesh apart.
        const char* why;
    };
    const std::string agent = Agent("Walker", Vector3(0, 0, -3));
    // The small floor is 0.5 wide and loses the default radius of 0.35 on both sides, so nothing
    // remains. The ramp tilts by 30 degrees where its scene allows 10. Each scene also holds the
    // walker, to show how an agent copes without a mesh.
    const Case cases[] = {
        {"only an obstacle",
         R"({"name":"Wall","static":true,"components":[{"type":"NavTestBox","size":[6,2,0.6]}]},)" +
             agent,
         "no walkable geometry"},
        {"walkable but no geometry", R"({"name":"Floor","walkable":true},)" + agent,
         "no walkable geometry"},
        {"floor narrower than the agent",
         R"({"name":"Floor","walkable":true,"components":[{"type":"NavTestBox","size":[0.5,0.2,0.5]}]},)" +
             agent,
         "no walkable area is left"},
        {"a ramp steeper than the agents climb",
         R"({"name":"Ramp","walkable":true,"rotation":[30,0,0],"components":[{"type":"NavTestBox","size":[10,0.2,10]}]},
            {"name":"S","components":[{"type":"NavMeshSettings","agentSlope":10}]},)" +
             agent,
         "flat enough"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Created anew in each round and before the load, so a case cannot pass on a warning
        // logged by the previous one.
        LogCapture log;
        ASSERT_TRUE(LoadScene(c.objects)) << "the scene itself loads";
        EXPECT_TRUE(log.Contains(LogType::Warning, c.why));
        EXPECT_TRUE(log.Contains(LogType::Warning, "scene 'Nav' has no nav mesh"));
        EXPECT_FALSE(NavMesh::isBuilt());

        NavMeshHit hit;
        NavMeshPath path;
        EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 0, -3), hit, 5));
        EXPECT_FALSE(NavMesh::CalculatePath(Vector3(0, 0, -3), Vector3(0, 0, 3), path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);

        NavMeshAgent* walker = AgentNamed("Walker");
        ASSERT_NE(walker, nullptr);
        EXPECT_FALSE(walker->SetDestination(Vector3(0, 0, 3)));
        // The request has already failed. The frames show that it is not kept pending and that the
        // agent does not pick up a path later.
        Frames(30);
        EXPECT_FALSE(walker->pathPending());
        EXPECT_FALSE(walker->hasPath());
        EXPECT_EQ(walker->pathStatus(), NavMeshPathStatus::PathInvalid);
        EXPECT_FALSE(walker->isOnNavMesh());
        // Infinity rather than 0, so code that compares the distance with a threshold does not
        // take the agent for arrived.
        EXPECT_EQ(walker->remainingDistance(), Mathf::Infinity);
        EXPECT_TRUE(walker->transform().position() == Vector3(0, 0, -3)) << "it stays put";
        EXPECT_TRUE(log.Contains(LogType::Warning, "NavMeshAgent 'Walker': SetDestination failed"));
    }
}

TEST_F(NavMeshBuildTest, WalkableObjectWithoutGeometryIsNamed) {
    LogCapture log;
    ASSERT_TRUE(LoadScene(FloorAndWall() + R"(,{"name":"Rug","walkable":true})"));
    // An empty walkable object is skipped with a warning of its own. It costs the scene its mesh
    // only when no other walkable geometry exists, as in the cases above.
    EXPECT_TRUE(log.Contains(LogType::Warning, "walkable object 'Rug' has no geometry"));
    EXPECT_TRUE(NavMesh::isBuilt()) << "the rest of the floor still counts";
}

TEST_F(NavMeshBuildTest, SceneWithoutNavigationLogsQuietly) {
    LogCapture log;
    ASSERT_TRUE(LoadScene(R"({"name":"Menu"})"));
    EXPECT_FALSE(NavMesh::isBuilt());
    // The same message is a warning in the scenes above, which hold an agent and walkable or
    // static objects. A plain menu has to log it at the ordinary level.
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    EXPECT_TRUE(log.Contains(LogType::Log, "scene 'Nav' has no nav mesh"));
}

} // namespace
