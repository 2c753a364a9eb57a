// Scene files through SceneLoader::LoadSceneText with every component of the game registered.
// A refused file must say why and leave nothing behind; an accepted one must have said nothing.
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Log.h"
#include "platform/object/Scene.h"
#include "platform/object/World.h"
#include "platform/scene/SceneLoader.h"

using namespace engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Scene* scene = World::Get().CreateScene("Fuzz", -1, "");
    std::vector<std::string> errors;
    bool ok = SceneLoader::LoadSceneText(std::string(fuzz::AsText(data, size)), "Fuzz.json", *scene,
                                         errors);
    for (const auto& e : errors)
        Log::Error(e); // as the game reports them
    if (!ok && errors.empty()) fuzz::Fail("a refused scene gave no error");
    if (ok && !errors.empty()) fuzz::Fail("an accepted scene reported: " + errors.front());
    if (!ok && scene->rootCount() != 0) fuzz::Fail("a refused scene left objects behind");
    World::Get().UnloadScene(*scene);
    return 0;
}
