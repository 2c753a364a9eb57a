// One texture family: a ".png" named by a Ref<Texture> field (a material's or an overlay's
// texture), by a sprite or by a Ref<Texture2D> field is the same Texture2D, decoded by the one
// PNG reader, bottom row first. A broken file is an error naming it; a header claiming a size no
// image can have is refused before anything is allocated.
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "platform/io/PngFile.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/Assets.h"
#include "platform/ui/Sprite.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Color32;

class Texture2DTest : public corner::test::EngineFixture {
protected:
    // A 2x2 picture, top row red then green, bottom row blue then half-clear white.
    void WriteTwoByTwo(const std::string& asset) {
        engine::RgbaImage img;
        img.width = img.height = 2;
        img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
        std::string error;
        const auto path = temp_ / "assets" / asset;
        ASSERT_TRUE(engine::WritePng(path.string(), img, error)) << error;
    }
};

TEST_F(Texture2DTest, EveryWayOfNamingAPngGivesTheSameTextureKindWithRowsBottomFirst) {
    WriteTwoByTwo("textures/two.png");
    std::string error;
    auto* asTexture = engine::Assets::Load<engine::Texture>("textures/two.png", error);
    ASSERT_NE(asTexture, nullptr) << error;
    auto* sprite = engine::Assets::Load<engine::Sprite>("textures/two.png", error);
    ASSERT_NE(sprite, nullptr) << error;
    auto* asTexture2D = engine::Assets::Load<engine::Texture2D>("textures/two.png", error);
    ASSERT_NE(asTexture2D, nullptr) << error;

    const auto* fromField = dynamic_cast<const engine::Texture2D*>(asTexture);
    ASSERT_NE(fromField, nullptr) << "a material's PNG is a Texture2D like a sprite's";
    const engine::Texture2D* all[] = {fromField, &sprite->texture(), asTexture2D};
    for (const engine::Texture2D* t : all) {
        EXPECT_EQ(t->width(), 2);
        EXPECT_EQ(t->name(), "two");
        EXPECT_EQ(t->GetPixel(0, 0), Color32(0, 0, 255, 255)) << "bottom-left";
        EXPECT_EQ(t->GetPixel(1, 1), Color32(0, 255, 0, 255)) << "top-right";
        EXPECT_EQ(t->rgbaPixels(), t->pixels().data());
    }
}

TEST_F(Texture2DTest, ABrokenPngIsAnErrorForAMaterialAndAnEmptyPictureForASprite) {
    WriteAsset("textures/broken.png", "not a picture");
    std::string error;
    EXPECT_EQ(engine::Assets::Load<engine::Texture>("textures/broken.png", error), nullptr);
    EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
    auto* sprite = engine::Assets::Load<engine::Sprite>("textures/broken.png", error);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->empty());
    EXPECT_EQ(sprite->texture().rgbaPixels(), nullptr);
}

TEST_F(Texture2DTest, AHeaderClaimingAnImpossibleSizeIsRefusedFromFileAndFromMemory) {
    WriteTwoByTwo("textures/forged.png");
    const auto path = temp_ / "assets" / "textures" / "forged.png";
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The IHDR chunk starts at byte 8: length, "IHDR", width, height, ... then its CRC.
    ASSERT_EQ(bytes.substr(12, 4), "IHDR");
    const unsigned side = 40000;
    for (int at : {16, 20})
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<size_t>(at + i)] = static_cast<char>((side >> (24 - 8 * i)) & 0xFF);
    const auto crc = static_cast<unsigned>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(29 + i)] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    engine::RgbaImage img;
    std::string error;
    EXPECT_FALSE(engine::ReadPng(path.string(), img, error));
    EXPECT_NE(error.find("40000x40000"), std::string::npos) << error;
    EXPECT_TRUE(img.rgba.empty());
    error.clear();
    EXPECT_FALSE(engine::DecodePng(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size(), "forged", img, error));
    EXPECT_NE(error.find("40000x40000"), std::string::npos) << error;
    EXPECT_EQ(engine::Assets::Load<engine::Texture>("textures/forged.png", error), nullptr);
}

} // namespace
