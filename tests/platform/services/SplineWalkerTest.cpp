// Spline walkers in the frame: constant speed along curved paths, pause and resume (timed and
// untimed), the end modes, paths found by name from templates, and bad paths.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/services/SplineWalker.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Counts onEnd calls made through a scene event.
class EndCounter : public Behaviour {
    // Needed, with the registration below, for a scene event to reach this class by method name.
    CORNER_COMPONENT(EndCounter, Behaviour)
public:
    int ends = 0;
    void Ended() { ++ends; }
};
// The string has to match the method name stored in the onEnd entry of the end-mode test.
CORNER_REGISTER(EndCounter) { t.Method("Ended", &EndCounter::Ended); }

class SplineWalkerTest : public corner::test::EngineFixture {
protected:
    void TearDown() override {
        // The time scale is global, and a test that lowers it may end early on a failed check.
        Time::SetTimeScale(1);
        EngineFixture::TearDown();
    }
    // Builds a route object whose children are the path's points, in the order given. The route
    // itself stays at the origin, so the points' world and local positions are the same.
    SplinePath* MakePath(const std::vector<Vector3>& points, bool closed = false) {
        GameObject* route = GameObject::Create("Route");
        auto* path = route->AddComponent<SplinePath>();
        path->closed = closed;
        int i = 0;
        for (const Vector3& p : points) {
            GameObject* point = GameObject::Create("P" + std::to_string(i++));
            point->transform().SetParent(&route->transform());
            point->transform().SetPosition(p);
        }
        return path;
    }
    // The walker's object starts at the origin and is named "Customer", a name that the warning
    // check in the timed pause test relies on.
    SplineWalker* MakeWalker(SplinePath* path, float speed,
                             SplineWalkerMode mode = SplineWalkerMode::Once) {
        auto* w = GameObject::Create("Customer")->AddComponent<SplineWalker>();
        w->path = Ref<SplinePath>(path);
        w->speed = speed;
        w->mode = mode;
        return w;
    }
    Vector3 Pos(SplineWalker* w) { return w->transform().position(); }
};

TEST_F(SplineWalkerTest, WalksAStraightPathAtItsSpeedFacingForward) {
    SplineWalker* w = MakeWalker(MakePath({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}), 2);
    Seconds(1.5);
    EXPECT_NEAR(Pos(w).x, 3.0f, 1e-3f);
    EXPECT_NEAR(Pos(w).z, 0.0f, 1e-4f);
    // 2 units per second for 1.5 s is 3 units, and 3 of 10 is 0.3: progress is a share of the
    // length, not of the number of points.
    EXPECT_NEAR(w->progress, 0.3f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(w->transform().forward(), Vector3::right()), 1.0f, 1e-4f);
}

TEST_F(SplineWalkerTest, KeepsAConstantSpeedRoundCornersAndThroughEveryPoint) {
    // A lane with a sharp turn and unevenly spaced points.
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 0, 0}, {10, 0, 0}, {10, 0, 3}, {2, 0, 8}};
    SplinePath* path = MakePath(points);
    SplineWalker* w = MakeWalker(path, 3);
    Frames(1);
    // Read after a frame has run, so that the walker has already worked with its path.
    float length = w->pathLength();
    // The chords are 1, 9, 3 and the root of 8 x 8 + 5 x 5, about 9.43, which add up to about
    // 22.43; a curve through the same points cannot be shorter.
    EXPECT_GT(length, 22.4f); // at least the sum of the straight chords
    Vector3 previous = Pos(w);
    float travelled = 0, slowest = 1e9f, fastest = 0;
    // Holds the closest the walker has come to each point. It is filled from the position before
    // the loop, because the start point is only approached then.
    std::vector<float> nearest(points.size(), 1e9f);
    for (size_t i = 0; i < points.size(); ++i)
        nearest[i] = (previous - points[i]).magnitude();
    int frames = 0;
    // The frame limit keeps a walker that never finishes from hanging the test; at 0.05 units a
    // frame the chords alone take about 449 frames.
    while (!w->isFinished() && frames < 2000) {
        Frames(1);
        ++frames;
        Vector3 now = Pos(w);
        float step = (now - previous).magnitude();
        // The step that reaches the end is cut short by the last point, so it counts towards the
        // distance but not towards the slowest step.
        if (!w->isFinished()) {
            slowest = std::min(slowest, step);
            fastest = std::max(fastest, step);
        }
        travelled += step;
        previous = now;
        for (size_t i = 0; i < points.size(); ++i)
            nearest[i] = std::min(nearest[i], (now - points[i]).magnitude());
    }
    // 3 units per second at 60 frames per second is 0.05 units a frame, so the two checks below
    // allow a deviation of 0.0005.
    const float perFrame = 3.0f / 60.0f;
    EXPECT_NEAR(slowest, perFrame, perFrame * 0.01f);
    EXPECT_NEAR(fastest, perFrame, perFrame * 0.01f);
    // The straight steps cut the curve's bends a little, and the first frame is not counted, hence
    // the one percent.
    EXPECT_NEAR(travelled, length, length * 0.01f);
    EXPECT_NEAR(frames / 60.0f, length / 3.0f, 2.0f / 60.0f) << "the walk takes length / speed";
    // A point can fall between two frames, so the nearest position may be off by up to about one
    // step.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_LE(nearest[i], perFrame * 1.01f) << "the curve passes through point " << i;
    EXPECT_LT((Pos(w) - points.back()).magnitude(), 1e-4f) << "and stops on the last point";
}

