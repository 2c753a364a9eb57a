// The frame graph drawn for real on the software rasteriser, checked pixel by pixel.
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/io/PngFile.h"
#include "platform/render/gl/TextLayout.h"
#include "tests/platform/render/gl/GlTestContext.h"

namespace corner::test {
using namespace engine;
using namespace engine::gl;

namespace {

TextRun MakeRun(std::string text, std::optional<Color> color = std::nullopt) {
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    return r;
}

struct Px {
    int r, g, b;
    int sum() const { return r + g + b; }
};

ViewItem camera(Vector3 from, Vector3 to, Vector3 up = Vector3::up(), float fov = 60) {
    ViewItem v;
    v.position = from;
    v.view = Matrix4x4::LookAt(from, to, up).inverse();
    v.projection = Matrix4x4::Perspective(
        fov, static_cast<float>(GlContextTest::kWidth) / GlContextTest::kHeight, 0.3f, 100.0f);
    v.clearColor = Color::black();
    return v;
}

DrawItem box(Vector3 at, Color color, Vector3 scale = Vector3::one(),
             Quaternion rot = Quaternion::identity()) {
    DrawItem d;
    GlContextTest::UseMesh(d, PrimitiveType::Cube);
    d.model = Matrix4x4::TRS(at, rot, scale);
    d.color = color;
    return d;
}

} // namespace

class GlRendererTest : public GlContextTest {
protected:
    RgbaImage Draw(const FrameDesc& f) {
        renderer_->Render(f, kWidth, kHeight, false);
        RgbaImage img;
        EXPECT_TRUE(renderer_->ReadFrame(img));
        return img;
    }
    // x from the left, y from the bottom, as the engine counts screen pixels.
    static Px At(const RgbaImage& img, int x, int y) {
        const auto* p = img.At(x, img.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    // The pixel where a world point shows.
    static Px At(const RgbaImage& img, const ViewItem& v, const Vector3& world) {
        const Vector4 clip = (v.projection * v.view) * Vector4(world.x, world.y, world.z, 1);
        const int x = static_cast<int>((clip.x / clip.w * 0.5f + 0.5f) * kWidth);
        const int y = static_cast<int>((clip.y / clip.w * 0.5f + 0.5f) * kHeight);
        return At(img, std::clamp(x, 0, kWidth - 1), std::clamp(y, 0, kHeight - 1));
    }
};

TEST_F(GlRendererTest, EachCameraClearsItsOwnViewport) {
    FrameDesc f;
    ViewItem left = camera({0, 0, -5}, {0, 0, 0});
    left.clearColor = Color::red();
    left.viewport = {0, 0, 0.5f, 1};
    ViewItem right = left;
    right.clearColor = Color::blue();
    right.viewport = {0.5f, 0, 0.5f, 1};
    f.views = {left, right};
    RgbaImage img = Draw(f);
    EXPECT_EQ(At(img, 10, 60).r, 255);
    EXPECT_EQ(At(img, 10, 60).b, 0);
    EXPECT_EQ(At(img, 150, 60).b, 255);
    EXPECT_EQ(At(img, 150, 60).r, 0);
}

TEST_F(GlRendererTest, LitCubeShowsItsNearFacesAndShadesThemByTheLight) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    f.ambient = Color(0.1f, 0.1f, 0.1f);
    // Turned 45° so two near faces show: the left one faces -X and +X lights the right one less.
    f.draws = {box({0, 0, 0}, Color::white(), Vector3::one() * 1.5f, Quaternion::Euler(0, 45, 0))};
    LightItem sun;
    sun.kind = LightKind::Directional;
    sun.direction = Vector3(1, 0, 0); // shines towards +X: lights faces that look to -X
    f.lights = {sun};
    RgbaImage img = Draw(f);
    const Px leftFace = At(img, 70, 60), rightFace = At(img, 90, 60);
    EXPECT_GT(leftFace.r, 150);
    EXPECT_LT(rightFace.r, 60); // ambient only
    EXPECT_GT(rightFace.r, 10);

    // A point light between camera and cube lights the faces that are drawn; if the far faces
    // were drawn instead (wrong winding), they would face away from it and stay dark.
    LightItem bulb;
    bulb.kind = LightKind::Point;
    bulb.position = {0, 0, -3};
    bulb.range = 20;
    f.lights = {bulb};
    img = Draw(f);
    EXPECT_GT(At(img, 70, 60).r, 120);
    EXPECT_GT(At(img, 90, 60).r, 120);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(GlRendererTest, SpotLightLightsAConeWithASoftRim) {
    FrameDesc f;
    f.views = {camera({0, 10, 0}, {0, 0, 0}, Vector3::forward())};
    f.ambient = Color(0.05f, 0.05f, 0.05f);
    DrawItem floor;
    UseMesh(floor, PrimitiveType::Plane);
    floor.color = Color::white();
    f.draws = {floor};
    LightItem spot;
    spot.kind = LightKind::Spot;
    spot.position = {0, 4, 0};
    spot.direction = Vector3::down();
    spot.spotAngle = 40; // rim on the floor at 4·tan 20° ≈ 1.46 units
    spot.range = 20;
    f.lights = {spot};
    RgbaImage img = Draw(f);
    // About 10.4 pixels per unit on the floor.
    const Px centre = At(img, 80, 60), rim = At(img, 80 + 13, 60), outside = At(img, 80 + 26, 60);
    EXPECT_GT(centre.r, 150);
    EXPECT_LT(outside.r, 25);
    EXPECT_GT(rim.r, outside.r + 15) << "the cone should fade, not cut off";
    EXPECT_LT(rim.r, centre.r - 15);
    // Round, not square: a diagonal point as far out as the rim test point is as dim as it.
    const Px diagonal = At(img, 80 + 9, 60 + 9);
    EXPECT_NEAR(diagonal.r, rim.r, 40);
}

TEST_F(GlRendererTest, FogBlendsDistantObjectsTowardsTheFogColour) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    DrawItem nearBox = box({-1.5f, 0, 0}, Color::white());
    DrawItem farBox = box({12, 0, 45}, Color::white(), Vector3::one() * 8);
    nearBox.unlit = farBox.unlit = true;
    f.draws = {nearBox, farBox};
    f.fog.enabled = true;
    f.fog.kind = FogKind::Linear;
    f.fog.start = 0;
    f.fog.end = 60;
    f.fog.color = Color::blue();
    RgbaImage img = Draw(f);
    const Px n = At(img, 49, 60), far = At(img, 105, 60);
    EXPECT_GT(n.r, 200);
    EXPECT_LT(far.r, 120);
    EXPECT_GT(far.b, 240);
    f.fog.enabled = false;
    img = Draw(f);
    EXPECT_GT(At(img, 105, 60).r, 250);
}

TEST_F(GlRendererTest, ArmsCameraClearsDepthAndDrawsItsLayersOverTheMainCamera) {
    FrameDesc f;
    ViewItem main = camera({0, 0, -5}, {0, 0, 0});
    main.cullingMask = ~(1u << 8);
    ViewItem arms = main;
    arms.clear = ViewClear::DepthOnly;
    arms.cullingMask = 1u << 8;
    arms.depth = 1;
    DrawItem wall = box({0, 0, 0}, Color::green(), {20, 20, 0.1f});
    DrawItem hands = box({0, 0, 5}, Color::red()); // behind the wall
    wall.unlit = hands.unlit = true;
    hands.layer = 8;
    f.draws = {wall, hands};
    f.views = {arms, main}; // listed out of order on purpose
    RgbaImage img = Draw(f);
    EXPECT_GT(At(img, 80, 60).r, 200);
    EXPECT_LT(At(img, 80, 60).g, 30);
    EXPECT_GT(At(img, 5, 5).g, 200);
    f.views = {main};
    img = Draw(f);
    EXPECT_GT(At(img, 80, 60).g, 200) << "the main camera's mask leaves the arms out";
}

TEST_F(GlRendererTest, RenderTextureCameraFeedsAMaterialInTheSameFrame) {
    GlRenderTarget monitorTarget;
    ASSERT_TRUE(monitorTarget.Ensure(64, 64));
    FrameDesc f;
    ViewItem main = camera({0, 0, 0}, {0, 0, 1});
    ViewItem cctv = camera({0, 50, 0}, {0, 50, 1});
    cctv.clearColor = Color::magenta();
    cctv.depth = 5; // after the main camera by depth, yet drawn first as it feeds a texture
    cctv.target = &monitorTarget;
    f.views = {main, cctv};
    DrawItem screen;
    UseMesh(screen, PrimitiveType::Quad);
    screen.model = Matrix4x4::TRS({0, 0, 3}, Quaternion::identity(), {2, 2, 1});
    screen.unlit = true;
    screen.texture = monitorTarget.colorTexture();
    f.draws = {screen};
    RgbaImage img = Draw(f);
    const Px c = At(img, 80, 60);
    EXPECT_GT(c.r, 240);
    EXPECT_LT(c.g, 15);
    EXPECT_GT(c.b, 240);
    EXPECT_EQ(renderer_->stats().views, 2);
}

TEST_F(GlRendererTest, PostPassesChangeOnlyTheirCamerasPicture) {
    // Left half white, right half black: a hard edge at x = 80.
    FrameDesc f;
    ViewItem v = camera({0, 0, -5}, {0, 0, 0});
    DrawItem half = box({-5, 0, 0}, Color(1, 0.2f, 0.2f), {10, 10, 0.1f});
    half.unlit = true;
    f.draws = {half};
    f.views = {v};
    RgbaImage plain = Draw(f);
    ASSERT_GT(At(plain, 76, 60).r, 250);
    ASSERT_LT(At(plain, 84, 60).r, 5);

    auto pass = [](PostKind kind) {
        PostPass p;
        p.kind = kind;
        return p;
    };
    PostPass grey = pass(PostKind::ColorGrading), vignette = pass(PostKind::Vignette),
             blur = pass(PostKind::Blur), halfBlur = pass(PostKind::Blur);
    grey.saturation = 0;
    vignette.intensity = 0.8f;
    blur.radius = halfBlur.radius = 20; // about 2 pixels on this 120-line picture
    halfBlur.intensity = 0.5f;

    f.views[0].post = {grey};
    RgbaImage img = Draw(f);
    Px p = At(img, 40, 60);
    EXPECT_NEAR(p.r, p.g, 2);
    EXPECT_NEAR(p.g, p.b, 2);
    EXPECT_GT(p.r, 60);

    f.views[0].post = {vignette};
    img = Draw(f);
    EXPECT_LT(At(img, 1, 1).r, At(plain, 1, 1).r - 100);
    EXPECT_GT(At(img, 60, 60).r, 240) << "the middle stays as it was";

    f.views[0].post = {blur};
    img = Draw(f);
    const int blurredInside = At(img, 78, 60).r, blurredOutside = At(img, 82, 60).r;
    EXPECT_LT(blurredInside, 245);
    EXPECT_GT(blurredOutside, 10);
    EXPECT_GT(At(img, 30, 60).r, 250) << "far from the edge nothing changes";
    f.views[0].post = {halfBlur};
    img = Draw(f);
    EXPECT_NEAR(At(img, 82, 60).r, blurredOutside / 2, 3)
        << "intensity blends over the sharp picture";

    // Passes run in order: grey after the vignette leaves grey corners; the other way round the
    // vignette's colour survives.
    vignette.color = Color::red();
    vignette.intensity = 1;
    f.views[0].post = {grey, vignette};
    img = Draw(f);
    EXPECT_GT(At(img, 158, 2).r, At(img, 158, 2).g + 100);
    f.views[0].post = {vignette, grey};
    img = Draw(f);
    EXPECT_NEAR(At(img, 158, 2).r, At(img, 158, 2).g, 2);

    // A second camera's passes do not touch what the first camera drew outside its viewport.
    ViewItem inset = v;
    inset.viewport = {0.5f, 0, 0.5f, 0.5f};
    inset.clearColor = Color::blue();
    inset.depth = 1;
    inset.post = {grey};
    f.views = {v, inset};
    img = Draw(f);
    EXPECT_GT(At(img, 40, 60).r, 250);
    EXPECT_LT(At(img, 40, 60).g, 60) << "the main camera's picture keeps its colour";
    const Px insetPx = At(img, 120, 30);
    EXPECT_NEAR(insetPx.r, insetPx.b, 2);
}

TEST_F(GlRendererTest, ParticlesAreRoundBillboardsFacingTheCamera) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    // A camera looking along a diagonal still sees a round spot, not a sliver.
    f.views[0] = camera({-4, 0, -3}, {0, 0, 0});
    f.particles = {{{0, 0, 0}, 2.0f, Color::yellow()}};
    RgbaImage img = Draw(f);
    const Px centre = At(img, 80, 60);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(centre.g, 180);
    // The square's corner lies outside the round falloff.
    EXPECT_LT(At(img, 80 + 24, 60 + 24).r, 20);
}

// A slab held one unit over a floor, lit from above: the floor under the slab lies in its shadow,
// the floor beside it does not. Each case names the light and the switches.
TEST_F(GlRendererTest, ShadowFallsOnTheFloorUnderAnOccluderAndOnlyWhereItMust) {
    struct Case {
        const char* name;
        LightKind kind;
        LightItem::Shadows shadows;
        bool enabled;
        int cascades;
        bool shadowed;
    };
    const Case cases[] = {
        {"spot, soft", LightKind::Spot, LightItem::Shadows::Soft, true, 1, true},
        {"spot, hard", LightKind::Spot, LightItem::Shadows::Hard, true, 1, true},
        {"sun, soft", LightKind::Directional, LightItem::Shadows::Soft, true, 1, true},
        {"sun, four cascades", LightKind::Directional, LightItem::Shadows::Soft, true, 4, true},
        {"spot, shadows switched off", LightKind::Spot, LightItem::Shadows::Soft, false, 1, false},
        {"sun, light without shadows", LightKind::Directional, LightItem::Shadows::None, true, 1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDesc f;
        f.views = {camera({0, 3, -5}, {0, 0, 0})};
        f.ambient = Color(0.05f, 0.05f, 0.05f);
        DrawItem floor = box({0, -0.05f, 0}, Color(0.8f, 0.8f, 0.8f), {10, 0.1f, 10});
        DrawItem slab = box({0, 1, 0}, Color(0.8f, 0.2f, 0.2f), {1, 0.1f, 1});
        f.draws = {floor, slab};
        LightItem l;
        l.kind = c.kind;
        l.shadows = c.shadows;
        l.intensity = 1.5f;
        // The sun leans a little, so its shadow lands beside the spot light's.
        const Vector3 down = c.kind == LightKind::Spot ? Vector3::down()
                                                       : Vector3(0.2f, -1, 0.1f).normalized();
        l.direction = down;
        l.position = {0, 4, 0};
        l.spotAngle = 80;
        l.range = 12;
        f.lights = {l};
        f.shadows.enabled = c.enabled;
        f.shadows.cascades = c.cascades;
        // Under the slab's middle, and a point of floor 1.3 units to the side of it.
        const Vector3 under = c.kind == LightKind::Spot ? Vector3(0, 0, 0.3f)
                                                        : Vector3(0.2f, 0, 0.4f);
        const Vector3 beside = under + Vector3(1.3f, 0, 0);
        RgbaImage img = Draw(f);
        const Px shade = At(img, f.views[0], under), lit = At(img, f.views[0], beside);
        EXPECT_GT(lit.sum(), 200) << "the open floor is lit";
        if (c.shadowed) {
            EXPECT_LT(shade.sum() * 3, lit.sum()) << "the floor under the slab is in shadow";
            EXPECT_GT(renderer_->stats().shadowMaps, 0);
        } else {
            EXPECT_GT(shade.sum() * 10, lit.sum() * 8) << "no shadow without shadows";
            EXPECT_EQ(renderer_->stats().shadowMaps, 0);
        }
    }
}

// The soft edge is a ramp several pixels wide, the hard one nearly a step (a coarse map makes
// the difference plain).
TEST_F(GlRendererTest, SoftShadowEdgesAreFilteredAndHardOnesAreNot) {
    auto penumbraPixels = [&](LightItem::Shadows shadows) {
        FrameDesc f;
        f.views = {camera({0, 6, 0}, {0, 0, 0}, Vector3::forward())};
        f.ambient = Color::black();
        f.draws = {box({0, -0.05f, 0}, Color::white(), {10, 0.1f, 10}),
                   box({0, 1, 0}, Color::white(), {1, 0.1f, 1})};
        LightItem l;
        l.kind = LightKind::Spot;
        l.shadows = shadows;
        l.position = {0, 4, 0};
        l.direction = Vector3::down();
        l.spotAngle = 100;
        l.range = 12;
        f.lights = {l};
        f.shadows.mapSize = 64;
        RgbaImage img = Draw(f);
        // From under the slab's centre out past its shadow's edge (x = 0.67 on the floor).
        const Vector3 from(0.25f, 0, 0.2f), to(1.2f, 0, 0.2f);
        const int full = At(img, f.views[0], to).r;
        int partial = 0;
        for (int k = 0; k <= 40; ++k) {
            const int v = At(img, f.views[0], from + (to - from) * (static_cast<float>(k) / 40)).r;
            if (v > full / 10 && v < full * 9 / 10) ++partial;
        }
        EXPECT_GT(full, 100);
        return partial;
    };
    const int soft = penumbraPixels(LightItem::Shadows::Soft);
    const int hard = penumbraPixels(LightItem::Shadows::Hard);
    EXPECT_GT(soft, hard);
    EXPECT_GT(soft, 2);
}

// A lamp close to a wall: tone mapping rolls the hotspot off instead of clipping it, so the wall
// keeps a gradient and its colour.
TEST_F(GlRendererTest, BrightLampDoesNotBurnOutTheWall) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    f.ambient = Color(0.1f, 0.1f, 0.1f);
    f.draws = {box({0, 0, 1}, Color(0.8f, 0.5f, 0.3f), {10, 10, 0.1f})};
    LightItem lamp;
    lamp.kind = LightKind::Point;
    lamp.position = {0, 0, 0.3f};
    lamp.range = 6;
    lamp.intensity = 3;
    f.lights = {lamp};
    RgbaImage img = Draw(f);
    const Px centre = At(img, 80, 60), off = At(img, 80 + 12, 60);
    EXPECT_LT(centre.r, 255) << "the hotspot is not clipped";
    EXPECT_GT(centre.r, off.r) << "brighter towards the lamp";
    EXPECT_GT(centre.r, centre.b + 20) << "the wall keeps its colour";
}

TEST_F(GlRendererTest, ZeroScaledObjectsAreSkipped) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    f.draws = {box({0, 0, 0}, Color::white(), Vector3::zero())};
    RgbaImage img = Draw(f);
    EXPECT_EQ(renderer_->stats().objects, 0);
    EXPECT_EQ(At(img, 80, 60).sum(), 0);
}

