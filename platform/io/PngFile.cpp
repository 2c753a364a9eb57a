/*
 * Encodes RGBA8 pictures to PNG and decodes them back through libpng. Writing checks the buffer,
 * encodes the whole picture into memory, then hands the bytes to FileSystem for an atomic replace,
 * so an encoding failure never touches the target. Both readers open their source with libpng's
 * simplified API, then share one routine that checks the size and decodes. Failures come back as
 * false with an error text.
 */
#include "platform/io/PngFile.h"

#include <filesystem>
#include <new>

#include <png.h>

#include "platform/io/FileSystem.h"

namespace engine {

namespace {

// libpng's output into memory; the file is written in one piece afterwards.
struct Encoded {
    std::vector<std::uint8_t>& bytes;
    bool outOfMemory = false;
};

// libpng calls this with successive pieces of output. An exception must not unwind through its C
// frames, so a failed allocation is recorded in the flag instead; later pieces are dropped and
// encodePng reports the failure at the end.
void appendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<Encoded*>(png_get_io_ptr(png));
    if (out->outOfMemory) return;
    try {
        out->bytes.insert(out->bytes.end(), data, data + size);
    } catch (const std::bad_alloc&) {
        out->outOfMemory = true;
    }
}

void noFlush(png_structp) {}

bool encodePng(const RgbaImage& image, std::vector<std::uint8_t>& out, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        error = "libpng does not start";
        return false;
    }
    // Built before setjmp, so that a jump out of libpng does not skip this vector's destructor;
    // the error return below still frees it.
    std::vector<png_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        rows[static_cast<size_t>(y)] = const_cast<png_bytep>(image.At(0, y));
    // Errors in the libpng calls below jump back here with a nonzero value.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "libpng could not encode the picture";
        return false;
    }
    Encoded encoded{out};
    png_set_write_fn(png, &encoded, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (encoded.outOfMemory) {
        error = "out of memory";
        return false;
    }
    return true;
}

} // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
    // A 2x3 picture needs at least 24 bytes; a larger buffer passes. Widening to size_t before
    // multiplying keeps large sides from overflowing int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() <
            static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        error = "no picture to write to '" + path + "'";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    if (!encodePng(image, bytes, error)) {
        error = "cannot write '" + path + "': " + error;
        return false;
    }
    const std::filesystem::path target(path);
    if (target.has_parent_path() && !FileSystem::CreateDirectories(target.parent_path(), &error))
        return false;
    // A temporary of this writer's own beside the target, renamed over it: two copies of the
    // game writing one picture never share a temporary file, and a failed write leaves none.
    return FileSystem::WriteAtomic(target, bytes, &error);
}

namespace {

bool finishRead(png_image& img, const std::string& what, RgbaImage& image, std::string& error,
                PngRows rows) {
    // Must be set before the size and stride macros below, which compute from it.
    img.format = PNG_FORMAT_RGBA;
    // A forged header may claim any size; refuse what no texture here needs.
    if (img.width == 0 || img.height == 0 || img.width > kMaxPngSide ||
        img.height > kMaxPngSide) {
        error = "cannot read the PNG '" + what + "': " + std::to_string(img.width) + "x" +
                std::to_string(img.height) + " is not a size an image can have here";
        png_image_free(&img);
        return false;
    }
    // The side limit keeps this 32-bit product in range: 16384 x 16384 x 4 is 1 GiB.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(img), 0);
    const auto stride = static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(img));
    // A negative stride stores the last PNG row (the bottom) first.
    if (!png_image_finish_read(&img, nullptr, pixels.data(),
                               rows == PngRows::BottomFirst ? -stride : stride, nullptr)) {
        error = "cannot read the PNG '" + what + "': " + img.message;
        png_image_free(&img);
        return false;
    }
    // The caller's image changes only after a full decode, so a failed read leaves it as it was.
    image.width = static_cast<int>(img.width);
    image.height = static_cast<int>(img.height);
    image.rgba = std::move(pixels);
    return true;
}

} // namespace

bool ReadPng(const std::string& path, RgbaImage& image, std::string& error, PngRows rows) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) {
        error = "cannot read the PNG '" + path + "': " + img.message;
        return false;
    }
    return finishRead(img, path, image, error, rows);
}

bool DecodePng(const std::uint8_t* data, size_t size, const std::string& what, RgbaImage& image,
               std::string& error, PngRows rows) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    // The null and empty tests come first, so libpng is not called for such input and the error
    // says "empty".
    if (!data || size == 0 || !png_image_begin_read_from_memory(&img, data, size)) {
        error = "cannot read the PNG '" + what + "': " + (data && size ? img.message : "empty");
        return false;
    }
    return finishRead(img, what, image, error, rows);
}

} // namespace engine
