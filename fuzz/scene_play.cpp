// Scene files that load are also played: the scene goes live (every Awake and OnEnable with the
// fuzzed field values) and runs a few frames of every system, then unloads. Values the loader
// lets through (huge sizes, zero masses, odd enum numbers) must not crash the engine.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        Engine::Get().SetFixedFrameTime(1.0f / 60.0f);
        SceneManager::Install();
        return true;
    }();
    (void)installed;
    Scene* scene = World::Get().CreateScene("Fuzz", -1, "");
    std::vector<std::string> errors;
    if (!SceneLoader::LoadSceneText(std::string(fuzz::AsText(data, size)), "Fuzz.json", *scene,
                                    errors)) {
        World::Get().UnloadScene(*scene);
        return 0;
    }
    World::Get().SetActiveScene(scene);
    World::Get().ActivateScene(*scene);
    for (int i = 0; i < 3 && !Engine::Get().quitRequested(); ++i)
        Engine::Get().Frame();
    // Whatever the scene did (a quit, a scene load it asked for, held keys), the next input
    // starts afresh, as each test does.
    Engine::Get().Reset();
    SceneManager::Reset();
    Input::Reset();
    Application::ClearQuitRequest();
    return 0;
}