TEST_F(GlRendererTest, UiIsDrawnOverTheScenesInListOrderWithText) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    f.views[0].clearColor = Color(0, 0, 0.5f);
    f.ui.AddQuad(Rect(10, 10, 40, 20), Rect(0, 0, 1, 1), Color::red());
    f.ui.AddQuad(Rect(30, 10, 40, 20), Rect(0, 0, 1, 1), Color(0, 1, 0, 0.5f));
    RgbaImage img = Draw(f);
    EXPECT_EQ(At(img, 15, 20).r, 255);
    const Px blend = At(img, 40, 20);
    EXPECT_NEAR(blend.r, 128, 3);
    EXPECT_NEAR(blend.g, 128, 3);
    const Px greenOverSky = At(img, 60, 20);
    EXPECT_NEAR(greenOverSky.b, 64, 3);

    const std::string font = FontAtlas::FindDefaultFont("");
    if (font.empty()) GTEST_SKIP() << "DejaVu Sans is not installed (fonts-dejavu-core)";
    FontAtlas atlas(256);
    std::string error;
    ASSERT_TRUE(atlas.Open(font, error)) << error;
    std::vector<GlyphQuad> glyphs;
    TextLayoutParams p;
    p.fontSize = 20;
    p.rect = Rect(80, 70, 70, 40);
    LayoutText(atlas, {MakeRun("HH")}, p, glyphs);
    renderer_->atlasTexture().Upload(atlas.size(), atlas.size(), GlTexture::Format::R8,
                                     atlas.pixels().data());
    f.ui.Clear();
    for (const auto& g : glyphs)
        f.ui.AddQuad(g.rect, g.uv, g.color, renderer_->atlasTexture().id(), true);
    img = Draw(f);
    int lit = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inRect =
                p.rect.Contains(Vector2(static_cast<float>(x), static_cast<float>(y)));
            if (At(img, x, y).r > 200) (inRect ? lit : outside)++;
        }
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlRendererTest, ScreenshotsRoundTripThroughPng) {
    FrameDesc f;
    f.views = {camera({0, 0, -5}, {0, 0, 0})};
    f.views[0].clearColor = Color(0.2f, 0.4f, 0.6f);
    f.ui.AddQuad(Rect(0, kHeight - 10, 10, 10), Rect(0, 0, 1, 1), Color::white());
    RgbaImage img = Draw(f);
    const auto path = std::filesystem::temp_directory_path() /
                      ("corner-gl-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), img, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path.string(), back, error)) << error;
    std::filesystem::remove(path);
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.rgba, img.rgba);
    // The top-left corner of the file is the top-left of the screen.
    EXPECT_EQ(back.At(2, 2)[0], 255);
    EXPECT_EQ(back.At(2, kHeight - 3)[0], 51);
}