TEST_F(SplineWalkerTest, PauseUntilResume) {
    SplineWalker* w = MakeWalker(MakePath({{0, 0, 0}, {100, 0, 0}}), 1);
    Seconds(1);
    w->Pause(0);
    EXPECT_TRUE(w->isPaused());
    float at = Pos(w).x;
    Seconds(3);
    // Compared without a tolerance of its own: a paused walker must not creep at all.
    EXPECT_FLOAT_EQ(Pos(w).x, at);
    w->Resume();
    EXPECT_FALSE(w->isPaused());
    Seconds(1);
    EXPECT_NEAR(Pos(w).x, at + 1, 1e-3f);
    w->Pause(-5); // negative is the same as 0: until Resume
    Seconds(10);
    EXPECT_TRUE(w->isPaused());
    EXPECT_NEAR(Pos(w).x, at + 1, 1e-3f);
}

TEST_F(SplineWalkerTest, APositiveDurationResumesByItselfAfterThatMuchGameTime) {
    SplineWalker* w = MakeWalker(MakePath({{0, 0, 0}, {100, 0, 0}}), 1);
    Seconds(1);
    w->Pause(2.0f);
    Seconds(1.9);
    EXPECT_TRUE(w->isPaused());
    EXPECT_NEAR(w->pauseTimeLeft(), 0.1f, 1e-3f);
    EXPECT_NEAR(Pos(w).x, 1, 1e-3f);
    Seconds(1.1); // 3 s after the pause: 2 s stopped, then 1 s walked
    EXPECT_FALSE(w->isPaused());
    EXPECT_NEAR(Pos(w).x, 2, 1e-3f) << "no distance lost in the frame the pause ran out";

    // An explicit Resume during a timed pause walks on at once; the timer is gone.
    w->Pause(3.0f);
    Seconds(1);
    w->Resume();
    Seconds(1);
    // The pause began at 2, and one second was walked after Resume. Had the 3 s timer still been
    // in force, the walker would stand at 2.
    EXPECT_NEAR(Pos(w).x, 3, 1e-3f);

    // The latest pause wins: Pause(0) inside a timed pause waits for Resume.
    w->Pause(1.0f);
    w->Pause(0);
    // Longer than the 1 s of the first pause, so a timer that had survived would have set the
    // walker going by now.
    Seconds(2);
    EXPECT_TRUE(w->isPaused());

    // Scaled time: at half speed a 1 s pause takes 2 real seconds.
    w->Resume();
    float x = Pos(w).x;
    Time::SetTimeScale(0.5f);
    w->Pause(1.0f);
    // 1.9 real seconds are 0.95 game seconds, just short of the pause's end.
    Seconds(1.9);
    EXPECT_TRUE(w->isPaused());
    Seconds(2.1); // 2 s paused, then 2 real seconds = 1 game second walked
    // In all 4 real seconds have passed, which is 2 game seconds: one paused and one walked.
    EXPECT_NEAR(Pos(w).x, x + 1, 1e-2f);

    LogCapture log;
    // NaN fails every comparison, so a plain test for a positive duration would take it for a
    // pause without end. It has to be refused with a warning, leaving the walker moving.
    w->Pause(std::nanf(""));
    EXPECT_FALSE(w->isPaused());
    EXPECT_TRUE(log.Contains(LogType::Warning, "SplineWalker 'Customer': Pause"));
}

