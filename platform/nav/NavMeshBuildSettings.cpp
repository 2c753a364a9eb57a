/*
 * Reads the agent and voxel settings from JSON and holds them to a single table of ranges. Each
 * table row ties a JSON key to a struct member, so reading and range checking work from the same
 * list of names. FromFile first copies numbers in unchecked, then Validate swaps each bad one for
 * the fallback's value. A scene's own settings pass through the same Validate, with the file's
 * values as the fallback.
 */
#include "platform/nav/NavMeshBuildSettings.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"
#include "platform/scene/Assets.h"

namespace engine {

const char* NavMeshBuildSettings::kFile = "data/navigation.json";

namespace {

// A setting needs a row in this table to be read from the file and checked; a key without one is
// reported as unknown.
struct Entry {
    const char* name;
    float NavMeshBuildSettings::*member;
    float min; // allowed range; the bounds a shop-scale agent can use
    float max;
    bool minExclusive; // sizes must be above zero, climb may be zero
};

// Voxels below 1 cm would make even a small shop a huge grid; slopes of 90 degrees or more
// mean walls are floors.
constexpr Entry kEntries[] = {
    {"agentRadius", &NavMeshBuildSettings::agentRadius, 0.0f, 10.0f, false},
    {"agentHeight", &NavMeshBuildSettings::agentHeight, 0.0f, 20.0f, true},
    {"agentClimb", &NavMeshBuildSettings::agentClimb, 0.0f, 10.0f, false},
    {"agentSlope", &NavMeshBuildSettings::agentSlope, 0.0f, 89.0f, false},
    {"cellSize", &NavMeshBuildSettings::cellSize, 0.01f, 5.0f, false},
    {"cellHeight", &NavMeshBuildSettings::cellHeight, 0.01f, 5.0f, false},
};

} // namespace

bool NavMeshBuildSettings::Validate(const NavMeshBuildSettings& fallback,
                                    std::vector<std::string>& problems) {
    bool ok = true;
    for (const Entry& e : kEntries) {
        float v = this->*e.member;
        // The lower bound depends on the row: 0 passes for agentClimb but fails for agentHeight,
        // whose minimum is exclusive.
        bool good = std::isfinite(v) && v <= e.max && (e.minExclusive ? v > e.min : v >= e.min);
        if (good) continue;
        ok = false;
        problems.push_back(std::string(e.name) + " must be " +
                           (e.minExclusive ? "above " : "at least ") + ToString(e.min) +
                           " and at most " + ToString(e.max) + " (was " + ToString(v) + ")");
        // The fallback's value is copied without a check of its own, so callers must pass settings
        // that are already in range.
        this->*e.member = fallback.*e.member;
    }
    return ok;
}

NavMeshBuildSettings NavMeshBuildSettings::FromFile(bool quiet) {
    NavMeshBuildSettings defaults;
    NavMeshBuildSettings s;
    std::string path = Assets::FullPath(kFile);
    if (!FileSystem::Exists(path)) return s;
    nlohmann::ordered_json doc;
    std::string error;
    auto report = [&](const std::string& problem) {
        if (!quiet) Log::Error(path + ": " + problem + "; using the default.");
    };
    if (!Json::ParseFile(path, doc, error)) {
        if (!quiet) Log::Error(path + ": " + error + "; using the default navigation settings.");
        return s;
    }
    if (!doc.is_object()) {
        if (!quiet) Log::Error(path + ": expected an object of settings; using the defaults.");
        return s;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Entry* entry = nullptr;
        for (const Entry& e : kEntries)
            if (it.key() == e.name) entry = &e;
        if (!entry) {
            report("unknown setting '" + it.key() + "'");
            continue;
        }
        if (!it.value().is_number()) {
            report(it.key() + " must be a number");
            continue;
        }
        // The range is not looked at yet. A cellSize of 0 is stored here, then Validate finds it
        // below 0.01, reports it and puts 0.15 back.
        s.*entry->member = it.value().get<float>();
    }
    std::vector<std::string> problems;
    s.Validate(defaults, problems);
    for (auto& p : problems)
        report(p);
    return s;
}

} // namespace engine
