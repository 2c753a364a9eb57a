#pragma once
// Binds the kit's input names ("Forward", "Use", "Flashlight"...) to keys: defaults from the
// authored input map, the player's choices from the configuration's "Input" section. Builds the key
// rows of the options menu's controls page and rebinds a row when the player presses a key. Lives on
// the same object as the ConfigHandler and the UICustomOptions; the scene's single instance.
#include <string>
#include <vector>

#include "kit/config/InputMap.h"
#include "kit/config/InputScriptable.h"
#include "kit/core/Singleton.h"
#include "platform/object/Component.h"

namespace engine {
class GameObject;
class Text;
class Transform;
} // namespace engine

namespace Corvane::Configuration {

class ConfigHandler;
class UICustomOptions;

class InputController : public engine::Behaviour, public Singleton<InputController> {
    CORNER_COMPONENT(InputController, engine::Behaviour)
public:
    engine::Ref<ConfigHandler> configHandler;
    engine::Ref<UICustomOptions> Options;
    engine::Ref<InputScriptable> inputMapper;
    engine::Ref<engine::Transform> inputsContent;
    engine::Ref<engine::GameObject> inputObject;

    std::vector<InputMap> InputsList;
    bool rebind = false;
    engine::Ref<engine::Text> buttonText;
    std::string inputName;
    std::string defaultKey;

    void Awake() override;
    void Start() override;
    void Update() override;

    // The key bound to the name; KeyCode::None (0) when no live binding has that name.
    engine::KeyCode GetInput(const std::string& InputName) const;
    bool ContainsInput(const std::string& inputName) const;
    bool ContainsKey(const std::string& Key) const;
    int Count() const { return static_cast<int>(InputsList.size()); }
    bool HasInputs() const { return Count() > 0; }

    void Rebind(const std::string& InputName);
    void RebindKey(const std::string& kcode);
    void Rewrite(const std::string& RewriteKeycode);
    void BackRewrite();
    void SerializeInput(const std::string& input, const std::string& button);
    void UpdateInputs();
    void RefreshInputs() { UpdateInputs(); }
    void GenerateInputs(bool useDefault);

private:
    void SetInteractable(bool on);
    void FinishRebind();
    static engine::Text* KeyText(const InputMap& map);
};

} // namespace Corvane::Configuration
