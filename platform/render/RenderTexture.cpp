/*
 * Creates render textures from code or from JSON files and guards their size and depth. The
 * constructor replaces bad values with defaults, the setters keep the old ones, and LoadFile
 * refuses the whole file. GPU work is left to others: Create only sets a flag, and Release goes
 * through RenderSystem.
 */
#include "platform/render/RenderTexture.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/scene/FieldCodec.h"
#include "platform/render/AssetType.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Assets.h"

namespace engine {
namespace {

bool validDepth(int depth) { return depth == 0 || depth == 16 || depth == 24 || depth == 32; }

std::string describe(const RenderTexture& rt) { return "RenderTexture '" + rt.name() + "'"; }

// The variable exists so that its initialiser runs at program start and registers LoadFile twice:
// by type, and as a general texture loader for the file ending.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(
        typeid(RenderTexture),
        [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
            return RenderTexture::LoadFile(path, error);
        });
    Texture::RegisterFileType(
        ".rt.json", [](const std::string& path, std::string& error) -> std::unique_ptr<Texture> {
            return RenderTexture::LoadFile(path, error);
        });
    return true;
}();

} // namespace

const TypeInfo& RenderTexture::StaticType() {
    return AssetTypeInfo<RenderTexture>("RenderTexture");
}

// The name is set first because the error messages below read it.
RenderTexture::RenderTexture(int width, int height, int depth, std::string name) {
    SetName(std::move(name));
    if (width > 0 && height > 0) {
        AssignSize(width, height);
    } else {
        Log::Error(describe(*this) + ": size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not usable; using 256x256");
        AssignSize(256, 256);
    }
    // On a bad depth nothing is assigned, and depth_ keeps its member default of 24.
    if (validDepth(depth)) {
        depth_ = depth;
    } else {
        Log::Error(describe(*this) + ": depth " + std::to_string(depth) +
                   " must be 0, 16, 24 or 32; using 24");
    }
}

void RenderTexture::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error(describe(*this) + ": size " + std::to_string(width) + "x" +
                   std::to_string(height) + " is not usable; size unchanged");
        return;
    }
    // Setting the current size again must not count as a change, or the backend would rebuild the
    // GPU side for nothing.
    if (width == this->width() && height == this->height()) return;
    AssignSize(width, height);
}

void RenderTexture::SetDepth(int depth) {
    if (!validDepth(depth)) {
        Log::Error(describe(*this) + ": depth " + std::to_string(depth) +
                   " must be 0, 16, 24 or 32; depth unchanged");
        return;
    }
    if (depth == depth_) return;
    depth_ = depth;
    // Depth is not part of AssignSize, so the change has to be reported here.
    MarkChanged();
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

// Size and depth survive, so the texture can be drawn into again later.
void RenderTexture::Release() {
    RenderSystem::ReleaseGpu(*this);
    created_ = false;
}

std::unique_ptr<RenderTexture> RenderTexture::LoadFile(const std::string& path,
                                                       std::string& error) {
    JsonValue doc;
    if (!Json::ParseFile(path, doc, error)) return nullptr;
    if (!doc.is_object()) {
        error = path + ": expected an object {\"width\", \"height\", \"depth\"}";
        return nullptr;
    }
    // Missing fields keep these defaults: a file with only a width of 512 gives 512x256 with depth
    // 24.
    int size[3] = {256, 256, 24};
    static const char* keys[] = {"width", "height", "depth"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        int i = 0;
        while (i < 3 && it.key() != keys[i])
            ++i;
        // Reaching 3 means no key matched, so a misspelt field is an error instead of being
        // silently ignored.
        if (i == 3) {
            error = path + ": unknown field '" + it.key() + "'";
            return nullptr;
        }
        if (!it->is_number_integer()) {
            error = path + ": '" + it.key() + "' must be a whole number";
            return nullptr;
        }
        size[i] = it->get<int>();
    }
    // Checked before construction, because the constructor would log the problem and carry on with
    // defaults instead of failing the load.
    if (size[0] <= 0 || size[1] <= 0 || !validDepth(size[2])) {
        error = path + ": width and height must be positive and depth 0, 16, 24 or 32";
        return nullptr;
    }
    // Two stems strip the double ending: "monitor.rt.json" becomes "monitor.rt", then "monitor".
    return std::make_unique<RenderTexture>(size[0], size[1], size[2],
                                           std::filesystem::path(path).stem().stem().string());
}

} // namespace engine
