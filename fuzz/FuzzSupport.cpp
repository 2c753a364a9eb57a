/*
 * Prepares the process before any fuzz input runs and gives the targets their shared helpers.
 * LLVMFuzzerInitialize fills the three globals in order: the program name, a fresh scratch folder,
 * then the assets path inside it. It fills that assets folder before pointing the engine at it,
 * and loads the layer names last, since they are read from there. Targets then reach the folders
 * through the accessors, store inputs with WriteFile and report through Fail, which ends the
 * process.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

#include "app/GameApp.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Assets.h"

namespace fuzz {
namespace {

std::string g_program;
std::filesystem::path g_scratch;
std::filesystem::path g_assets;

// Runs as an exit handler, where an escaping exception would end the program, so it uses the error
// code form and ignores the result.
void removeScratch() {
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
}

std::filesystem::path makeScratch() {
    std::filesystem::path base = "/dev/shm";
    // A missing folder fails this check just as an unwritable one does, so both fall back to the
    // system's temporary folder.
    if (::access(base.c_str(), W_OK) != 0) base = std::filesystem::temp_directory_path();
    // mkdtemp replaces the six X characters in place, so this must be a writable string, and
    // afterwards it holds the real folder name that is returned.
    std::string pattern = (base / "corner-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) Fail("cannot create a scratch folder under " + base.string());
    return pattern;
}

// The game's own assets, so that fuzzed variants of real scenes resolve their references, and
// one of each asset kind the game has none of yet.
void writeFixtureAssets() {
    std::error_code ec;
    // The copy comes first: WriteFile truncates, so a fixture below replaces a game asset of the
    // same path, while a copy onto an existing file would be an error.
    std::filesystem::copy(std::filesystem::path(CORNER_SOURCE_DIR) / "assets", g_assets,
                          std::filesystem::copy_options::recursive, ec);
    if (ec) Fail("cannot copy the game's assets: " + ec.message());
    WriteFile(g_assets / "templates/Crate.json", R"({"template": "Crate",
  "object": {"name": "Crate", "tag": "Pack",
    "components": [{"type": "BoxCollider", "size": [0.4, 0.3, 0.3]}],
    "children": [{"name": "Lid", "position": [0, 0.2, 0]}]}})");
    WriteFile(g_assets / "materials/Red.mat.json", R"({"color": "#FF0000", "emission": true})");
    WriteFile(g_assets / "meshes/Tri.mesh.json",
              R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0,1,2]})");
    WriteFile(g_assets / "rendertextures/Feed.rt.json", R"({"width": 64, "height": 32})");
    WriteFile(g_assets / "animation/Spin.anim.json", R"({"wrapMode": "Loop",
  "curves": [{"property": "localEulerAngles",
    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})");
    WriteFile(g_assets / "animation/Door.controller.json",
              R"({"parameters": [{"name": "open", "type": "Bool"}],
  "layers": [{"name": "Base", "states": [{"name": "Shut"}, {"name": "Open"}],
    "transitions": [{"from": "Shut", "to": "Open",
      "conditions": [{"parameter": "open", "mode": "If"}]}]}]})");
}

} // namespace

const std::string& ProgramName() { return g_program; }
const std::filesystem::path& Scratch() { return g_scratch; }
const std::filesystem::path& AssetsRoot() { return g_assets; }

void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    // The error is not checked here: without the folder the stream fails to open, and the test at
    // the end catches that.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffered bytes, so a late failure such as a full disk shows in the
    // stream state tested next.
    out.close();
    if (!out) Fail("cannot write " + path.string());
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    WriteFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The view does not own the bytes, is not null-terminated and may contain zero bytes; copy it if
// it must outlive the input.
std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz property broken: %s\n", message.c_str());
    // abort skips exit handlers, so removeScratch does not run and the scratch folder stays on
    // disk.
    std::abort();
}

} // namespace fuzz

// libFuzzer calls this once before the first input.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    if (*argc > 0) fuzz::g_program = std::filesystem::path((*argv)[0]).filename().string();
    // Loaders log every problem they find; millions of lines would only slow the run. Set
    // CORNER_FUZZ_VERBOSE to see them when replaying one input.
    engine::Log::SetConsoleEnabled(std::getenv("CORNER_FUZZ_VERBOSE") != nullptr);
    fuzz::g_scratch = fuzz::makeScratch();
    // Registered once g_scratch is set; exit handlers registered this late run before the globals
    // are destroyed, so the path is still valid.
    std::atexit(fuzz::removeScratch);
    fuzz::g_assets = fuzz::g_scratch / "assets";
    fuzz::writeFixtureAssets();
    engine::Assets::SetRoot(fuzz::g_assets.string());
    engine::Application::SetDataFolder((fuzz::g_scratch / "data").string());
    // The game's layer names, which its scenes use.
    if (!corner::LoadLayers()) fuzz::Fail("the game's layer file did not load");
    return 0;
}
