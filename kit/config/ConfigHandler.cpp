/*
 * Points the process-wide settings table at a file when a scene starts, and forwards lookups and
 * changes to ConfigManager. The file name travels between scenes through the "GameConfig"
 * preference: a scene without the game manager stores it, and one with the game manager picks it
 * up. The forwarding methods hold no settings themselves, so handlers in different scenes work on
 * the same table.
 */
#include "kit/config/ConfigHandler.h"

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"

namespace Corvane::Configuration {

using engine::Log;
using engine::PreferencesStore;

CORNER_ENUM(FilePath, {"GameDataPath", FilePath::GameDataPath}, {"DocumentsPath", FilePath::DocumentsPath});

CORNER_REGISTER(ConfigHandler) {
    t.Field("ConfigName", &ConfigHandler::ConfigName);
    t.Field("savePath", &ConfigHandler::savePath);
    t.Field("showDebug", &ConfigHandler::showDebug);
    t.Field("Spinner", &ConfigHandler::Spinner);
    t.Field("Error", &ConfigHandler::Error);
    t.Method("ShowSpinner", &ConfigHandler::ShowSpinner);
    // Before the input controller and the options menu, which read the table in their Start.
    t.ExecutionOrder(-100);
}

bool ConfigHandler::IsBareFileName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    // Two dots in a row are refused anywhere in the name, so a..b fails although each of its
    // characters is allowed, while game.v2 passes.
    return name.find("..") == std::string::npos;
}

void ConfigHandler::Awake() {
    // The folder must be set before SetFilename, which joins it with the name and reads the file
    // straight away.
    ConfigManager::SetFilePath(savePath);
    // Set ahead of ExistFile below, which logs the path it looked at only while debugging is on.
    ConfigManager::enableDebug = showDebug;
    auto& prefs = PreferencesStore::Current();
    // A play scene has the kit's game manager beside this component; the main menu does not.
    if (gameObject().GetComponent("Drevik_GameManager")) {
        // With no stored name, the component's own ConfigName is used.
        if (prefs.HasKey("GameConfig")) {
            std::string stored = prefs.GetString("GameConfig");
            // The stored text becomes part of a path, so a value such as ../x is replaced by the
            // default name.
            if (IsBareFileName(stored)) {
                ConfigName = stored;
            } else {
                Log::Warning("Config Error: the stored configuration name is not a plain file name; using "
                             "\"GameConfig\".");
                ConfigName = "GameConfig";
            }
        }
        ConfigManager::SetFilename(ConfigName);
        if (!ConfigManager::ExistFile(ConfigName)) {
            Log::Error("Config Error: " + ConfigName + " does not exist in the Data folder!");
            // Error only records that the file was missing. The table stays usable, and the next
            // change to it is still submitted for writing.
            Error = true;
        }
    } else {
        ConfigManager::SetFilename(ConfigName);
        // This is the value the branch above reads in a play scene.
        prefs.SetString("GameConfig", ConfigName);
        prefs.Save();
        if (!ConfigManager::ExistFile(ConfigName)) {
            Log::Info("<color=yellow>Config Warning: " + ConfigName +
                      " does not exist in the Data folder! Config will be created automatically.</color>");
            Error = true;
        }
    }
}

std::optional<std::string> ConfigHandler::Deserialize(const std::string& Section, const std::string& Key) const {
    return ConfigManager::Deserialize(Section, Key);
}
std::optional<ConfigSection> ConfigHandler::DeserializeSection(const std::string& Section) const {
    return ConfigManager::DeserializeSection(Section);
}
void ConfigHandler::Serialize(const std::string& Section, const std::string& Key, const std::string& Value) {
    ConfigManager::Serialize(Section, Key, Value);
}
void ConfigHandler::Serialize(const std::string& Section, const ConfigSection& keyValuePairs) {
    ConfigManager::Serialize(Section, keyValuePairs);
}
bool ConfigHandler::ContainsSection(const std::string& Section) const {
    return ConfigManager::ContainsSection(Section);
}
bool ConfigHandler::ContainsSectionKey(const std::string& Section, const std::string& Key) const {
    return ConfigManager::ContainsSection(Section) && ConfigManager::ContainsSectionKey(Section, Key);
}
void ConfigHandler::RemoveSectionKey(const std::string& Section, const std::string& Key) {
    ConfigManager::RemoveSectionKey(Section, Key);
}
void ConfigHandler::RemoveSection(const std::string& Section) { ConfigManager::RemoveSection(Section); }
bool ConfigHandler::ExistFile(const std::string& file) const { return ConfigManager::ExistFile(file); }

// Indexes the keys gathered while reading files, not the table: a key seen twice is listed twice,
// and one added through Serialize is not listed. An index out of range gives an empty string.
std::string ConfigHandler::GetKey(int index) const {
    auto& keys = ConfigManager::ConfigKeysCache;
    if (index < 0 || index >= static_cast<int>(keys.size())) return {};
    return keys[static_cast<size_t>(index)];
}
int ConfigHandler::GetKeysCount() const { return static_cast<int>(ConfigManager::ConfigKeysCache.size()); }
// Counts the section's entries in the table as it is now, so unlike GetKeysCount it follows
// changes and removals.
int ConfigHandler::GetKeysSectionCount(const std::string& Section) const {
    return ConfigManager::GetSectionKeys(Section);
}

void ConfigHandler::ShowSpinner(float timeSpinning) {
    if (Spinner) StartSequence(Spin(timeSpinning));
}

engine::Sequence ConfigHandler::Spin(float seconds) {
    // The local reference makes sure the object switched off is the one that was switched on, even
    // if the Spinner field is changed during the wait. It is tested again afterwards because the
    // wait spans frames.
    engine::Ref<engine::GameObject> spinner = Spinner;
    if (spinner) spinner->SetActive(true);
    co_await engine::WaitForSecondsRealtime(seconds);
    if (spinner) spinner->SetActive(false);
}

} // namespace Corvane::Configuration
