/*
 * Rasterises glyphs with FreeType on first request and packs them into a square one-byte-per-texel
 * atlas, left to right on shelves stacked down the image. GetGlyph looks in the cache, then
 * renders, packs and stores. The FreeType face holds one current size, so setSize must run before
 * metrics or glyphs are read. A full atlas is wiped and refilled. NextCodepoint turns UTF-8 text
 * into the code points GetGlyph takes.
 */
#include "platform/render/gl/FontAtlas.h"

#include <algorithm>
#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

namespace engine::gl {

// The face must go first, because FT_Done_FreeType also destroys the faces of its library. The
// null checks cover an Open that failed halfway.
struct FontAtlas::Face {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Face() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontAtlas::FontAtlas(int size) : size_(std::clamp(size, 64, 4096)) {
    pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::valid() const { return face_ && face_->face; }

bool FontAtlas::Open(const std::string& path, std::string& error) {
    // Built aside, so a failed Open leaves the previous font in use.
    auto f = std::make_unique<Face>();
    if (FT_Init_FreeType(&f->library) != 0) {
        error = "FreeType does not start";
        return false;
    }
    if (FT_New_Face(f->library, path.c_str(), 0, &f->face) != 0) {
        error = "Cannot read the font '" + path + "'";
        return false;
    }
    face_ = std::move(f);
    path_ = path;
    // Forces setSize to set the size on the new face, even if the old one had the same.
    currentSize_ = 0;
    metrics_.clear();
    reset();
    return true;
}

void FontAtlas::reset() {
    std::fill(pixels_.begin(), pixels_.end(), 0);
    glyphs_.clear();
    // Shelves start at 1 to keep row 0 and column 0 clear of glyphs.
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++revision_;
    ++generation_;
    // A white texel at (0,0) lets untextured quads share the atlas batch.
    pixels_[0] = 255;
}

bool FontAtlas::setSize(int pixelSize) {
    if (!valid()) return false;
    if (pixelSize == currentSize_) return true;
    if (FT_Set_Pixel_Sizes(face_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    currentSize_ = pixelSize;
    return true;
}

float FontAtlas::LineHeight(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = metrics_.find(pixelSize);
    if (it == metrics_.end()) {
        if (!setSize(pixelSize)) return static_cast<float>(pixelSize);
        // FreeType gives these in 1/64 pixel: a height of 1216 is 19 pixels.
        const auto& m = face_->face->size->metrics;
        it = metrics_
                 .emplace(pixelSize, std::make_pair(static_cast<float>(m.height) / 64.0f,
                                                    static_cast<float>(m.ascender) / 64.0f))
                 .first;
    }
    return it->second.first;
}

float FontAtlas::Ascender(int pixelSize) {
    // Called to fill the metrics_ entry; if that fails, 0.8 of the size stands in, 16 for size 20.
    LineHeight(pixelSize);
    auto it = metrics_.find(std::clamp(pixelSize, 1, 512));
    return it == metrics_.end() ? static_cast<float>(pixelSize) * 0.8f : it->second.second;
}

const FontAtlas::Glyph* FontAtlas::GetGlyph(std::uint32_t codepoint, int pixelSize, bool bold,
                                            bool italic) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const std::uint64_t style = (bold ? 1u : 0u) | (italic ? 2u : 0u);
    // Code point in bits 0-31, size in 32-41, style from 42. The clamp to 512 keeps the size
    // within its ten bits.
    const std::uint64_t key =
        (style << 42) | (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    if (!setSize(pixelSize)) return nullptr;
    FT_Face face = face_->face;
    // A lambda because the glyph may have to be rendered a second time after a reset. Styling must
    // come before FT_Render_Glyph, while the slot still holds an outline.
    auto load = [&] {
        if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT) != 0) return false;
        if (bold) FT_GlyphSlot_Embolden(face->glyph);
        if (italic) FT_GlyphSlot_Oblique(face->glyph);
        return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
    };
    if (!load()) return nullptr;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    Glyph g;
    g.width = static_cast<int>(bmp.width);
    g.height = static_cast<int>(bmp.rows);
    g.bearingX = face->glyph->bitmap_left;
    g.bearingY = face->glyph->bitmap_top;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // Guarantees a fit on an empty atlas: at size 1024 a side of 1022 passes, and 1 + 1022 + 1
    // just reaches the edge.
    if (g.width > size_ - 2 || g.height > size_ - 2) return nullptr;
    // A glyph without a bitmap, such as a space, is cached for its advance alone and takes no
    // room.
    if (g.width > 0 && g.height > 0) {
        // At size 1024, a glyph 14 wide at shelfX_ 1010 needs 1025 and opens a new shelf. The
        // extra 1 leaves a blank texel between neighbours.
        if (shelfX_ + g.width + 1 > size_) {
            shelfX_ = 1;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + g.height + 1 > size_) {
            // Full: start over. Glyphs handed out before stay valid data but point at stale
            // texels, which is why layouts are rebuilt each frame.
            reset();
            if (!setSize(pixelSize) || !load()) return nullptr;
        }
        for (int row = 0; row < g.height; ++row) {
            // Rows are pitch bytes apart, which can differ from the width.
            const unsigned char* src = bmp.buffer + row * bmp.pitch;
            std::copy(src, src + g.width,
                      pixels_.begin() + static_cast<long>((shelfY_ + row) * size_ + shelfX_));
        }
        const float s = static_cast<float>(size_);
        // Starts at the bottom edge and runs up: a glyph 12 high at shelfY_ 1 has y 13/s and
        // height -12/s.
        g.uv = Rect(static_cast<float>(shelfX_) / s, static_cast<float>(shelfY_ + g.height) / s,
                    static_cast<float>(g.width) / s, -static_cast<float>(g.height) / s);
        shelfX_ += g.width + 1;
        shelfHeight_ = std::max(shelfHeight_, g.height);
        ++revision_;
    }
    return &glyphs_.emplace(key, g).first->second;
}

std::string FontAtlas::FindDefaultFont(const std::string& assetsRoot) {
    namespace fs = std::filesystem;
    // With an error code, a path that cannot be checked counts as absent instead of throwing.
    std::error_code ec;
    const fs::path candidates[] = {
        fs::path(assetsRoot) / "fonts" / "DejaVuSans.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    // With an empty root the first candidate is relative and is skipped, so the working directory
    // is not searched.
    for (const auto& p : candidates)
        if (!assetsRoot.empty() || p.is_absolute())
            if (fs::is_regular_file(p, ec)) return p.string();
    return "";
}

// Needs i < text.size(). It always consumes at least one byte, so a loop over the text ends. Bytes
// C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
std::uint32_t NextCodepoint(const std::string& text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return 0xFFFD;
    std::uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed: C3 41 reads as U+FFFD, then 'A'.
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

} // namespace engine::gl
