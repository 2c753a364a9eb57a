/*
 * Turns the authored input map and the stored "Input" section into live bindings, and changes them
 * when the player picks a new key. Start builds one menu row and one binding for each entry. A
 * click on a row calls Rebind, after which Update waits for a key press and settles it through
 * RebindKey or BackRewrite. A key already in use opens a prompt, whose answer arrives through
 * Rewrite or BackRewrite. New keys go to the configuration first, and UpdateInputs then reads them
 * back into the bindings.
 */
#include "kit/config/InputController.h"

#include <algorithm>
#include <cctype>

#include "kit/config/ConfigHandler.h"
#include "kit/config/UICustomOptions.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Corvane::Configuration {

using namespace engine;

CORNER_REGISTER(InputController) {
    t.Field("inputMapper", &InputController::inputMapper);
    t.Field("inputsContent", &InputController::inputsContent);
    t.Field("inputObject", &InputController::inputObject);
    // After the ConfigHandler (which reads the file in Awake), before the options menu's Start.
    t.ExecutionOrder(-50);
}

namespace {

Text* textOf(Transform* t) { return t ? t->gameObject().GetComponent<Text>() : nullptr; }

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void InputController::Awake() {
    auto* handler = gameObject().GetComponent<ConfigHandler>();
    auto* options = gameObject().GetComponent<UICustomOptions>();
    // The links are set together or not at all, so Start reports a missing script whichever of the
    // two it is.
    if (handler && options) {
        configHandler = handler;
        Options = options;
    }
}

// Each early return leaves InputsList empty, so GetInput then answers KeyCode::None for every
// name.
void InputController::Start() {
    if (!configHandler || !Options) {
        Log::Error("Input Error: Missing ConfigHandler or UICustomOptions script in " + gameObject().name());
        return;
    }
    if (!inputMapper) {
        Log::Error("Input Error: Input Mapper field cannot be null!");
        return;
    }
    if (!inputsContent || !inputObject) {
        Log::Error("Input Error: There are fields which cannot be empty! (inputsContent or inputObject)");
        return;
    }
    bool hasSection = configHandler->ContainsSection("Input");
    if (!hasSection) Log::Error("Input Error: There are no \"Input\" section in Config File!");
    // A configuration error or a missing section makes the rows use the authored defaults and
    // store them.
    GenerateInputs(configHandler->Error || !hasSection);
}

// The label is the button's first child; null when the row has no button or the button has no such
// text.
Text* InputController::KeyText(const InputMap& map) {
    Button* button = map.InputButton.get();
    if (!button || button->transform().childCount() == 0) return nullptr;
    return textOf(button->transform().GetChild(0));
}

void InputController::GenerateInputs(bool useDefault) {
    const auto& entries = inputMapper->inputMap;
    if (configHandler->ContainsSection("Input") &&
        configHandler->GetKeysSectionCount("Input") > static_cast<int>(entries.size())) {
        // More stored keys than inputs: the section is stale. Start again from the defaults and
        // store them, rather than leaving every input unbound.
        Log::Warning("Input Error: the \"Input\" section holds more keys than there are inputs; the default "
                     "bindings are restored.");
        configHandler->RemoveSection("Input");
        useDefault = true;
    }
    for (const InputMaper& entry : entries) {
        GameObject* row = Instantiate(*inputObject, inputsContent.get());
        row->transform().SetLocalScale(Vector3::one());
        row->SetName(entry.InputName);
        row->SetActive(true);
        // The row template is expected to have the name label as child 0 and the key button as
        // child 1. A missing part is skipped, and the binding is still created.
        Transform& rt = row->transform();
        if (Text* label = rt.childCount() > 0 ? textOf(rt.GetChild(0)) : nullptr) label->SetText(upper(entry.InputName));
        Button* button = rt.childCount() > 1 ? rt.GetChild(1)->gameObject().GetComponent<Button>() : nullptr;
        Text* keyText = button && button->transform().childCount() > 0 ? textOf(button->transform().GetChild(0)) : nullptr;

        KeyCode key = entry.DefaultKey;
        if (useDefault) {
            configHandler->Serialize("Input", entry.InputName, KeyCodeName(key));
        } else {
            KeyCode stored = KeyCode::None;
            if (auto text = ConfigManager::ConfigDictionary.Find("Input")
                                ? ConfigManager::Deserialize("Input", entry.InputName)
                                : std::nullopt) {
                if (auto parsed = KeyCodeFromName(*text)) {
                    stored = *parsed;
                } else {
                    Log::Warning("Input Error: \"" + *text + "\" stored for " + entry.InputName +
                                 " is not a key name; using " + KeyCodeName(key) + ".");
                    // Made equal to the default so that the comparison below does nothing more;
                    // the default is stored right here.
                    stored = key;
                    configHandler->Serialize("Input", entry.InputName, KeyCodeName(key));
                }
            }
            // With default F and stored G, RewriteConfig puts F back into the configuration and
            // the row stays on F; without it the row takes G.
            if (stored != key) {
                if (inputMapper->RewriteConfig) configHandler->Serialize("Input", entry.InputName, KeyCodeName(key));
                else key = stored;
            }
        }
        if (keyText) keyText->SetText(KeyCodeName(key));
        if (button) {
            // The listener holds its own copy of the name, because it runs long after this loop
            // has ended.
            std::string name = entry.InputName;
            button->onClick.AddListener([this, name] { Rebind(name); }, this);
        }
        InputsList.emplace_back(entry.InputName, key, button);
    }
}

// With duplicate names the first binding wins.
KeyCode InputController::GetInput(const std::string& InputName) const {
    for (auto& m : InputsList)
        if (m.Input == InputName) return m.Key;
    return KeyCode::None;
}

bool InputController::ContainsInput(const std::string& name) const {
    return std::any_of(InputsList.begin(), InputsList.end(), [&](auto& m) { return m.Input == name; });
}

// Compares key names, since callers pass the text form that is also stored.
bool InputController::ContainsKey(const std::string& Key) const {
    return std::any_of(InputsList.begin(), InputsList.end(), [&](auto& m) { return KeyCodeName(m.Key) == Key; });
}

// Locks or frees the key rows together with Apply and Back, so the page cannot be applied or left
// halfway through a rebind.
void InputController::SetInteractable(bool on) {
    for (auto& m : InputsList)
        if (m.InputButton) m.InputButton->interactable = on;
    if (Options) {
        if (Options->ApplyButton) Options->ApplyButton->interactable = on;
        if (Options->BackButton) Options->BackButton->interactable = on;
    }
}

// Starts waiting for a key. The test of rebind lets just one row wait at a time, and also stops a
// second row of the same name from being taken.
void InputController::Rebind(const std::string& InputName) {
    for (auto& m : InputsList) {
        if (m.Input == InputName && !rebind) {
            Text* text = KeyText(m);
            buttonText = text;
            // Remembers what the row showed before "Press Key", so that a cancel can put it back.
            defaultKey = text ? text->GetText() : KeyCodeName(m.Key);
            if (text) text->SetText("Press Key");
            inputName = InputName;
            rebind = true;
        }
    }
    SetInteractable(false);
}

void InputController::FinishRebind() {
    buttonText = nullptr;
    inputName.clear();
    rebind = false;
    SetInteractable(true);
}

// Idle unless a row is waiting. Escape cancels, the row's present key changes nothing and is not
// stored again, and another key goes to RebindKey.
void InputController::Update() {
    if (!rebind) return;
    for (KeyCode code : AllKeyCodes()) {
        if (code == KeyCode::None || !Input::GetKeyDown(code)) continue;
        if (code == KeyCode::Escape) {
            BackRewrite();
        } else if (KeyCodeName(code) == defaultKey) {
            if (buttonText) buttonText->SetText(defaultKey);
            FinishRebind();
        } else {
            RebindKey(KeyCodeName(code));
        }
        break; // once the row is settled, later keys of this frame are ignored
    }
}

void InputController::RebindKey(const std::string& kcode) {
    if (!ContainsKey(kcode)) {
        // A free key is taken at once. It has to be stored before UpdateInputs runs, as that reads
        // the key from the configuration.
        if (buttonText) buttonText->SetText(kcode);
        SerializeInput(inputName, kcode);
        UpdateInputs();
        FinishRebind();
        return;
    }
    if (Options && Options->DuplicateInputGo) {
        GameObject& prompt = *Options->DuplicateInputGo;
        prompt.SetActive(true);
        if (prompt.transform().childCount() > 0)
            if (Text* text = textOf(prompt.transform().GetChild(0)))
                text->SetText("Input key \"" + kcode + "\" is already defined");
    }
    // Kept for the prompt's answer, which hands it back through UICustomOptions::Rewrite.
    // inputName, buttonText and defaultKey stay set for the same reason.
    if (Options) Options->RewriteKeycode = kcode;
    // Stops Update from reading keys while the prompt is open; the buttons stay locked until it is
    // answered.
    rebind = false;
}

// The player chose to take the key over. If "Use" shows E and the waiting row is to get E, "Use"
// is stored as "None" and the waiting row as E.
void InputController::Rewrite(const std::string& RewriteKeycode) {
    for (auto& m : InputsList) {
        Text* text = KeyText(m);
        // The waiting row still shows "Press Key", so it is not matched here and keeps its place.
        if (text && text->GetText() == RewriteKeycode) {
            text->SetText("None");
            SerializeInput(m.Input, "None");
        }
        if (m.InputButton) m.InputButton->interactable = true;
    }
    if (Options) {
        if (Options->ApplyButton) Options->ApplyButton->interactable = true;
        if (Options->BackButton) Options->BackButton->interactable = true;
    }
    if (buttonText) buttonText->SetText(RewriteKeycode);
    SerializeInput(inputName, RewriteKeycode);
    // Runs after both changes are stored, so the row that lost the key and the row that gained it
    // are refreshed together.
    UpdateInputs();
    inputName.clear();
    buttonText = nullptr;
}

// Serves both Escape during the wait and a refusal in the duplicate prompt, so it relies only on
// the remembered row and text.
void InputController::BackRewrite() {
    if (buttonText) buttonText->SetText(defaultKey);
    FinishRebind();
}

void InputController::SerializeInput(const std::string& input, const std::string& button) {
    if (configHandler) configHandler->Serialize("Input", input, button);
}

// Brings the live keys in line with the configuration. An input with no stored text keeps its key,
// and so does one whose text is not a key name. The row labels are not touched here.
void InputController::UpdateInputs() {
    for (auto& m : InputsList) {
        auto stored = ConfigManager::ConfigDictionary.Find("Input") ? ConfigManager::Deserialize("Input", m.Input)
                                                                    : std::nullopt;
        if (!stored || *stored == KeyCodeName(m.Key)) continue;
        if (auto key = KeyCodeFromName(*stored)) m.Key = *key;
        else Log::Warning("Input Error: \"" + *stored + "\" stored for " + m.Input + " is not a key name; kept " +
                          KeyCodeName(m.Key) + ".");
    }
}

} // namespace Corvane::Configuration
