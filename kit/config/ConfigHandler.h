#pragma once
// The component each kit scene carries to point the configuration at its file: on the kit manager
// object (with the game manager) in play scenes, on a menu object in the main menu. The other kit
// components reach the configuration through it. It also shows the saving spinner on request.
#include <string>

#include "kit/config/ConfigManager.h"
#include "platform/object/Component.h"

namespace engine {
class GameObject;
}

namespace Corvane::Configuration {

class ConfigHandler : public engine::Behaviour {
    CORNER_COMPONENT(ConfigHandler, engine::Behaviour)
public:
    std::string ConfigName = "GameConfig";
    FilePath savePath = FilePath::GameDataPath;
    bool showDebug = false;
    engine::Ref<engine::GameObject> Spinner;
    bool Error = false;

    void Awake() override;

    std::optional<std::string> Deserialize(const std::string& Section, const std::string& Key) const;
    template <class T> T Deserialize(const std::string& Section, const std::string& Key) const {
        return ConfigManager::Deserialize<T>(Section, Key);
    }
    std::optional<ConfigSection> DeserializeSection(const std::string& Section) const;
    void Serialize(const std::string& Section, const std::string& Key, const std::string& Value);
    void Serialize(const std::string& Section, const ConfigSection& keyValuePairs);
    bool ContainsSection(const std::string& Section) const;
    bool ContainsSectionKey(const std::string& Section, const std::string& Key) const;
    void RemoveSectionKey(const std::string& Section, const std::string& Key);
    void RemoveSection(const std::string& Section);
    bool ExistFile(const std::string& file) const;
    std::string GetKey(int index) const;
    int GetKeysCount() const;
    int GetKeysSectionCount(const std::string& Section) const;

    void ShowSpinner(float timeSpinning);

    // A stored "GameConfig" name is used as a file name only when it is a bare name: letters,
    // digits, '_', '-' and '.', not "." or "..", at most 64 characters.
    static bool IsBareFileName(const std::string& name);

private:
    engine::Sequence Spin(float seconds);
};

} // namespace Corvane::Configuration
