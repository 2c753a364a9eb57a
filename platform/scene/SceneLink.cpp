/*
 * Lets scene data trigger a scene change: the name is looked up in the build list first, and a
 * known one is passed on to SceneManager.
 */
#include "platform/scene/SceneLink.h"

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"
#include "platform/scene/SceneManager.h"

namespace engine {

CORNER_REGISTER(SceneLink) { t.Method("LoadScene", &SceneLink::LoadScene); }

void SceneLink::LoadScene(const std::string& sceneName) {
    if (SceneManager::BuildIndexOf(sceneName) < 0) {
        Log::Error("SceneLink: there is no scene \"" + sceneName + "\" in the build list");
        return;
    }
    SceneManager::LoadScene(sceneName);
}

} // namespace engine
