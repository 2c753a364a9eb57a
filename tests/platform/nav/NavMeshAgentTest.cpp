// Agents on a real mesh: walking around an obstacle at their speed and acceleration, braking to
// the stopping distance, holding while stopped, warping, following a moved transform, partial
// paths, and agents spawned after the scene loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "tests/platform/nav/NavFixture.h"

using namespace engine;
using corner::test::FlatDistance;
using corner::test::NavFixture;
using corner::test::NearWall;

namespace {

class NavMeshAgentTest : public NavFixture {
protected:
    // Returns null when the load fails to produce the agent. The failed expectation alone does not
    // stop the test.
    NavMeshAgent* LoadWithAgent(Vector3 at, const std::string& fields = "") {
        EXPECT_TRUE(LoadScene(FloorAndWall() + "," + Agent("Walker", at, fields)));
        return AgentNamed("Walker");
    }
};

TEST_F(NavMeshAgentTest, WalksAroundTheWallAndStopsAtTheStoppingDistance) {
    struct Case {
        float stoppingDistance;
        bool autoBraking;
    };
    for (Case c : {Case{0.0f, true}, Case{1.0f, true}, Case{0.0f, false}, Case{1.0f, false}}) {
        SCOPED_TRACE("stoppingDistance " + ToString(c.stoppingDistance) + ", autoBraking " +
                     ToString(c.autoBraking));
        NavMeshAgent* agent = LoadWithAgent(
            Vector3(0, 0, -3), "\"stoppingDistance\":" + ToString(c.stoppingDistance) +
                                   ",\"autoBraking\":" + (c.autoBraking ? "true" : "false"));
        ASSERT_NE(agent, nullptr);
        const Vector3 goal(0, 0, 3);
        ASSERT_TRUE(agent->SetDestination(goal));
        // No frame has run yet: the path is ready when SetDestination returns.
        EXPECT_FALSE(agent->pathPending());
        EXPECT_TRUE(agent->hasPath());
        EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
        const float pathLength = agent->remainingDistance();
        // The straight line is 6 m. Going round an end of the wall takes at least 4.04 + 0.6 +
        // 4.04 = 8.68 m, even without keeping clear of the corner.
        EXPECT_GT(pathLength, 8.0f) << "around the wall, not through it";

        float last = pathLength;
        float elapsed = 0;
        bool touchedWall = false;
        // The time for the path at full speed, plus 3 s for speeding up, braking and standing
        // still at the end.
        const float limit = pathLength / agent->speed + 3.0f;
        while (elapsed < limit) {
            Seconds(0.25);
            elapsed += 0.25f;
            const Vector3 p = agent->transform().position();
            touchedWall |= NearWall(p, 0.2f);
            float now = agent->remainingDistance();
            // Tests the distance at the start of the step. Once the agent has arrived the value
            // stays the same, and a strict decrease could no longer be expected.
            if (last > c.stoppingDistance + 0.01f) {
                EXPECT_LT(now, last) << "at " << elapsed << " s";
            }
            last = now;
        }
        EXPECT_FALSE(touchedWall);
        // The distance is measured to the goal itself, so an agent that stops 1 m short reads 1
        // and not 0.
        EXPECT_NEAR(agent->remainingDistance(), c.stoppingDistance, 0.01f);
        EXPECT_NEAR(FlatDistance(agent->transform().position(), goal), c.stoppingDistance, 0.05f);
        // Holds with autoBraking off as well: the agent stands still at the end instead of running
        // on past the goal.
        EXPECT_TRUE(agent->velocity() == Vector3::zero());
        EXPECT_FALSE(agent->isMoving());
    }
}

TEST_F(NavMeshAgentTest, NeverCrossesTheWallFrameByFrame) {
    NavMeshAgent* agent = LoadWithAgent(Vector3(-1, 0, -2), R"("speed":6,"acceleration":50)");
    // The straight line between these points passes through the middle of the wall.
    ASSERT_TRUE(agent->SetDestination(Vector3(1, 0, 2)));
    // Looks at every frame because at 6 m/s the agent covers 1.5 m in a quarter of a second,
    // enough to cut a corner unseen. 240 frames are 4 s.
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        ASSERT_FALSE(NearWall(agent->transform().position(), 0.2f)) << "frame " << i;
    }
    EXPECT_LT(agent->remainingDistance(), 0.01f);
}