TEST_F(GlRendererTest, ShaderErrorsNameTheProgramAndStage) {
    LogCapture log;
    GlShader s;
    std::string error;
    EXPECT_FALSE(s.Build("broken", "void main() { gl_Position = vec4(0.0); }",
                         "out vec4 c; void main() { c = undefinedThing; }", error));
    EXPECT_FALSE(s.valid());
    EXPECT_NE(error.find("'broken'"), std::string::npos) << error;
    EXPECT_NE(error.find("fragment"), std::string::npos) << error;
    EXPECT_NE(error.find("undefinedThing"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(LogType::Error, "Shader 'broken'"));
    s.Use(); // an unusable program does nothing
}

} // namespace corner::test

namespace corner::test {

// Objects that share a mesh and a texture are one instanced draw, in the scene pass and in
// every shadow tile, and each keeps its own matrix and colour; a zero-scale one is skipped.
TEST_F(GlRendererTest, ObjectsSharingAMeshAndTextureAreOneDrawEachWithItsOwnColour) {
    FrameDesc f;
    f.views = {camera({0, 0, -10}, {0, 0, 0})};
    f.ambient = Color(0.1f, 0.1f, 0.1f);
    GlTexture blue;
    const std::uint8_t px[4] = {0, 0, 255, 255};
    blue.Upload(1, 1, GlTexture::Format::RGBA8, px, false);
    for (int i = 0; i < 6; ++i)
        f.draws.push_back(box({-3.5f + static_cast<float>(i), 0, 0},
                              i % 2 ? Color::green() : Color::red(), Vector3::one() * 0.8f));
    f.draws.push_back(box({2.5f, 0, 0}, Color::white(), Vector3::zero()));
    DrawItem textured = box({3.5f, 0, 0}, Color::white(), Vector3::one() * 0.8f);
    textured.texture = blue.id();
    f.draws.push_back(textured);
    DrawItem floor;
    UseMesh(floor, PrimitiveType::Plane);
    floor.model = Matrix4x4::TRS({0, -0.4f, 0}, Quaternion::identity(), Vector3::one());
    f.draws.push_back(floor);
    LightItem sun;
    sun.kind = LightKind::Directional;
    sun.direction = Vector3(0, -0.3f, 1).normalized();
    sun.shadows = LightItem::Shadows::Hard;
    f.lights = {sun};

    RgbaImage img = Draw(f);
    const auto& s = renderer_->stats();
    EXPECT_EQ(s.objects, 8) << "six plain cubes, the textured one and the floor";
    EXPECT_EQ(s.shadowMaps, 1);
    EXPECT_EQ(s.shadowDrawCalls, 2) << "the cubes (textures do not matter there) and the floor";
    EXPECT_EQ(s.drawCalls - s.shadowDrawCalls, 3) << "plain cubes, textured cube, floor";
    const ViewItem& v = f.views[0];
    for (int i = 0; i < 6; ++i) {
        const Px p = At(img, v, {-3.5f + static_cast<float>(i), 0, -0.4f});
        const int mine = i % 2 ? p.g : p.r, other = i % 2 ? p.r : p.g;
        EXPECT_GT(mine, 120) << "cube " << i;
        EXPECT_GT(mine, 2 * other) << "cube " << i;
    }
    const Px tex = At(img, v, {3.5f, 0, -0.4f});
    EXPECT_GT(tex.b, 120);
    EXPECT_GT(tex.b, 2 * tex.r);
    blue.Release();
}

} // namespace corner::test

