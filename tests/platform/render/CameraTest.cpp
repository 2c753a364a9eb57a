// Camera maths through known pixels (perspective, moved and turned, orthographic, viewport rects
// and render targets), the inverse conversions, the main-camera and depth-order rules, and the
// view-volume test the backend culls with.
#include <cmath>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderRegistry.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;
using corner::test::Near;

namespace {

// Compares camera results with values worked out by hand for a 1280 x 720 screen, without drawing
// anything. MakeCamera places a camera, a test sets its public fields, and the next call already
// uses them. kTan30 and kAspect are the basis of the perspective figures: with a 60 degree
// vertical view, the half height at depth 1 is kTan30 and the half width is kTan30 * kAspect. The
// tests on camera choice switch, retag and destroy cameras instead, and run a frame after Destroy
// before they look again.
const float kTan30 = std::tan(30.0f * Mathf::Deg2Rad);
// About 1.778, which makes the half width of the view at depth 1 about 1.026 against a half height
// of 0.577.
const float kAspect = 1280.0f / 720.0f;

class CameraTest : public corner::test::RenderFixture {
protected:
    // With the defaults the camera sits at the origin and looks along +Z. The angles are in
    // degrees. The object gets no tag here, so tests of the main camera set it themselves.
    Camera* MakeCamera(const Vector3& position = {}, const Vector3& euler = {},
                       const char* name = "Cam") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<Camera>();
    }
};

// One pixel and the ray expected through it. The origin lies on the near plane and not at the
// camera: for the centre pixel of an unturned camera at the origin it is (0, 0, 0.3).
struct RayCase {
    const char* what;
    Vector3 position, euler;
    bool orthographic;
    Vector3 pixel;
    Vector3 origin, direction; // expected, worked out by hand
};

TEST_F(CameraTest, ScreenPointToRayThroughKnownPixels) {
    // No case sets the near plane, so n has to equal the camera's default. The bottom-left corner
    // shows the pattern: the direction is (-1.026, -0.577, 1) before normalizing, and the same
    // vector times 0.3 is the origin on the near plane.
    const float t = kTan30, a = kAspect, n = 0.3f;
    auto dir = [](Vector3 v) { return v.normalized(); };
    const std::vector<RayCase> cases = {
        {"centre", {}, {}, false, {640, 360, 0}, {0, 0, n}, {0, 0, 1}},
        {"bottom-left corner",
         {},
         {},
         false,
         {0, 0, 0},
         Vector3(-t * a, -t, 1) * n,
         dir({-t * a, -t, 1})},
        {"top-right corner",
         {},
         {},
         false,
         {1280, 720, 0},
         Vector3(t * a, t, 1) * n,
         dir({t * a, t, 1})},
        {"right edge, middle",
         {},
         {},
         false,
         {1280, 360, 0},
         Vector3(t * a, 0, 1) * n,
         dir({t * a, 0, 1})},
        // Turned 90 degrees to the right: forward is +X, the camera's right is -Z.
        {"moved and turned: centre",
         {1, 2, 3},
         {0, 90, 0},
         false,
         {640, 360, 0},
         {1 + n, 2, 3},
         {1, 0, 0}},
        {"moved and turned: top-left",
         {1, 2, 3},
         {0, 90, 0},
         false,
         {0, 720, 0},
         Vector3(1, 2, 3) + Vector3(1, t, t * a) * n,
         dir({1, t, t * a})},
        // Pitched 90 degrees: looks straight down, the camera's up is +Z.
        {"looking down: top edge",
         {0, 10, 0},
         {90, 0, 0},
         false,
         {640, 720, 0},
         Vector3(0, 10, 0) + Vector3(0, -1, t) * n,
         dir({0, -1, t})},
        {"orthographic: centre", {0, 0, -10}, {}, true, {640, 360, 0}, {0, 0, -10 + n}, {0, 0, 1}},
        {"orthographic: bottom-left",
         {0, 0, -10},
         {},
         true,
         {0, 0, 0},
         {-5 * a, -5, -10 + n},
         {0, 0, 1}},
        {"orthographic turned: top-right",
         {0, 0, 0},
         {0, 90, 0},
         true,
         {1280, 720, 0},
         {n, 5, -5 * a},
         {1, 0, 0}},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.what);
        Camera* cam = MakeCamera(c.position, c.euler);
        // In the orthographic cases the direction is the camera's forward and just the origin
        // moves with the pixel. They rely on the default half height of 5, which puts the left
        // edge at -5 * 1.778 = -8.89.
        cam->orthographic = c.orthographic;
        Ray ray = cam->ScreenPointToRay(c.pixel);
        EXPECT_TRUE(Near(ray.origin, c.origin));
        EXPECT_TRUE(Near(ray.direction, c.direction));
        // Destruction takes effect at the end of a frame, so the frame below removes this camera
        // before the next case makes its own.
        Destroy(&cam->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, WorldToScreenPointOfKnownPointsAndItsInverse) {
    Camera* cam = MakeCamera();
    // Straight ahead lands on the centre; a point on the top-right frustum edge on the corner.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({0, 0, 10}), {640, 360, 10}));
    // At depth 10 the view reaches 10.26 to the side and 5.77 up. The z that comes back is the
    // depth along forward, 10, and not the distance to the point, which is about 15.4.
    EXPECT_TRUE(Near(cam->WorldToScreenPoint({10 * kTan30 * kAspect, 10 * kTan30, 10}),
                     {1280, 720, 10}, 1e-3f));
    // Viewport coordinates run from 0 to 1 with y upwards, so the middle of the lower edge is
    // (0.5, 0).
    EXPECT_TRUE(Near(cam->WorldToViewportPoint({0, -10 * kTan30, 10}), {0.5f, 0, 10}));

    // Round trips in a moved, turned and tilted camera, perspective and orthographic.
    const std::vector<Vector3> points = {{3, 4, 20}, {-7, 1, 8}, {0.5f, -2, 3}, {12, 9, 40}};
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        cam->transform().SetPosition({2, 1, -5});
        cam->transform().SetEulerAngles({10, -25, 5});
        for (const Vector3& p : points) {
            Vector3 screen = cam->WorldToScreenPoint(p);
            // The z of the screen point carries the depth back in; without it a pixel stands for a
            // whole ray and not for one point.
            EXPECT_TRUE(Near(cam->ScreenToWorldPoint(screen), p, 1e-3f));
            // The ray through that pixel passes through the point, at the reported depth.
            Ray ray = cam->ScreenPointToRay(screen);
            // The direction has unit length, so this dot product is the distance along the ray to
            // the place nearest to p. If the ray passes through p, GetPoint returns p itself.
            float along = Vector3::Dot(p - ray.origin, ray.direction);
            EXPECT_TRUE(Near(ray.GetPoint(along), p, 1e-3f));
            // The camera is not scaled, so its local z is the depth in world units.
            Vector3 local = cam->transform().InverseTransformPoint(p);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
        }
    }
}

