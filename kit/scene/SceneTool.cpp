/*
 * Loads a scene in the background and decides when it may take over. Each public load hands its
 * engine operation to begin, which stores it in the shared async with activation held back, and
 * then polls it once a frame. The held variant only raises LoadingDone and leaves the release to
 * AllowSceneActivation; the switch variant releases the scene itself. There is one async for the
 * process, so a new load replaces the handle of an earlier one.
 */
#include "kit/scene/SceneTool.h"

#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/scene/SceneManager.h"

namespace Corvane::Scene {

// A null operation means the scene could not be found; false then makes the callers skip their
// wait.
bool SceneTool::begin(std::shared_ptr<engine::AsyncOperation> op, LoadSceneMode mode,
                      const std::string& label) {
    engine::Time::SetTimeScale(1);
    if (mode == LoadSceneMode::Additive)
        engine::Log::Warning("[SceneTool] Additive loading is not supported; '" + label +
                             "' replaces the active scene");
    async = std::move(op);
    if (!async) {
        engine::Log::Error("[SceneTool] No scene '" + label + "' in the build list");
        return false;
    }
    async->priority = static_cast<int>(threadPriority);
    async->allowSceneActivation = false;
    return true;
}

engine::Sequence SceneTool::waitHeld() {
    while (async && !async->isDone()) {
        if (async->progress() >= 0.9f) {
            LoadingDone = true;
            break;
        }
        co_await engine::NextFrame();
    }
}

// Ends as soon as activation is allowed, not when the new scene is active, and leaves LoadingDone
// untouched.
engine::Sequence SceneTool::waitSwitch() {
    while (async && !async->isDone()) {
        if (async->progress() >= 0.9f) {
            async->allowSceneActivation = true;
            break;
        }
        co_await engine::NextFrame();
    }
}

engine::Sequence SceneTool::LoadSceneAsync(std::string scene, LoadSceneMode mode) {
    if (begin(engine::SceneManager::LoadSceneAsync(scene), mode, scene)) co_await waitHeld();
}

engine::Sequence SceneTool::LoadSceneAsync(int scene, LoadSceneMode mode) {
    if (begin(engine::SceneManager::LoadSceneAsync(scene), mode, std::to_string(scene)))
        co_await waitHeld();
}

engine::Sequence SceneTool::LoadSceneAsyncSwitch(std::string scene) {
    if (begin(engine::SceneManager::LoadSceneAsync(scene), LoadSceneMode::Single, scene))
        co_await waitSwitch();
}

engine::Sequence SceneTool::LoadSceneAsyncSwitch(int scene) {
    if (begin(engine::SceneManager::LoadSceneAsync(scene), LoadSceneMode::Single,
              std::to_string(scene)))
        co_await waitSwitch();
}

// Has no effect until a held load has reached its activation point.
void SceneTool::AllowSceneActivation() {
    if (LoadingDone && async) async->allowSceneActivation = true;
}

std::string SceneTool::GetCurrentScene() { return engine::SceneManager::activeSceneName(); }

} // namespace Corvane::Scene
