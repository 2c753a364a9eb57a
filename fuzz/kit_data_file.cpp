// The kit's data files (save games, the hand-over file) through JsonManager, plain and enciphered:
// the first input byte picks the mode, the rest is the file. Nothing may crash; a file that reads
// must be JSON when enciphered, and any JSON read back must survive a write and a second read.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "kit/save/JsonManager.h"
#include "platform/io/Json.h"

using Corvane::JsonManager::JsonManager;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool encrypt = data[0] & 1;
    JsonManager::ResetForTests();
    JsonManager::folderPath = (fuzz::Scratch() / "saves").string() + "/";
    JsonManager::pathSet = true;
    JsonManager::enableEncryption = encrypt;
    JsonManager::SetCipherKey("0123456789abcdef0123456789abcdef");
    fuzz::WriteFile(fuzz::Scratch() / "saves" / "Save0.sav", data + 1, size - 1);

    JsonManager::jsonString = "untouched";
    if (!JsonManager::DeserializeData("Save0")) {
        if (JsonManager::jsonString != "untouched") fuzz::Fail("a refused file changed jsonString");
        return 0;
    }
    nlohmann::ordered_json doc;
    std::string error;
    const bool isJson = engine::Json::Parse(JsonManager::jsonString, doc, error);
    if (encrypt && !isJson) fuzz::Fail("an enciphered file read although it is not JSON");
    if (!isJson || !doc.is_object()) return 0;
    JsonManager::ClearArray();
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!JsonManager::DimensionalArray.contains(it.key())) JsonManager::AddPair(it.key(), it.value());
    if (!JsonManager::SerializeJsonData("Save1", false)) fuzz::Fail("writing a table read back failed");
    if (!JsonManager::DeserializeData("Save1")) fuzz::Fail("a file the manager wrote did not read");
    if (JsonManager::Json() != JsonManager::DimensionalArray) fuzz::Fail("the table changed through a write and a read");
    return 0;
}
