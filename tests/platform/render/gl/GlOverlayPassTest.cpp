// The screen-overlay pass on the software rasteriser: the picture laid over by the amount, the
// normal map bending the view under it, nothing at amount 0; and the collector turning a camera's
// ScreenOverlay into that pass.
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/gl/GlSceneCollector.h"
#include "platform/render/gl/GlTexture.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/gl/GlTestContext.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
using namespace engine;
using namespace engine::gl;

namespace {

struct Rgb {
    int r, g, b;
};

class GlOverlayPassTest : public GlContextTest {
protected:
    // A view cleared to blue on the left half and green on the right, so a bend shows as colour
    // taken from the other side.
    FrameDesc Halves() {
        FrameDesc f;
        ViewItem left;
        left.clearColor = Color::blue();
        left.viewport = {0, 0, 0.5f, 1};
        ViewItem right = left;
        right.clearColor = Color::green();
        right.viewport = {0.5f, 0, 0.5f, 1};
        right.depth = 1;
        f.views = {left, right};
        return f;
    }
    Rgb Pixel(const FrameDesc& f, int x, int y) {
        renderer_->Render(f, kWidth, kHeight, false);
        RgbaImage img;
        EXPECT_TRUE(renderer_->ReadFrame(img));
        const auto* p = img.At(x, img.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    static unsigned Solid(GlTexture& tex, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                          std::uint8_t a) {
        std::vector<std::uint8_t> px(4 * 4 * 4);
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = r;
            px[i + 1] = g;
            px[i + 2] = b;
            px[i + 3] = a;
        }
        tex.Upload(4, 4, GlTexture::Format::RGBA8, px.data(), false);
        return tex.id();
    }
};

TEST_F(GlOverlayPassTest, ThePictureIsLaidOverByTheAmountAndTheNormalMapBendsTheView) {
    GlTexture red, push;
    PostPass over;
    over.kind = PostKind::Overlay;
    over.texture = Solid(red, 255, 0, 0, 255);
    over.intensity = 0.5f;

    FrameDesc f = Halves();
    f.views[0].post = {over};
    const Rgb half = Pixel(f, 20, 60);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.b, 128, 3);
    EXPECT_EQ(Pixel(f, 140, 60).g, 255); // the other camera's view is untouched

    f.views[0].post[0].intensity = 0;
    EXPECT_EQ(Pixel(f, 20, 60).r, 0);

    // A normal map pointing right (red 1.0) with a large distortion reads the picture from
    // further right: over the whole frame, the blue half near the seam shows green.
    FrameDesc whole = Halves();
    PostPass bend;
    bend.kind = PostKind::Overlay;
    bend.normalMap = Solid(push, 255, 128, 255, 255);
    bend.intensity = 1;
    bend.distortion = 10; // 0.2 of the frame
    ViewItem top;
    top.clear = ViewClear::Nothing;
    top.depth = 2;
    top.post = {bend};
    whole.views.push_back(top);
    EXPECT_EQ(Pixel(whole, 70, 60).g, 255);
    EXPECT_EQ(Pixel(whole, 10, 60).b, 255); // far from the seam it is still blue
    red.Release();
    push.Release();
}

class OverlayCollectTest : public EngineFixture {};

TEST_F(OverlayCollectTest, ACamerasScreenOverlayBecomesAnOverlayPassScaledByItsAmount) {
    auto* go = GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<Camera>();
    auto* overlay = go->AddComponent<ScreenOverlay>();
    overlay->amount = 0.4f;
    overlay->intensity = 0.5f;
    overlay->distortion = 2;
    GlResourceCache resources; // no texture set: nothing is uploaded, no GL needed
    GlSceneCollector collector(resources);
    FrameDesc f;
    collector.Collect(f, cam);
    ASSERT_EQ(f.views.size(), 1u);
    ASSERT_EQ(f.views[0].post.size(), 1u);
    EXPECT_EQ(f.views[0].post[0].kind, PostKind::Overlay);
    EXPECT_FLOAT_EQ(f.views[0].post[0].intensity, 0.2f);
    EXPECT_FLOAT_EQ(f.views[0].post[0].distortion, 2);
    EXPECT_EQ(f.views[0].post[0].texture, 0u);
}

} // namespace
} // namespace corner::test