TEST_F(NavMeshAgentTest, SpeedsUpAtItsAccelerationToItsSpeedAndTurnsAtItsAngularSpeed) {
    // Facing away from the goal: it must turn 180 degrees at 120 degrees a second.
    NavMeshAgent* agent = LoadWithAgent(Vector3(-4, 0, -4));
    agent->transform().SetRotation(Quaternion::Euler(0, 270, 0)); // facing -x
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, -4)));
    Frames(15); // 0.25 s
    // 8 m/s^2 for 0.25 s gives 2 m/s, still below the 3.5 m/s limit.
    EXPECT_NEAR(agent->velocity().magnitude(), 8.0f * 0.25f, 0.15f);
    // The desired velocity is at full speed from the start, and only the actual one builds up.
    EXPECT_NEAR(agent->desiredVelocity().magnitude(), 3.5f, 1e-3f);
    float turned = Quaternion::Angle(Quaternion::Euler(0, 270, 0), agent->transform().rotation());
    // 120 degrees a second for 0.25 s gives 30 degrees.
    EXPECT_NEAR(turned, 120.0f * 0.25f, 1.0f);
    // 105 frames in all are 1.75 s. The half turn needs 1.5 s, so it is over, and some 2.6 m of
    // the 8 m remain, more than the 0.77 m needed for braking.
    Frames(90);
    EXPECT_NEAR(agent->velocity().magnitude(), 3.5f, 1e-3f) << "capped at speed";
    EXPECT_NEAR(agent->velocity().x, 3.5f, 1e-3f);
    EXPECT_LT(Vector3::Angle(agent->transform().forward(), Vector3::right()), 1.0f);
}

TEST_F(NavMeshAgentTest, IsStoppedBrakesAndHoldsThenWalksOn) {
    NavMeshAgent* agent = LoadWithAgent(Vector3(-4, 0, -4));
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, -4)));
    Seconds(1.0);
    agent->isStopped = true;
    Seconds(0.5); // 3.5 m/s at 8 m/s^2 takes 0.44 s to halt
    const Vector3 held = agent->transform().position();
    const float remaining = agent->remainingDistance();
    Seconds(1.0);
    // Compared exactly, since a held agent must not creep at all.
    EXPECT_TRUE(agent->transform().position() == held);
    EXPECT_TRUE(agent->velocity() == Vector3::zero());
    EXPECT_TRUE(agent->hasPath()) << "stopping keeps the path";
    EXPECT_NEAR(agent->remainingDistance(), remaining, 1e-4f);
    // Makes sure the agent was halted part way. One that had already arrived would pass the checks
    // above without braking.
    EXPECT_GT(remaining, 2.0f);

    agent->isStopped = false;
    // The extra 1.5 s covers speeding up from rest and braking at the goal.
    Seconds(remaining / agent->speed + 1.5);
    EXPECT_LT(agent->remainingDistance(), 0.01f);
    EXPECT_TRUE(FlatDistance(agent->transform().position(), Vector3(4, 0, -4)) < 0.05f);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndDropsThePath) {
    LogCapture log;
    NavMeshAgent* agent = LoadWithAgent(Vector3(-4, 0, -4));
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, -4)));
    Seconds(0.5);

    ASSERT_TRUE(agent->Warp(Vector3(2, 0.3f, 3)));
    Vector3 p = agent->transform().position();
    EXPECT_NEAR(p.x, 2, 0.01f);
    EXPECT_NEAR(p.y, 0, 0.06f) << "put on the floor";
    EXPECT_NEAR(p.z, 3, 0.01f);
    EXPECT_FALSE(agent->hasPath());
    // Without a path the distance is infinite and not 0, so code that tests for a small distance
    // does not take the agent for arrived.
    EXPECT_EQ(agent->remainingDistance(), Mathf::Infinity);
    EXPECT_TRUE(agent->velocity() == Vector3::zero());
    Seconds(0.5);
    EXPECT_TRUE(agent->transform().position() == p) << "nowhere to go";

    // Off the mesh: refused, named, nothing moves.
    EXPECT_FALSE(agent->Warp(Vector3(50, 0, 50)));
    EXPECT_TRUE(log.Contains(LogType::Warning, "NavMeshAgent 'Walker': Warp to (50, 0, 50)"));
    // Still the place of the first warp, so the refused one left the position untouched.
    EXPECT_TRUE(agent->transform().position() == p);

    // From the warped place it walks again, around the wall.
    ASSERT_TRUE(agent->SetDestination(Vector3(2, 0, -3)));
    Seconds(agent->remainingDistance() / agent->speed + 1.5);
    EXPECT_TRUE(FlatDistance(agent->transform().position(), Vector3(2, 0, -3)) < 0.05f);
}