namespace corner::test {

// A normal map bends the lit normal in the surface's own frame: red along u, green along v. A
// light grazing from one side lights a surface whose map leans towards it and leaves one that
// leans away in the ambient light; a flat map looks like no map.
TEST_F(GlRendererTest, ANormalMapBendsTheLightAlongTheTexturesAxes) {
    const Mesh& quad = *Mesh::Primitive(PrimitiveType::Quad);
    for (size_t i = 0; i < quad.vertices.size(); ++i) { // u along +X, v along +Y
        ASSERT_NEAR(quad.uv[i].x, quad.vertices[i].x + 0.5f, 1e-5f);
        ASSERT_NEAR(quad.uv[i].y, quad.vertices[i].y + 0.5f, 1e-5f);
    }
    auto brightness = [&](const std::uint8_t* rgb, Vector3 lightDirection) {
        GlTexture map;
        if (rgb) {
            const std::uint8_t px[4] = {rgb[0], rgb[1], rgb[2], 255};
            map.Upload(1, 1, GlTexture::Format::RGBA8, px, false);
        }
        FrameDesc f;
        f.views = {camera({0, 0, -5}, {0, 0, 0})};
        f.ambient = Color(0.05f, 0.05f, 0.05f);
        DrawItem d;
        UseMesh(d, PrimitiveType::Quad);
        d.model = Matrix4x4::TRS({0, 0, 0}, Quaternion::identity(), Vector3::one() * 4);
        d.normalMap = rgb ? map.id() : 0;
        f.draws = {d};
        LightItem sun;
        sun.kind = LightKind::Directional;
        sun.direction = lightDirection.normalized();
        f.lights = {sun};
        const int r = At(Draw(f), kWidth / 2, kHeight / 2).r;
        map.Release();
        return r;
    };
    const Vector3 towardsPlusX(1, 0, 0.2f), upwards(0, 1, 0.2f);
    const std::uint8_t flat[3] = {128, 128, 255};
    const int plain = brightness(nullptr, towardsPlusX);
    EXPECT_NEAR(brightness(flat, towardsPlusX), plain, 4);
    struct Case {
        const char* what;
        std::uint8_t map[3];
        Vector3 light;
        bool lit;
    } cases[] = {
        {"leans to -u, light from -X", {51, 128, 230}, towardsPlusX, true},
        {"leans to +u, light from -X", {204, 128, 230}, towardsPlusX, false},
        {"leans to -v, light from below", {128, 51, 230}, upwards, true},
        {"leans to +v, light from below", {128, 204, 230}, upwards, false},
    };
    for (const Case& c : cases) {
        const int b = brightness(c.map, c.light);
        if (c.lit)
            EXPECT_GT(b, plain + 60) << c.what;
        else
            EXPECT_LT(b, plain - 20) << c.what;
    }
}

} // namespace corner::test
