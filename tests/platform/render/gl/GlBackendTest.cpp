// The backend with real components in a live scene: the frame's Render phase draws the cameras,
// renderers and the UI (canvas order, hierarchy order, canvas-group alpha, control tints), and a
// camera rendered on demand keeps its picture in its render texture.
#include <cstdlib>
#include <memory>

#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/app/Screen.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
using namespace engine;

namespace {

// Draws live scenes through the OpenGL backend and checks single pixels read back from the
// finished frame. One hidden window and one backend are opened for the whole suite and shared by
// the tests, while screen size, render settings and scene are set up anew for each. A test builds
// its objects, runs Frames and then reads colours with At, which counts pixels from the bottom
// left as the UI rectangles do. Where no window or backend can be started, the tests are skipped
// with the reason.
struct Px {
    int r, g, b;
};

} // namespace

class GlBackendTest : public EngineFixture {
protected:
    static constexpr int kW = 160, kH = 120;

    // The environment variable and the offscreen driver have to be set before the window opens.
    // The final 0 in setenv keeps a value the caller has already set. When opening or Init fails,
    // backend_ ends up null, and SetUp takes that as the signal to skip.
    static void SetUpTestSuite() {
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        sdl::SdlWindow::UseOffscreenDriver();
        window_ = std::make_unique<sdl::SdlWindow>();
        sdl::WindowOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        o.vsync = false;
        if (!window_->Open(o, reason_)) return;
        backend_ = std::make_unique<gl::GlBackend>();
        if (!backend_->Init("", reason_)) backend_.reset();
    }
    static void TearDownTestSuite() {
        // GL objects can be freed only while their context exists, so the backend goes before the
        // window.
        if (backend_) backend_->Release();
        backend_.reset();
        window_.reset();
    }
    void SetUp() override {
        EngineFixture::SetUp();
        // A skip here leaves SetUp and the test body is not run, but TearDown still is, so
        // TearDown must not rely on backend_.
        if (!backend_) GTEST_SKIP() << "no GL context for renderer tests: " << reason_;
        Screen::SetSize(kW, kH);
        RenderSettings::Reset();
        // A fixed ambient level makes the brightness of unlit surfaces predictable for the checks.
        RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
        backend_->SetOutputSize(kW, kH);
        backend_->SetPresent(false);
        RenderSystem::SetBackend(backend_.get());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Screen::Reset();
        RenderSettings::Reset();
    }

    Px At(int x, int yFromBottom) {
        RgbaImage img;
        EXPECT_TRUE(backend_->renderer().ReadFrame(img));
        // An empty picture has no pixel to point at, so black is returned after the failed
        // expectation.
        if (img.width == 0) return {};
        // Image rows run from the top, so y is flipped: with 120 rows, y = 2 from the bottom is
        // row 117.
        const auto* p = img.At(x, img.height - 1 - yFromBottom);
        return {p[0], p[1], p[2]};
    }

    Camera* MakeCamera(Color background) {
        GameObject* go = GameObject::Create("Camera");
        // Five units back along Z, so that objects at the origin appear in the middle of the
        // picture.
        go->transform().SetPosition({0, 0, -5});
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = background;
        return cam;
    }

    static Image* MakeImage(GameObject& parent, const char* name, Rect r, Color color) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent.transform(), false);
        RectTransform& rt = RectTransform::Of(*go);
        // Anchors and pivot in the lower left corner make r plain parent coordinates, so a test
        // can probe with At the same numbers it passed in.
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = r.position();
        rt.sizeDelta = r.size();
        auto* image = go->AddComponent<Image>();
        image->color = color;
        return image;
    }

    // Static because the suite functions create and destroy them; reason_ keeps the start-up error
    // for the skip message.
    static inline std::unique_ptr<sdl::SdlWindow> window_;
    static inline std::unique_ptr<gl::GlBackend> backend_;
    static inline std::string reason_;
};