TEST_F(NavMeshAgentTest, FollowsATransformMovedByGameCode) {
    NavMeshAgent* agent = LoadWithAgent(Vector3(-4, 0, -4));
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, -4)));
    Seconds(0.5);
    // Writes the transform directly instead of calling Warp, so the agent has to notice the jump
    // itself and keep its destination.
    agent->transform().SetPosition(Vector3(-4, 0, 4)); // other side of the wall
    Frames(1);
    EXPECT_GT(agent->transform().position().z, 3.5f) << "not pulled back to the old spot";
    // The old path had about 7 m left after half a second. From the new spot even the straight
    // line is 11.3 m, so a value above 8 can only come from a new path.
    EXPECT_GT(agent->remainingDistance(), 8.0f) << "replanned around the wall";
    Seconds(agent->remainingDistance() / agent->speed + 1.5);
    EXPECT_TRUE(FlatDistance(agent->transform().position(), Vector3(4, 0, -4)) < 0.05f);
}

TEST_F(NavMeshAgentTest, WithoutPositionUpdatesOnlyTheSimulatedPositionMoves) {
    NavMeshAgent* agent = LoadWithAgent(Vector3(-4, 0, -4), R"("baseOffset":0.5)");
    // The agent is placed on the mesh, with its offset, during a frame.
    Frames(1);
    EXPECT_NEAR(agent->transform().position().y, 0.5f, 0.06f) << "origin baseOffset above the mesh";
    agent->updatePosition = false;
    const Vector3 fixed = agent->transform().position();
    ASSERT_TRUE(agent->SetDestination(Vector3(4, 0, -4)));
    Seconds(1.0);
    EXPECT_TRUE(agent->transform().position() == fixed);
    // It started at x = -4, so the simulation goes on while the transform stands still.
    EXPECT_GT(agent->nextPosition().x, -2.0f);

    // Pulling the simulated position through the wall leaves it on the near side.
    agent->Warp(Vector3(0, 0, -1));
    agent->updatePosition = false;
    agent->SetNextPosition(Vector3(0, 0, 1));
    // The wall's near face is at z = -0.3. The simulated position moves along the mesh and stops
    // on its own side instead of jumping to the requested point.
    EXPECT_LT(agent->nextPosition().z, -0.3f);

    // Switching updates back on puts the transform at the simulated position.
    agent->updatePosition = true;
    Frames(1);
    EXPECT_NEAR(agent->transform().position().x, agent->nextPosition().x, 1e-4f);
    // Height is left out of the comparison because this agent has a baseOffset of 0.5.
    EXPECT_NEAR(agent->transform().position().z, agent->nextPosition().z, 1e-4f);
}

TEST_F(NavMeshAgentTest, UnreachableGoalGivesAPartialPathToTheNearestPoint) {
    // Two floors with a 2 m gap: the far one cannot be reached.
    ASSERT_TRUE(LoadScene(R"({"name":"Near","walkable":true,"position":[0,-0.1,-3],
        "components":[{"type":"NavTestBox","size":[6,0.2,4]}]},
      {"name":"Far","walkable":true,"position":[0,-0.1,3],
        "components":[{"type":"NavTestBox","size":[6,0.2,4]}]},)" +
                          Agent("Walker", Vector3(0, 0, -4))));
    NavMeshAgent* agent = AgentNamed("Walker");
    // Succeeds although the goal cannot be reached. Only pathStatus tells a partial path from a
    // complete one.
    ASSERT_TRUE(agent->SetDestination(Vector3(0, 0, 3)));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    Seconds(3.0);
    // Measured to the end of the partial path, so it falls to about 0 while the real goal is still
    // more than 4 m away.
    EXPECT_LT(agent->remainingDistance(), 0.01f);
    // At the near floor's edge, less the agent radius (rounded up to whole cells).
    EXPECT_LE(agent->transform().position().z, -1.0f - 0.35f);
    // The near floor ends at z = -1 and the radius is 0.35, so the agent may stop between -1.35
    // and -1.65. The 0.3 m is the room given to rounding up to whole cells.
    EXPECT_GE(agent->transform().position().z, -1.0f - 0.35f - 0.3f);
    EXPECT_NEAR(agent->transform().position().x, 0.0f, 0.05f);
}

