#include "platform/app/PreferencesStore.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace engine {
namespace {

constexpr int kFormatVersion = 1;

// A double read from the file as a 32-bit float, refusing what a float cannot hold. Values a hair
// above FLT_MAX that still round to it (the shortest text of FLT_MAX is one) are accepted.
bool toFloat(double d, float& out) {
    if (!std::isfinite(d)) return false;
    const double roundsToInfinity = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    double magnitude = std::fabs(d);
    if (magnitude >= roundsToInfinity) return false;
    if (magnitude > FLT_MAX)
        out = d > 0 ? FLT_MAX : -FLT_MAX;
    else
        out = static_cast<float>(d);
    return true;
}

// The double to write for a float: the float's shortest decimal when that reads back to the very
// same float, else the float's exact value (always exact, only longer).
double toStoredDouble(float f) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, f);
    double d = 0;
    auto read = std::from_chars(text, written.ptr, d);
    float back = 0;
    if (written.ec == std::errc() && read.ec == std::errc() && toFloat(d, back) &&
        std::bit_cast<std::uint32_t>(back) == std::bit_cast<std::uint32_t>(f))
        return d;
    return static_cast<double>(f);
}

bool sameValue(const PreferencesStore::Value& a, const PreferencesStore::Value& b) {
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so that 0 and -0 count as a change (they are written differently).
    if (auto* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

std::unique_ptr<PreferencesStore>& currentSlot() {
    static std::unique_ptr<PreferencesStore> current;
    return current;
}

void saveCurrentIfDirty() {
    auto& slot = currentSlot();
    if (slot && slot->dirty() && !slot->path().empty()) slot->Save();
}

} // namespace

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void PreferencesStore::SetInt(const std::string& key, int value) { set(key, value); }

void PreferencesStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PreferencesStore: SetFloat(\"" + key +
                     "\") ignored a non-finite value; the previous value is kept");
        return;
    }
    set(key, value);
}

void PreferencesStore::SetString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

void PreferencesStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (sameValue(it->second, value)) return;
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

bool PreferencesStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferencesStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

bool PreferencesStore::Save() {
    if (!dirty_) return true;
    if (path_.empty()) {
        Log::Warning("PreferencesStore: nothing saved, this store is in memory only");
        return false;
    }
    if (saveBlocked_) {
        Log::Error("PreferencesStore: not saving over '" + path_.string() +
                   "', a damaged file that could not be moved aside");
        return false;
    }

    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        nlohmann::ordered_json entry = nlohmann::ordered_json::object();
        if (auto* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = toStoredDouble(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        values[key] = std::move(entry);
    }
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    root["version"] = kFormatVersion;
    root["values"] = std::move(values);

    std::string error;
    auto folder = path_.parent_path();
    if ((!folder.empty() && !FileSystem::CreateDirectories(folder, &error)) ||
        !FileSystem::WriteAtomic(path_, Json::Dump(root, 2) + "\n", &error)) {
        Log::Error("PreferencesStore: could not save '" + path_.string() + "': " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

bool PreferencesStore::Load(const std::filesystem::path& path) {
    values_.clear();
    path_ = path;
    dirty_ = false;
    saveBlocked_ = false;

    // A save killed part way left its temporary file; the target is whole either way.
    if (int n = FileSystem::RemoveAbandonedTemporaries(path); n > 0)
        Log::Info("PreferencesStore: removed " + std::to_string(n) +
                  " temporary file(s) of an interrupted save beside '" + path.string() + "'");

    std::error_code ec;
    auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;

    std::string text, error;
    if (!FileSystem::ReadAllText(path, text, &error) || !parse(text, error)) {
        values_.clear();
        moveAside(error);
        return false;
    }
    return true;
}

bool PreferencesStore::parse(const std::string& text, std::string& error) {
    nlohmann::ordered_json root;
    if (!Json::Parse(text, root, error)) return false;
    if (!root.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        error = "no \"version\" number";
        return false;
    }
    if (version->get<std::int64_t>() != kFormatVersion) {
        error = "unknown version " + version->dump();
        return false;
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        error = "no \"values\" object";
        return false;
    }

    for (const auto& [key, entry] : values->items()) {
        std::string why;
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (!entry.is_object() || type == entry.end() || value == entry.end() ||
            !type->is_string()) {
            why = "not a {\"type\", \"value\"} pair";
        } else if (*type == "int") {
            if (value->is_number_unsigned() &&
                value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
                values_[key] = static_cast<int>(value->get<std::uint64_t>());
            else if (value->is_number_integer() && !value->is_number_unsigned() &&
                     value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                     value->get<std::int64_t>() <= std::numeric_limits<int>::max())
                values_[key] = static_cast<int>(value->get<std::int64_t>());
            else
                why = "int value " + value->dump() + " is not a 32-bit integer";
        } else if (*type == "float") {
            float f = 0;
            if (value->is_number() && toFloat(value->get<double>(), f))
                values_[key] = f;
            else
                why = "float value " + value->dump() + " is not a finite 32-bit number";
        } else if (*type == "string") {
            if (value->is_string())
                values_[key] = value->get<std::string>();
            else
                why = "string value " + value->dump() + " is not a string";
        } else {
            why = "unknown type " + type->dump();
        }
        if (!why.empty())
            Log::Warning("PreferencesStore: '" + path_.string() + "': dropped key \"" + key +
                         "\": " + why);
    }
    return true;
}

void PreferencesStore::moveAside(const std::string& reason) {
    // Never overwrite an earlier damaged file, even one from the same second.
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + utcStamp();
    for (int n = 2; FileSystem::Exists(aside); ++n) {
        aside = path_;
        aside += ".corrupt-" + utcStamp() + "-" + std::to_string(n);
    }
    std::string error;
    if (FileSystem::Move(path_, aside, &error)) {
        Log::Error("PreferencesStore: '" + path_.string() + "' is damaged (" + reason +
                   "); moved it to '" + aside.string() + "' and starting from defaults");
        return;
    }
    saveBlocked_ = true;
    Log::Error("PreferencesStore: '" + path_.string() + "' is damaged (" + reason +
               ") and could not be moved to '" + aside.string() + "' (" + error +
               "); starting from defaults and leaving the file as it is");
}

PreferencesStore& PreferencesStore::Current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<PreferencesStore>();
    return *slot;
}

PreferencesStore& PreferencesStore::Open(const std::filesystem::path& path) {
    // Save first: the new store may read the very file the old one still has changes for.
    saveCurrentIfDirty();
    auto store = std::make_unique<PreferencesStore>();
    store->Load(path);
    currentSlot() = std::move(store);
    return *currentSlot();
}

PreferencesStore& PreferencesStore::OpenDefault() {
    return Open(std::filesystem::path(Application::persistentDataPath()) / kFileName);
}

void PreferencesStore::SetCurrent(std::unique_ptr<PreferencesStore> store) {
    saveCurrentIfDirty();
    currentSlot() = store ? std::move(store) : std::make_unique<PreferencesStore>();
}

} // namespace engine