TEST_F(GlBackendTest, TheRenderPhaseDrawsTheEnabledCamerasAndTheirRenderers) {
    Camera* cam = MakeCamera(Color::red());
    GameObject* cube = GameObject::Create("Cube");
    // No mesh is set, so this relies on the renderer's default shape covering the centre of the
    // picture.
    cube->AddComponent<MeshRenderer>()->color = Color::green();
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->type =
        LightType::Directional; // shines along +Z, at the cube's face
    Frames(1);
    EXPECT_GT(At(kW / 2, kH / 2).g, 180) << "the lit green cube";
    // Comparing the channels rules out a merely bright pixel: green must be over three times red.
    EXPECT_GT(At(kW / 2, kH / 2).g, 3 * At(kW / 2, kH / 2).r);
    EXPECT_EQ(At(2, 2).r, 255) << "the camera's background";

    sun->SetActive(false);
    Frames(1);
    // Ambient light only: dim, and still green.
    EXPECT_GT(At(kW / 2, kH / 2).g, 25);
    // An ambient level of 0.2 is about 51 of 255, and the bounds leave room on both sides of it.
    EXPECT_LT(At(kW / 2, kH / 2).g, 80);
    EXPECT_LT(At(kW / 2, kH / 2).r, 10);

    cam->SetEnabled(false);
    Frames(1);
    // The corner was red a frame ago, so black shows that the old picture is cleared even with no
    // camera to do it.
    EXPECT_EQ(At(2, 2).r, 0) << "no camera: nothing but black";
}

TEST_F(GlBackendTest, UiDrawsInCanvasOrderThenHierarchyOrderWithGroupAlphaAndTints) {
    MakeCamera(Color::black());
    // Created first but sorted above the other canvas.
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Canvas>()->sortingOrder = 1;
    MakeImage(*top, "Blue", Rect(10, 10, 40, 40), Color::blue());
    GameObject* below = GameObject::Create("Below");
    below->AddComponent<Canvas>();
    // Covers x from 30 to 70, so it overlaps Blue between 30 and 50, probed at 40, and Green
    // between 60 and 70, probed at 65.
    MakeImage(*below, "Red", Rect(30, 10, 40, 40), Color::red());
    MakeImage(*below, "Green", Rect(60, 10, 40, 40), Color::green()); // later sibling: on top
    GameObject* faded = GameObject::Create("Faded");
    faded->transform().SetParent(&below->transform(), false);
    // Filling the parent keeps the child's rectangle in canvas coordinates, so Half really lies at
    // x 110 to 150.
    RectTransform::Of(*faded).Stretch();
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage(*faded, "Half", Rect(110, 10, 40, 40), Color::white());
    Image* disabled = MakeImage(*below, "Disabled", Rect(110, 70, 40, 40), Color::white());
    auto* button = disabled->gameObject().AddComponent<Button>();
    button->targetGraphic = Ref<Graphic>(disabled);
    // The tint reaches the image through targetGraphic. White over black then gives 255 × 0.784 ×
    // 0.502, about 100.
    button->interactable = false;
    Frames(2);

    EXPECT_EQ(At(40, 30).b, 255) << "the higher canvas covers the lower one";
    EXPECT_EQ(At(40, 30).r, 0);
    EXPECT_EQ(At(65, 30).g, 255) << "a later sibling covers an earlier one";
    EXPECT_NEAR(At(130, 30).r, 128, 3) << "canvas-group alpha";
    // The disabled tint (0.784, alpha 0.502) multiplies into the button's image.
    EXPECT_NEAR(At(130, 90).r, static_cast<int>(255 * 0.784f * 0.502f), 4);
}

