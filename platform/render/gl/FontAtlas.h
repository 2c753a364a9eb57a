#pragma once
// TrueType glyphs rasterised with FreeType into one coverage atlas, on demand, per pixel size.
// The atlas is plain memory; the renderer uploads it when `revision()` moves. When the atlas is
// full it starts over (`generation()` moves), so callers lay text out again every frame.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Rect.h"

namespace engine::gl {

class FontAtlas {
public:
    struct Glyph {
        int width = 0, height = 0;      // bitmap size in pixels
        int bearingX = 0, bearingY = 0; // from the pen position to the bitmap's top-left
        float advance = 0;
        Rect uv; // y runs from the bitmap's bottom to its top (negative height)
    };

    explicit FontAtlas(int size = 1024);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Open(const std::string& path, std::string& error);
    bool valid() const;
    const std::string& path() const { return path_; }

    // Null for a code point the font cannot show even as its missing-glyph box. Bold and italic
    // are made from the regular face (emboldened, slanted), so one font file serves all styles.
    const Glyph* GetGlyph(std::uint32_t codepoint, int pixelSize, bool bold = false,
                          bool italic = false);
    float LineHeight(int pixelSize);
    float Ascender(int pixelSize);

    int size() const { return size_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    std::uint64_t revision() const { return revision_; }
    std::uint64_t generation() const { return generation_; }

    // The bundled font if the assets have one, else DejaVu Sans from the system fonts; "" when
    // neither is there.
    static std::string FindDefaultFont(const std::string& assetsRoot);

private:
    struct Face;
    bool setSize(int pixelSize);
    void reset();
    std::unique_ptr<Face> face_;
    std::string path_;
    int size_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, std::pair<float, float>> metrics_; // size → (line height, ascender)
    int currentSize_ = 0;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    std::uint64_t revision_ = 1, generation_ = 1;
};

// Decodes one UTF-8 sequence at `i` and moves past it; bad bytes read as U+FFFD.
std::uint32_t NextCodepoint(const std::string& text, size_t& i);

} // namespace engine::gl
