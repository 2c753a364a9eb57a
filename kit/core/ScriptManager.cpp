#include "kit/core/ScriptManager.h"

#include "kit/config/InputController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Blur.h"
#include "platform/object/Reflect.h"

namespace Corvane {

using namespace engine;

CORNER_REGISTER(ScriptManager) {
    t.Field("m_GameManager", &ScriptManager::m_GameManager);
    t.Field("m_InputController", &ScriptManager::m_InputController);
    t.Field("MainCameraBlur", &ScriptManager::MainCameraBlur);
    t.Field("ArmsCameraBlur", &ScriptManager::ArmsCameraBlur);
    t.Field("SoundEffects", &ScriptManager::SoundEffects);
}

void ScriptManager::Awake() {
    scripts_.clear();
    if (m_InputController) scripts_.emplace_back(m_InputController.get());
    if (m_GameManager) scripts_.emplace_back(m_GameManager.get());
    // The item switcher (among the children), the interaction manager and the player functions (on
    // this object) and the game manager's inventory join the registry when those components exist
    // in the game; until then they are left out, and said so once.
    static bool reported = false;
    if (!reported) {
        reported = true;
        Log::Info("[ScriptManager] The item switcher, interaction manager, inventory and player functions "
                  "are not part of this game yet; GetScript skips them.");
    }
}

void ScriptManager::Start() {
    ScriptEnabledGlobal = true;
    ScriptGlobalState = true;
}

Component* ScriptManager::ReturnScript(const std::type_info& type) const {
    for (auto& s : scripts_)
        if (Component* c = s.get(); c && typeid(*c) == type) return c;
    return nullptr;
}

} // namespace Corvane