TEST_F(SplineWalkerTest, OnceLoopAndPingPong) {
    SplinePath* path = MakePath({{0, 0, 0}, {3, 0, 0}});
    SplineWalker* once = MakeWalker(path, 2);
    auto* counter = once->gameObject().AddComponent<EndCounter>();
    // Adds a listener as a scene file would: target, method name and an empty argument.
    once->onEnd.persistent.push_back({Ref<Object>(counter), "Ended", {}});
    SplineWalker* loop = MakeWalker(path, 2, SplineWalkerMode::Loop);
    SplineWalker* pingPong = MakeWalker(path, 2, SplineWalkerMode::PingPong);

    Seconds(2); // 4 units on a 3-unit path
    EXPECT_TRUE(once->isFinished());
    EXPECT_EQ(counter->ends, 1);
    EXPECT_NEAR(Pos(once).x, 3, 1e-4f);
    // 4 units on a 3-unit path: the loop starts again and stands at 4 - 3 = 1, while the ping-pong
    // walker turns at 3 and comes back one unit to 2.
    EXPECT_NEAR(Pos(loop).x, 1, 1e-3f);
    EXPECT_NEAR(Pos(pingPong).x, 2, 1e-3f);
    EXPECT_EQ(pingPong->direction(), -1);
    EXPECT_NEAR(Vector3::Dot(pingPong->transform().forward(), Vector3::left()), 1, 1e-3f)
        << "faces the way back";
    Seconds(2);
    EXPECT_EQ(counter->ends, 1) << "raised once";
    EXPECT_NEAR(Pos(once).x, 3, 1e-4f);
    // 8 units by now, and a full trip out and back is 6, so the walker is at 2 again, this time on
    // its way out.
    EXPECT_NEAR(Pos(pingPong).x, 2, 1e-3f); // back to the start and out again
    EXPECT_EQ(pingPong->direction(), 1);

    once->Restart();
    Seconds(0.5);
    // Restart puts the walker back at the beginning: 0.5 s at speed 2 is 1 unit. It also clears
    // the finished state.
    EXPECT_NEAR(Pos(once).x, 1, 1e-3f);
    EXPECT_FALSE(once->isFinished());
}

TEST_F(SplineWalkerTest, AClosedLoopRunsOnWithoutAJump) {
    // Closed, so the path also runs from the last point back to the first; that seam is where a
    // jump would show.
    SplinePath* square = MakePath({{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}}, true);
    SplineWalker* w = MakeWalker(square, 4, SplineWalkerMode::Loop);
    Frames(1);
    Vector3 previous = Pos(w);
    float longest = 0;
    for (int i = 0; i < 400; ++i) { // more than one round
        Frames(1);
        longest = std::max(longest, (Pos(w) - previous).magnitude());
        previous = Pos(w);
    }
    // An even step is 4 / 60, about 0.067, and 3% is allowed on top. As the longest step is
    // compared, a single bad frame at the seam is enough to fail.
    EXPECT_LT(longest, 4.0f / 60.0f * 1.03f);
}

TEST_F(SplineWalkerTest, ATemplateWalkerFindsItsPathByName) {
    // A template lives outside any scene and cannot hold a reference to an object in one, so it
    // names its path by text.
    WriteAsset("templates/Shopper.json", R"({"template":"Shopper","object":{"name":"Shopper",
        "components":[{"type":"SplineWalker","pathName":"Routes/Front","speed":2,
                       "lookForward":false}]}})");
    WriteAsset("scenes/Shop.json", R"({"objects":[
        {"name":"Routes","children":[{"name":"Front","components":[{"type":"SplinePath"}],
            "children":[{"name":"A","position":[0,0,0]},{"name":"B","position":[0,0,10]}]}]},
        {"name":"Spawner"}]})");
    WriteAsset("build.json", R"({"scenes":["Shop"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // The scene has to be loaded before the shopper is made, since the name "Routes/Front" is
    // looked up among its objects.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Shop"));
    std::string error;
    GameObject* tpl = Assets::Template("Shopper", error);
    ASSERT_NE(tpl, nullptr) << error;
    // Placed well away from the route, so the position checked below shows that the walker moved
    // itself onto its path.
    GameObject* shopper = Instantiate(*tpl, Vector3(50, 0, 0), Quaternion::identity());
    Seconds(1);
    // One second at speed 2 along a path that runs from the origin in z.
    EXPECT_TRUE(shopper->transform().position() == Vector3(0, 0, 2));
    EXPECT_TRUE(shopper->transform().rotation() == Quaternion::identity())
        << "lookForward off leaves the rotation alone";
}

TEST_F(SplineWalkerTest, WalkersWithoutAUsablePathWarnOnceAndStay) {
    LogCapture log;
    auto* lost = GameObject::Create("Lost")->AddComponent<SplineWalker>();
    lost->pathName = "Nowhere";
    // Both points are in the same place, so the path has no length to walk.
    SplineWalker* stuck = MakeWalker(MakePath({{1, 0, 0}, {1, 0, 0}}), 1);
    // Renamed so that its warning can be told apart by name in the log.
    stuck->gameObject().SetName("Stuck");
    Frames(30);
    // Two walkers over 30 frames give two warnings, so neither repeats its own every frame.
    EXPECT_EQ(log.Count(LogType::Warning), 2);
    EXPECT_TRUE(log.Contains(LogType::Warning, "SplineWalker 'Lost': pathName 'Nowhere'"));
    EXPECT_TRUE(
        log.Contains(LogType::Warning, "SplineWalker 'Stuck': path 'Route' needs at least"));
    EXPECT_TRUE(lost->transform().position() == Vector3::zero());
    // The points are at x = 1, so a walker still at the origin was not even moved to the start of
    // its path.
    EXPECT_TRUE(Pos(stuck) == Vector3::zero());
}

} // namespace