TEST_F(CameraTest, MatricesAgreeWithThePointConversions) {
    // The backend draws with the matrices and the game picks with the conversions: a point must
    // land on the same pixel either way.
    Camera* cam = MakeCamera({4, 3, -6}, {20, 30, 0});
    // The depth checks at the end use 0.5 and 200 again as plain numbers; change them together.
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 200;
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        // Read from right to left: the world is first taken into camera space and then projected.
        Matrix4x4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Vector3 p : {Vector3(5, 2, 10), Vector3(-3, 6, 20), Vector3(8, -1, 4)}) {
            Vector4 clip = vp * Vector4(p, 1);
            // The perspective divide. It gives coordinates from -1 to 1, which the checks below
            // map to the 0 to 1 of the viewport: -1 becomes 0 and 0 becomes 0.5.
            Vector3 ndc = clip.xyz() / clip.w;
            Vector3 v = cam->WorldToViewportPoint(p);
            EXPECT_NEAR((ndc.x + 1) / 2, v.x, 1e-4f);
            EXPECT_NEAR((ndc.y + 1) / 2, v.y, 1e-4f);
        }
        // Depth: near plane to -1, far plane to +1 (OpenGL clip space).
        Vector3 ahead = cam->transform().forward();
        Vector4 nearClip = vp * Vector4(cam->transform().position() + ahead * 0.5f, 1);
        Vector4 farClip = vp * Vector4(cam->transform().position() + ahead * 200.0f, 1);
        EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-3f);
        EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-3f);
    }
    // Camera space here has +Z pointing forward, so a point one unit ahead is (0, 0, 1) and not
    // (0, 0, -1). The sign change that OpenGL's clip space needs therefore belongs to the
    // projection.
    EXPECT_TRUE(Near(cam->worldToCameraMatrix().MultiplyPoint3x4(cam->transform().position() +
                                                                 cam->transform().forward()),
                     {0, 0, 1}));
}

