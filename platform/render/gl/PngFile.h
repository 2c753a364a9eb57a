#pragma once
// RGBA8 images to and from PNG files (screenshots, and the tests that read them back). Rows are
// top-down, as image files store them.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4, top row first
    const std::uint8_t* At(int x, int y) const {
        return rgba.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

// Writes through a temporary file and a rename, so a reader never sees half a picture.
bool WritePng(const std::string& path, const Image& image, std::string& error);
bool ReadPng(const std::string& path, Image& image, std::string& error);
// A PNG held in memory (images inside model files); `what` names it in the error.
bool DecodePng(const std::uint8_t* data, size_t size, const std::string& what, Image& image,
               std::string& error);

} // namespace engine::gl
