/*
 * Registers the save settings asset's fields and the folder names its data may use;
 * JsonManager::Settings copies its values from such an asset.
 */
#include "kit/save/SaveLoadScriptable.h"

#include "platform/object/Reflect.h"

namespace Corvane::JsonManager {

CORNER_ENUM(FilePath, {"GameDataPath", FilePath::GameDataPath}, {"GameSavesPath", FilePath::GameSavesPath},
            {"DocumentsPath", FilePath::DocumentsPath});

CORNER_REGISTER_DATA_ASSET(SaveLoadScriptable) {
    b.Field("enableEncryption", &SaveLoadScriptable::enableEncryption);
    b.Field("filePath", &SaveLoadScriptable::filePath);
    b.Field("cipherKey", &SaveLoadScriptable::cipherKey);
}

} // namespace Corvane::JsonManager