TEST_F(CameraTest, PixelRectComesFromTheViewportRectAndTheTarget) {
    Camera* cam = MakeCamera();
    // The rect is given in fractions of the target: half of 1280 starts at pixel 640 and is 640
    // wide. The aspect follows this part and not the whole screen, so it is 0.889.
    cam->rect = Rect(0.5f, 0, 0.5f, 1);
    EXPECT_EQ(cam->pixelRect(), Rect(640, 0, 640, 720));
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
    // The centre of its half of the screen looks straight ahead.
    EXPECT_TRUE(Near(cam->ScreenPointToRay({960, 360, 0}).direction, {0, 0, 1}));

    RenderTexture target(512, 256, 16);
    // From here on sizes come from the texture, 512 x 256, and the aspect is 2.
    cam->targetTexture = Ref<RenderTexture>(&target);
    cam->rect = Rect(0, 0, 1, 1);
    EXPECT_EQ(cam->pixelWidth(), 512);
    EXPECT_EQ(cam->pixelHeight(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);

    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(cam->pixelWidth(), 512) << "a camera with a target ignores the screen";
    // Without a target the camera is back on the screen, which has changed to 800 x 600 in the
    // meantime. Reading 800 shows that the size is looked up when asked and not kept from before.
    cam->targetTexture.Reset();
    EXPECT_EQ(cam->pixelWidth(), 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    // Made first and enabled, so it would win if the order alone decided.
    Camera* untagged = MakeCamera({}, {}, "Untagged");
    Camera* disabled = MakeCamera({}, {}, "Disabled");
    disabled->gameObject().SetTag("MainCamera");
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera({}, {}, "Inactive");
    inactive->gameObject().SetTag("MainCamera");
    inactive->gameObject().SetActive(false);
    Camera* first = MakeCamera({}, {}, "First");
    first->gameObject().SetTag("MainCamera");
    Camera* second = MakeCamera({}, {}, "Second");
    second->gameObject().SetTag("MainCamera");

    EXPECT_EQ(Camera::main(), first);
    // Disabling takes the camera out of the choice at once, without a frame in between.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    inactive->gameObject().SetActive(true); // enabled after Second, so it comes after it
    EXPECT_EQ(Camera::main(), second);
    Destroy(&second->gameObject());
    Frames(1);
    // First is still disabled and Second is gone, which leaves the reactivated camera as the one
    // that qualifies.
    EXPECT_EQ(Camera::main(), inactive);
    untagged->gameObject().SetTag("MainCamera"); // looked up on each call
    EXPECT_EQ(Camera::main(), untagged);
    for (Camera* c : {untagged, inactive})
        c->gameObject().SetTag("Untagged");
    // First and Disabled still carry the tag but are switched off, so no camera qualifies and the
    // result is null.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, MainCameraFromASceneFile) {
    // The untagged camera comes first in the file and the tagged one sits on a child object, so
    // neither file order nor a search of top-level objects alone would find the right one.
    WriteAsset("scenes/S.json", R"({"objects":[
        {"name":"Overview","components":[{"type":"Camera","depth":-1}]},
        {"name":"Player","children":[{"name":"Eyes","tag":"MainCamera","components":[
            {"type":"Camera","fieldOfView":75,"nearClipPlane":0.1,"clearFlags":"SolidColor",
             "backgroundColor":"black","cullingMask":["Default","UI"],"rect":[0,0,1,1]}]}]}]})");
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    Camera* main = Camera::main();
    // Stops the test here when there is no main camera, since the lines below dereference the
    // pointer.
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name(), "Eyes");
    EXPECT_FLOAT_EQ(main->fieldOfView, 75);
    EXPECT_EQ(main->clearFlags, CameraClearFlags::SolidColor);
    // The mask is given as a list of layer names: a listed layer is in, and one that is left out
    // stays out.
    EXPECT_TRUE(main->cullingMask.Contains(Layers::UI));
    EXPECT_FALSE(main->cullingMask.Contains(Layers::IgnoreRaycast));
}

