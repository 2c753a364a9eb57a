// The kit's HUD sprites load as pictures and are exactly what their generator draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/io/FileSystem.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/io/TempFolder.h"

namespace {

using engine::FileSystem;

// Loads every committed HUD sprite, then has the Python generator draw the set again into a
// temporary folder and compares the two byte for byte.
TEST(KitSpritesTest, CommittedSpritesLoadAndMatchTheGenerator) {
    const std::filesystem::path root = CORNER_SOURCE_DIR;
    const auto dir = root / "assets" / "sprites" / "kit";
    const auto sprites = FileSystem::List(dir, "*.png");
    // A minimum is required because an empty or misplaced folder would otherwise pass the loop
    // below without checking anything.
    ASSERT_GE(sprites.size(), 6u);
    for (const auto& path : sprites) {
        const engine::Texture2D tex = engine::Texture2D::LoadPNG(path.string());
        EXPECT_FALSE(tex.empty()) << path.filename();
    }
    // The skip comes after the loading checks, so those still run on a machine without Python.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed; the generator check needs it";
    engine::test::TempFolder out;
    const std::string cmd = "python3 '" + (root / "scripts" / "art" / "kit_sprites.py").string() +
                            "' --out '" + out.path().string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const auto made = FileSystem::List(out.path(), "*.png");
    // Equal counts, together with each drawn file being found by name below, mean that neither
    // side has a sprite the other lacks.
    EXPECT_EQ(made.size(), sprites.size());
    for (const auto& path : made) {
        std::vector<std::uint8_t> fresh, committed;
        ASSERT_TRUE(FileSystem::ReadAllBytes(path, fresh));
        ASSERT_TRUE(FileSystem::ReadAllBytes(dir / path.filename(), committed))
            << path.filename() << " is drawn by the generator but not committed";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing the contents of both
        // pictures.
        EXPECT_TRUE(fresh == committed)
            << path.filename() << " differs from the generator; run scripts/art/kit_sprites.py";
    }
}

} // namespace
