// Authored data assets (input map, graphics presets, save settings): whatever the reader refuses
// it explains, naming the file.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/scene/DataAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto asset = engine::DataAssets::Read(fuzz::AsText(data, size), "data/fuzz.json", error);
    if (!asset && error.find("data/fuzz.json") == std::string::npos) fuzz::Fail("a refused asset gave no named error: " + error);
    if (asset && asset->name() != "fuzz") fuzz::Fail("the asset is not named after its file");
    return 0;
}
