// The JSON data files of the game, one fuzz program each, all built from this text: fuzz_NAME runs
// the entry NAME below (fuzz/CMakeLists.txt lists them). Each entry writes the input where the
// game looks for that file and reads it the way the game does; a refused file must say why.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameApp.h"
#include "fuzz/FuzzSupport.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimatorController.h"
#include "platform/nav/NavMeshBuildSettings.h"
#include "platform/object/LayerMask.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneManager.h"
#include "store/flow/StoreSettings.h"

using namespace engine;

namespace {

// One fuzz program's entry: the input is stored at `file`, then `read` gets the full path. Entries
// whose loader finds its own file ignore that argument.
struct Reader {
    std::string_view name;
    std::string_view file; // under the assets folder
    std::function<void(const std::string& path)> read;
};

// Loaders that return null on failure must then say why.
template <class Load> void loadOrExplain(const std::string& path, Load load) {
    std::string error;
    if (!load(path, error) && error.empty()) fuzz::Fail("a refused file gave no error");
}

const Reader kReaders[] = {
    {"build_list", "build.json",
     [](const std::string&) {
         std::vector<std::string> errors;
         if (!SceneManager::LoadBuildList(&errors) && errors.empty())
             fuzz::Fail("a refused build list gave no error");
     }},
    {"layers", "data/layers.json",
     [](const std::string&) {
         // The result is ignored, as a refusal is fine here; the reset keeps one input's layer
         // names from reaching the next.
         corner::LoadLayers();
         Layers::ResetNames();
     }},
    {"nav_settings", NavMeshBuildSettings::kFile,
     [](const std::string&) {
         NavMeshBuildSettings s = NavMeshBuildSettings::FromFile();
         std::vector<std::string> problems;
         // Checked whatever the file held, so even a broken file must leave settings that pass
         // Validate. Reading problems[0] relies on a failed Validate having listed at least one
         // problem.
         if (!s.Validate(NavMeshBuildSettings{}, problems))
             fuzz::Fail("navigation settings read from a file are out of range: " + problems[0]);
     }},
    {"store_settings", store::StoreSettings::File,
     [](const std::string&) { store::StoreSettings::Load(); }},
    {"animator_controller", "animation/Fuzz.controller.json",
     [](const std::string& path) {
         // Turns the loader's pointer into the bool that loadOrExplain expects; the loaded object
         // itself is not needed and is dropped at once.
         loadOrExplain(path, [](const std::string& p, std::string& e) {
             return AnimatorController::LoadFile(p, e) != nullptr;
         });
     }},
    {"animation_clip", "animation/Fuzz.anim.json",
     [](const std::string& path) {
         loadOrExplain(path, [](const std::string& p, std::string& e) {
             return AnimationClip::LoadFile(p, e) != nullptr;
         });
     }},
    {"material", "materials/Fuzz.mat.json",
     [](const std::string& path) {
         loadOrExplain(path, [](const std::string& p, std::string& e) {
             return Material::LoadFile(p, e) != nullptr;
         });
     }},
    {"mesh", "meshes/Fuzz.mesh.json",
     [](const std::string& path) {
         loadOrExplain(path, [](const std::string& p, std::string& e) {
             // Kept in a variable, unlike the other assets, because an accepted mesh must also
             // pass its own validation before it is released.
             auto mesh = Mesh::LoadFile(p, e);
             std::string problem;
             if (mesh && !mesh->Validate(problem))
                 fuzz::Fail("an accepted mesh does not validate: " + problem);
             return mesh != nullptr;
         });
     }},
    {"render_texture", "rendertextures/Fuzz.rt.json",
     [](const std::string& path) {
         loadOrExplain(path, [](const std::string& p, std::string& e) {
             return RenderTexture::LoadFile(p, e) != nullptr;
         });
     }},
};

// Finds this program's entry on the first call and keeps it for later inputs: "fuzz_mesh" matches
// the entry "mesh". The search must wait until LLVMFuzzerInitialize has set the program name, so
// it cannot run during static initialisation. The pointer stays good because the table lives as
// long as the program.
const Reader& reader() {
    static const Reader* found = [] {
        for (const Reader& r : kReaders)
            if ("fuzz_" + std::string(r.name) == fuzz::ProgramName()) return &r;
        // Fail never returns, so the lambda needs no return value after the loop.
        fuzz::Fail("no data file reader for the program '" + fuzz::ProgramName() + "'");
    }();
    return *found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Reader& r = reader();
    const auto path = fuzz::AssetsRoot() / std::string(r.file);
    // Replaces the previous input completely: 10 bytes written after a 100-byte input leave a
    // 10-byte file. For entries that use one of the game's own paths, it overwrites the scratch
    // copy, not the source asset.
    fuzz::WriteFile(path, data, size);
    r.read(path.string());
    return 0;
}