TEST_F(GlBackendTest, ACameraRenderedOnDemandKeepsItsPictureInItsTexture) {
    auto rt = std::make_unique<RenderTexture>(32, 32);
    Camera* cctv = MakeCamera(Color::magenta());
    // Far above the quad, so this camera sees just its own background and does not draw the
    // surface that shows its texture.
    cctv->gameObject().transform().SetPosition({0, 100, 0});
    cctv->targetTexture = Ref<RenderTexture>(rt.get());
    cctv->SetEnabled(false); // drawn only when asked, as a security camera that takes stills
    MakeCamera(Color::black());
    // Unlit, so the texture's colours reach the screen without being dimmed by the low ambient
    // light.
    Material screen("Screen", "Unlit");
    screen.SetMainTexture(rt.get());
    GameObject* quad = GameObject::Create("Monitor");
    quad->transform().SetPosition({0, 0, 0});
    quad->transform().SetLocalScale({3, 3, 1});
    auto* mr = quad->AddComponent<MeshRenderer>();
    mr->SetPrimitive(PrimitiveType::Quad);
    mr->SetSharedMaterial(&screen);

    Frames(1);
    const Px before = At(kW / 2, kH / 2);
    EXPECT_LT(before.r + before.b, 60) << "nothing drawn into the texture yet";
    cctv->Render();
    // The disabled camera is not drawn again in these frames, so the magenta must come from what
    // the texture kept.
    Frames(2);
    const Px after = At(kW / 2, kH / 2);
    EXPECT_GT(after.r, 240);
    EXPECT_LT(after.g, 15);
    EXPECT_GT(after.b, 240);
    // The material is a local while the renderer lives on until teardown, so the pointer is
    // dropped first.
    mr->SetSharedMaterial(nullptr);
}

} // namespace corner::test

namespace corner::test {

// A sprite's picture goes through the same texture slot as a material's: new pixels show in the
// next frame, and freeing the sprite frees its GPU copy.
TEST_F(GlBackendTest, ASpritesNewPixelsShowNextFrameAndItsGpuCopyGoesWithIt) {
    MakeCamera(Color::black());
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // White leaves the sprite's pixel colours unchanged when they are multiplied by the image
    // colour.
    Image* image = MakeImage(*canvas, "Picture", Rect(20, 20, 40, 40), Color::white());
    // Fills the four pixels of a 2x2 picture with one opaque colour, 16 bytes in all.
    auto solid = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        std::vector<std::uint8_t> px;
        for (int i = 0; i < 4; ++i) px.insert(px.end(), {r, g, b, 255});
        return px;
    };
    auto sprite = std::make_unique<Sprite>(Texture2D("Swatch", 2, 2, solid(255, 0, 0)), "Swatch");
    image->sprite = Ref<Sprite>(sprite.get());
    Frames(1);
    EXPECT_EQ(At(40, 40).r, 255) << "the red picture";
    EXPECT_EQ(At(40, 40).b, 0);
    // The handle is read after a frame, since it is drawing the sprite that gives its texture a
    // GPU copy.
    const std::uint64_t handle = sprite->texture().backendHandle;
    EXPECT_NE(handle, 0u);
    const size_t uploaded = backend_->resources().textureCount();

    sprite->texture().SetPixels(2, 2, solid(0, 0, 255));
    Frames(1);
    EXPECT_EQ(At(40, 40).r, 0) << "the same sprite, new pixels";
    EXPECT_EQ(At(40, 40).b, 255);
    // An unchanged handle shows the old copy was reused rather than a second one created beside
    // it.
    EXPECT_EQ(sprite->texture().backendHandle, handle) << "uploaded again into the same slot";

    // The image must stop naming the sprite before it is destroyed, because the next frame draws
    // the image again.
    image->sprite = Ref<Sprite>();
    sprite.reset();
    // Checked before another frame runs, so the release has to come from the destruction itself.
    EXPECT_EQ(backend_->resources().textureCount(), uploaded - 1) << "freed with the sprite";
    Frames(1);
    EXPECT_EQ(At(40, 40).r, 255) << "no sprite: the plain white image";
}

} // namespace corner::test