TEST_F(NavMeshAgentTest, AgentsSpawnedFromATemplateWalk) {
    WriteAsset("templates/Shopper.json", R"({"template":"Shopper","object":
        {"name":"Shopper","components":[{"type":"NavMeshAgent","speed":2}]}})");
    ASSERT_TRUE(LoadScene(FloorAndWall()));
    std::string error;
    GameObject* shopper = Assets::Template("Shopper", error);
    ASSERT_NE(shopper, nullptr) << error;
    // The mesh was built when the scene loaded, before this agent existed, so it has to find its
    // place on a finished mesh.
    GameObject* clone = Instantiate(*shopper, Vector3(3, 0, 4), Quaternion::identity());
    auto* agent = clone->GetComponent<NavMeshAgent>();
    // 2 differs from the usual 3.5, which shows that the template's value reached the clone.
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    // Checked before any frame has run.
    ASSERT_TRUE(agent->isOnNavMesh());
    ASSERT_TRUE(agent->SetDestination(Vector3(3, 0, -4)));
    Seconds(agent->remainingDistance() / agent->speed + 1.5);
    EXPECT_TRUE(FlatDistance(clone->transform().position(), Vector3(3, 0, -4)) < 0.05f);
}

TEST_F(NavMeshAgentTest, CalculatePathLeavesTheAgentAlone) {
    NavMeshAgent* agent = LoadWithAgent(Vector3(0, 0, -3));
    NavMeshPath path;
    ASSERT_TRUE(agent->CalculatePath(Vector3(0, 0, 3), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    EXPECT_GT(path.length(), 8.0f);
    EXPECT_FALSE(agent->hasPath());
    // Time for the agent to start walking if the calculation had given it a path by mistake.
    Seconds(0.5);
    EXPECT_LT(FlatDistance(agent->transform().position(), Vector3(0, 0, -3)), 1e-4f);
    EXPECT_FALSE(agent->CalculatePath(Vector3(40, 0, 40), path));
    // The same object held a complete path a moment ago, so a failed calculation must overwrite
    // the status.
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
}

TEST_F(NavMeshAgentTest, BadFieldValuesAreNamedAndReplaced) {
    // Created before the scene is loaded, because the bad values are reported while it loads.
    LogCapture log;
    NavMeshAgent* agent = LoadWithAgent(Vector3(0, 0, -3), R"("speed":-2,"acceleration":-1)");
    EXPECT_TRUE(log.Contains(LogType::Warning, "NavMeshAgent 'Walker': speed -2"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "NavMeshAgent 'Walker': acceleration -1"));
    // Bad values are replaced by 3.5 and 8, the figures an agent without these fields uses in the
    // tests above.
    EXPECT_FLOAT_EQ(agent->speed, 3.5f);
    EXPECT_FLOAT_EQ(agent->acceleration, 8.0f);
    // NaN compares false with every number, so simple range checks can let it through.
    EXPECT_FALSE(agent->SetDestination(Vector3(NAN, 0, 0)));
    EXPECT_FALSE(agent->hasPath());
}

TEST_F(NavMeshAgentTest, StaysUprightUpAndDownARamp) {
    // A ramp rising 1 m over 4 m to a platform; the agent starts on it, as one placed on a
    // slope does, walks up to the platform and back down to the floor.
    ASSERT_TRUE(LoadScene(R"({"name":"Floor","walkable":true,"static":true,"position":[0,-0.1,0],
               "components":[{"type":"NavTestBox","size":[10,0.2,10]}]},
              {"name":"Ramp","walkable":true,"static":true,"position":[0,0.4,1],
               "rotation":[-14,0,0],"components":[{"type":"NavTestBox","size":[3,0.2,4.2]}]},
              {"name":"Top","walkable":true,"static":true,"position":[0,0.9,4],
               "components":[{"type":"NavTestBox","size":[3,0.2,2]}]},)" +
                          Agent("Walker", Vector3(0.5f, 0.4f, 0.5f), R"("speed":2)")));
    NavMeshAgent* agent = AgentNamed("Walker");
    ASSERT_NE(agent, nullptr);
    // Both keep the largest value seen. The height starts below the floor, so the first frame
    // replaces it.
    float worst = 0, highest = -1;
    for (Vector3 goal : {Vector3(0, 1, 4.5f), Vector3(-2, 0, -3)}) {
        ASSERT_TRUE(agent->SetDestination(goal));
        // 8 s for each goal, which at 2 m/s allows up to 16 m.
        for (int frame = 0; frame < 60 * 8; ++frame) {
            Frames(1);
            const Transform& t = agent->transform();
            // Measured in every frame because a lean would show only while the agent is on the
            // ramp and be gone at either goal.
            worst = std::max(worst, Vector3::Angle(t.up(), Vector3::up()));
            highest = std::max(highest, t.position().y);
        }
        EXPECT_LT(FlatDistance(agent->transform().position(), goal), 0.2f);
    }
    // The platform's top is at y = 1. Without this check, an agent that stayed on flat ground
    // would pass the upright test.
    EXPECT_GT(highest, 0.9f) << "it never climbed";
    EXPECT_LT(worst, 0.05f) << "it leaned with the slope";
}

} // namespace
