// A ".png" named by a Ref<Texture> field (a material's or an overlay's texture) loads as a texture
// with the picture's pixels; a broken file is an error naming it.
#include <filesystem>

#include "platform/render/Texture.h"
#include "platform/scene/Assets.h"
#include "tests/support/EngineFixture.h"

namespace {

class PngTextureTest : public corner::test::EngineFixture {};

TEST_F(PngTextureTest, APngLoadsAsATextureWithItsPixelsAndABrokenOneIsAnError) {
    const std::filesystem::path committed =
        std::filesystem::path(CORNER_SOURCE_DIR) / "assets" / "sprites" / "kit" / "crosshair.png";
    std::filesystem::create_directories(temp_ / "assets" / "sprites");
    std::filesystem::copy_file(committed, temp_ / "assets" / "sprites" / "crosshair.png");
    std::string error;
    auto* tex = engine::Assets::Load<engine::Texture>("sprites/crosshair.png", error);
    ASSERT_NE(tex, nullptr) << error;
    EXPECT_EQ(tex->width(), 32);
    EXPECT_EQ(tex->height(), 32);
    ASSERT_NE(tex->rgbaPixels(), nullptr);
    // The middle of the crosshair is its white dot.
    const std::uint8_t* centre = tex->rgbaPixels() + (16 * 32 + 16) * 4;
    EXPECT_EQ(centre[0], 255);
    EXPECT_EQ(centre[3], 255);

    WriteAsset("sprites/broken.png", "not a picture");
    EXPECT_EQ(engine::Assets::Load<engine::Texture>("sprites/broken.png", error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

} // namespace
