// Template files through SceneLoader::LoadTemplateText with every component of the game
// registered; an accepted template is then instantiated into a scene, as the game does.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> errors;
    GameObject* root =
        SceneLoader::LoadTemplateText(std::string(fuzz::AsText(data, size)), "Fuzz.json", errors);
    for (const auto& e : errors)
        Log::Error(e); // as the game reports them
    if (!root) {
        if (errors.empty()) fuzz::Fail("a refused template gave no error");
        return 0;
    }
    if (!errors.empty()) fuzz::Fail("an accepted template reported: " + errors.front());
    Scene* scene = World::Get().CreateScene("Fuzz", -1, "");
    World::Get().Clone(*root, nullptr, nullptr, nullptr, scene, true);
    World::Get().UnloadScene(*scene);
    World::Get().DestroyImmediate(root);
    return 0;
}