TEST_F(CameraTest, AllCamerasAreTheEnabledOnesInDepthOrder) {
    Camera* a = MakeCamera({}, {}, "A");
    Camera* b = MakeCamera({}, {}, "B");
    Camera* c = MakeCamera({}, {}, "C");
    Camera* d = MakeCamera({}, {}, "D");
    Camera* off = MakeCamera({}, {}, "Off");
    a->depth = 5;
    b->depth = -1;
    // The same depth as the next camera on purpose: C was created before D and has to stay ahead
    // of it.
    c->depth = 2;
    d->depth = 2;
    off->SetEnabled(false);
    // Ascending depth: -1, 2, 2, 5. The disabled camera is missing from the list and from the
    // count.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{b, c, d, a}));
    EXPECT_EQ(Camera::allCamerasCount(), 4);
}

TEST_F(CameraTest, ScreenPointOfTellsWhetherAPointIsOnScreen) {
    Camera* cam = MakeCamera({0, 0, -10});
    Vector2 at;
    // The point lies ten units straight ahead, so it lands on the middle of the screen.
    EXPECT_TRUE(cam->ScreenPointOf({0, 0, 0}, at));
    EXPECT_NEAR(at.x, 640, 1e-3f);
    EXPECT_NEAR(at.y, 360, 1e-3f);
    // Ten units behind, on the axis. Dividing by the negative depth would still give the centre
    // pixel, so the sign of the depth has to be checked separately.
    EXPECT_FALSE(cam->ScreenPointOf({0, 0, -20}, at)) << "behind the camera";
    // At depth 10 the view ends at about 10.26 to the side, far short of 100.
    EXPECT_FALSE(cam->ScreenPointOf({100, 0, 0}, at)) << "off to the right";
    // Turning the camera to face the point (what the QA runner's "look at" does) brings it back.
    cam->transform().LookAt(Vector3(100, 0, 0));
    EXPECT_TRUE(cam->ScreenPointOf({100, 0, 0}, at));
    EXPECT_NEAR(at.x, 640, 1e-2f);
}

TEST_F(CameraTest, IsVisibleAndRendererVisibility) {
    Camera* cam = MakeCamera();
    cam->farClipPlane = 50;
    EXPECT_TRUE(cam->IsVisible(Bounds({0, 0, 10}, {1, 1, 1})));
    EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, -10}, {1, 1, 1}))) << "behind";
    EXPECT_FALSE(cam->IsVisible(Bounds({0, 0, 60}, {1, 1, 1}))) << "past the far plane";
    // The edge of the view is at about 10.26 for this depth, and the whole box lies beyond it.
    EXPECT_FALSE(cam->IsVisible(Bounds({30, 0, 10}, {1, 1, 1}))) << "outside the left-right cone";
    // The same centre as above but much wider in x, so it crosses the edge: the box as a whole
    // decides, not its centre.
    EXPECT_TRUE(cam->IsVisible(Bounds({30, 0, 10}, {50, 1, 1}))) << "reaching into the view";

    GameObject* box = GameObject::Create("Box");
    box->transform().SetPosition({0, 0, 10});
    auto* r = box->AddComponent<MeshRenderer>();
    EXPECT_TRUE(r->isVisible());
    box->SetLayer(Layers::UI);
    // A mask with a single bit set, the one for Default. The box has just been moved to UI, so it
    // is left out although it still stands in view.
    cam->cullingMask = LayerMask(1u << Layers::Default);
    EXPECT_FALSE(r->isVisible()) << "a layer the camera leaves out";
}

TEST_F(CameraTest, UnusableSettingsAreReportedOnceAndDrawnWithDefaults) {
    Camera* cam = MakeCamera({}, {}, "Broken");
    // An angle of zero would shrink the view to a line, since tan(0) is 0.
    cam->fieldOfView = 0;
    LogCapture log;
    Ray ray = cam->ScreenPointToRay({0, 0, 0});
    // Asks again with the same bad setting: the count of one below shows that the warning is not
    // repeated for each call.
    cam->ScreenPointToRay({10, 10, 0});
    // Counted before the NaN pixel further down, which logs a warning of its own.
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Camera 'Broken': fieldOfView"));
    EXPECT_TRUE(Near(ray.direction, Vector3(-kTan30 * kAspect, -kTan30, 1).normalized()))
        << "drawn with the default 60 degrees";
    Vector3 nan = cam->ScreenPointToRay({std::nanf(""), 0, 0}).direction;
    // A pixel that is not a number gives the straight-ahead direction, so callers get a usable ray
    // and no NaN.
    EXPECT_TRUE(Near(nan, {0, 0, 1}));
    EXPECT_TRUE(log.Contains(LogType::Warning, "not a number"));
}

} // namespace
