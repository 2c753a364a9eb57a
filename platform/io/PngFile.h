#pragma once
// The game's one PNG codec: RGBA8 images to and from PNG files and memory (textures, sprites,
// a model file's images, screenshots and the tests that read them back). Every read refuses a
// header that claims a size no image here can have before anything is allocated.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Which image row comes first in memory: image files store the top row first, GL textures the
// bottom row first.
enum class PngRows { TopFirst, BottomFirst };

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4, in the rows' order of the read
    // Row y counted in memory order (y 0 is the first row stored).
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// The largest side a decoded image may have.
inline constexpr int kMaxPngSide = 16384;

// Writes a top-row-first image as FileSystem::WriteAtomic does (a temporary file of its own,
// synced and renamed over the target), so a reader never sees half a picture; creates the folder.
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);
bool ReadPng(const std::string& path, RgbaImage& image, std::string& error,
             PngRows rows = PngRows::TopFirst);
// A PNG held in memory (images inside model files); `what` names it in the error.
bool DecodePng(const std::uint8_t* data, size_t size, const std::string& what, RgbaImage& image,
               std::string& error, PngRows rows = PngRows::TopFirst);

} // namespace engine
