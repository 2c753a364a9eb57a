// The preferences file through PreferencesStore::Load. Whatever it accepts must survive a save and
// a second load unchanged (floats bit for bit); whatever it refuses must be moved aside intact.
#include <bit>
#include <cstring>
#include <string>
#include <system_error>

#include "fuzz/FuzzSupport.h"
#include "platform/app/PreferencesStore.h"
#include "platform/io/FileSystem.h"

using namespace engine;

namespace {

bool sameValues(const PreferencesStore& a, const PreferencesStore& b) {
    if (a.values().size() != b.values().size()) return false;
    for (const auto& [key, value] : a.values()) {
        auto it = b.values().find(key);
        if (it == b.values().end() || it->second.index() != value.index()) return false;
        if (auto* f = std::get_if<double>(&value)) {
            if (std::bit_cast<std::uint64_t>(*f) !=
                std::bit_cast<std::uint64_t>(std::get<double>(it->second)))
                return false;
        } else if (value != it->second) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto dir = fuzz::Scratch() / "prefs";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    const auto file = dir / PreferencesStore::kFileName;
    fuzz::WriteFile(file, data, size);

    PreferencesStore store;
    if (!store.Load(file)) {
        if (!store.values().empty()) fuzz::Fail("a refused file left values in the store");
        if (FileSystem::Exists(file)) fuzz::Fail("a refused file was not moved aside");
        auto aside = FileSystem::List(dir, "prefs.json.corrupt-*");
        std::string kept;
        if (aside.size() != 1 || !FileSystem::ReadAllText(aside.front(), kept) ||
            kept != fuzz::AsText(data, size))
            fuzz::Fail("the refused file was not kept as it was");
        return 0;
    }
    // Force a write of what was read, then read it back.
    store.SetInt("fuzz-dirty", 1);
    store.DeleteKey("fuzz-dirty");
    if (!store.Flush()) fuzz::Fail("saving an accepted store failed");
    PreferencesStore back;
    if (!back.Load(file)) fuzz::Fail("a file the store wrote did not load");
    if (!sameValues(store, back)) fuzz::Fail("values changed through a save and a load");
    return 0;
}
