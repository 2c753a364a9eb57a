#pragma once
// The player's script registry, on the object that holds the player's camera: the kit reaches the
// player's scripts (the input controller, later the item switcher, the interaction manager, the
// inventory, the game manager and the player functions) through GetScript<T>() instead of scene
// references. A registry entry whose component is not part of the game yet is skipped.
#include <typeinfo>
#include <vector>

#include "kit/core/Singleton.h"
#include "platform/object/Component.h"

namespace engine {
class AudioSource;
class Blur;
} // namespace engine

namespace Corvane::Configuration {
class InputController;
}

namespace Corvane {

class ScriptManager : public engine::Behaviour, public Singleton<ScriptManager> {
    CORNER_COMPONENT(ScriptManager, engine::Behaviour)
public:
    // Scene-set.
    engine::Ref<engine::Component> m_GameManager;
    engine::Ref<Configuration::InputController> m_InputController;
    engine::Ref<engine::Blur> MainCameraBlur;
    engine::Ref<engine::Blur> ArmsCameraBlur;
    engine::Ref<engine::AudioSource> SoundEffects;

    bool ScriptEnabledGlobal = false;
    bool ScriptGlobalState = false;

    void Awake() override;
    void Start() override;

    // The registered component of type T; null for a type the registry does not hold.
    template <class T> T* GetScript() const { return dynamic_cast<T*>(ReturnScript(typeid(T))); }
    engine::Component* ReturnScript(const std::type_info& type) const;

private:
    std::vector<engine::Ref<engine::Component>> scripts_;
};

} // namespace Corvane
