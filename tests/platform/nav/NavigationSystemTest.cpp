// The navigation system: its one-line summary, a mesh per loaded scene, and surviving the
// engine reset between runs.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Format.h"
#include "tests/platform/nav/NavFixture.h"

using namespace engine;
using corner::test::NavFixture;

namespace {

// Exercises the one NavigationSystem instance behind the static NavMesh queries. Scene loads,
// direct BuildNavMesh calls and an engine reset replace or drop the mesh, and the tests check what
// becomes of the agents that were using it. Agents advance only while Frames or Seconds runs the
// engine, so requests are made first and results read after.
class NavigationSystemTest : public NavFixture {};

TEST_F(NavigationSystemTest, SummaryCountsPolygonsAgentsAndMovingAgents) {
    ASSERT_TRUE(LoadScene(FloorAndWall() + "," + Agent("A", Vector3(-4, 0, -4)) + "," +
                          Agent("B", Vector3(4, 0, 4)) + "," +
                          Agent("Off", Vector3(0, 0, 4), R"("enabled":false)")));
    // The route runs 8 units parallel to the wall. Ten frames leave A under way, and the four
    // seconds further down let it arrive. The disabled third agent is not counted.
    ASSERT_TRUE(AgentNamed("A")->SetDestination(Vector3(4, 0, -4)));
    Frames(10);
    const std::string polys = ToString(NavMesh::polygonCount());
    EXPECT_EQ(NavigationSystem::Get().Summary(),
              "NavMesh: " + polys + " polys, 2 agents, 1 moving");
    Seconds(4.0);
    EXPECT_EQ(NavigationSystem::Get().Summary(),
              "NavMesh: " + polys + " polys, 2 agents, 0 moving");
}

TEST_F(NavigationSystemTest, EachSceneGetsItsOwnMeshAndResetDropsIt) {
    ASSERT_TRUE(LoadScene(FloorAndWall(), "Shop"));
    ASSERT_TRUE(NavMesh::isBuilt());
    // A scene without floor leaves no stale mesh of the previous one behind.
    ASSERT_TRUE(LoadScene(Agent("A", Vector3(0, 0, 0)), "Street"));
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_FALSE(AgentNamed("A")->isOnNavMesh());

    ASSERT_TRUE(LoadScene(FloorAndWall() + "," + Agent("A", Vector3(0, 0, -3)), "Shop"));
    // The agent is given a path first, so that the reset also has a walking agent to drop.
    ASSERT_TRUE(AgentNamed("A")->SetDestination(Vector3(0, 0, 3)));
    Engine::Get().Reset();
    EXPECT_FALSE(NavMesh::isBuilt());
    EXPECT_EQ(NavigationSystem::Get().Summary(), "NavMesh: no mesh, 0 agents, 0 moving");
    auto& systems = Engine::Get().systems();
    // The reset empties the system but must leave it registered with the engine.
    EXPECT_NE(std::find(systems.begin(), systems.end(), &NavigationSystem::Get()), systems.end());
}

TEST_F(NavigationSystemTest, RebuildingPutsWalkingAgentsBackOnTheirWay) {
    ASSERT_TRUE(LoadScene(FloorAndWall() + "," + Agent("A", Vector3(0, 0, -3))));
    NavMeshAgent* agent = AgentNamed("A");
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 3)));
    Seconds(1.0);
    // The wall goes; the rebuilt mesh opens the straight way.
    GameObject::Find("Wall")->SetActive(false);
    ASSERT_TRUE(NavigationSystem::Get().BuildNavMesh(*SceneManager::GetActiveScene()));
    // No new SetDestination is made: the agent keeps its goal across the rebuild and gets a path
    // on the new mesh.
    EXPECT_TRUE(agent->hasPath());
    EXPECT_NEAR(agent->destination().z, 3.0f, 0.01f);
    Seconds(4.0);
    EXPECT_LT(corner::test::FlatDistance(agent->transform().position(), Vector3(0, 0, 3)), 0.05f);
}

TEST_F(NavigationSystemTest, BuildsFromGeometryGivenInCode) {
    NavGeometry geometry;
    // Geometry added in code has no scene object to flag it as walkable, so the default decides.
    geometry.defaultWalkable = true;
    geometry.AddBox(Vector3(0, -0.1f, 0), Vector3(8, 0.2f, 8));
    // One NaN coordinate is enough to reject the whole triangle, and the build below still
    // succeeds with the box.
    geometry.AddTriangle(Vector3(0, 0, 0), Vector3(NAN, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(geometry.rejected(), 1u);
    // Two points allow the indices 0 and 1, so index 2 is past the end. The count adds up over
    // calls, from 1 to 2.
    geometry.AddTriangles({Vector3(0, 0, 0), Vector3(0, 0, 1)}, {0, 1, 2});
    EXPECT_EQ(geometry.rejected(), 2u) << "index out of range";
    ASSERT_TRUE(NavigationSystem::Get().BuildNavMesh(geometry, NavMeshBuildSettings{}, "test"));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-3, 0, -3), Vector3(3, 0, 3), path));
    EXPECT_EQ(path.corners.size(), 2u);
}

} // namespace
