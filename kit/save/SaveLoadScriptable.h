#pragma once
// The save settings, a data asset made with the game (assets/data/SaveSettings.json): whether data
// files are enciphered, the folder they go to, and the AES key. The key's UTF-8 bytes are the key
// itself (16, 24 or 32 of them); it lives only in the asset and is never logged.
#include <string>

#include "kit/save/FilePath.h"
#include "platform/scene/DataAsset.h"

namespace Corvane::JsonManager {

class SaveLoadScriptable : public engine::DataAsset {
    CORNER_DATA_ASSET(SaveLoadScriptable)
public:
    bool enableEncryption = false;
    FilePath filePath = FilePath::GameSavesPath;
    std::string cipherKey;
};

} // namespace Corvane::JsonManager
