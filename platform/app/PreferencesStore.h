#pragma once
// The player's preferences: int, 32-bit float and string values under case-sensitive keys, kept in
// memory until Save. Game code goes through the process-wide store:
//     PreferencesStore::Current().GetFloat("Cash", 50)
//
// The file (prefs.json in the data folder) is JSON:
//     {"version": 1,
//      "values": {"Cash": {"type": "float", "value": 62.3},
//                 "Day": {"type": "int", "value": 3},
//                 "Name": {"type": "string", "value": "Ann"}}}
// Keys are written sorted. A float is written as the shortest decimal that reads back to exactly
// the same 32-bit value. Ints are 32-bit.
//
// Reading is forgiving per key and strict for the whole: a file that does not parse or has the
// wrong shape is moved aside to "<file>.corrupt-<UTC YYYYMMDD-HHMMSS>" and the store starts empty;
// a single bad entry (unknown type, value of the wrong kind, int out of range, float that is not a
// finite 32-bit number) is dropped with a warning and the rest is kept.
//
// Non-finite floats (NaN, infinities) have no JSON form, so SetFloat refuses them with a warning
// and keeps the previous value; that way nothing set in memory is lost at the next Save.
//
// Main thread only. Saving replaces the file atomically, so a crash during Save leaves the old or
// the new file, never a torn one.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferencesStore {
public:
    using Value = std::variant<int, float, std::string>;

    static constexpr const char* kFileName = "prefs.json";

    // An empty in-memory store: Save has nowhere to write until Load gives it a path.
    PreferencesStore() = default;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the file if anything changed since the last Load or Save; with nothing changed it
    // touches no file and returns true. On failure it logs an error, keeps the previous file and
    // stays dirty, so a later Save tries again.
    bool Save();

    // Replaces the contents with the file at `path` and remembers the path for Save. A missing
    // file is a first run: the store starts empty. Returns false when the file was damaged or
    // unreadable (moved aside, store empty); the store is usable either way.
    bool Load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    bool dirty() const { return dirty_; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

    // The process-wide store. Before Open or SetCurrent it is an in-memory store.
    static PreferencesStore& Current();
    // Loads `path` into a new current store. The previous current store is saved first if it has
    // unsaved changes and a file, so replacing it loses nothing.
    static PreferencesStore& Open(const std::filesystem::path& path);
    // Open on prefs.json in Application::persistentDataPath().
    static PreferencesStore& OpenDefault();
    // Makes `store` current (saving the previous one as Open does); null gives a fresh in-memory
    // store.
    static void SetCurrent(std::unique_ptr<PreferencesStore> store);

private:
    void set(const std::string& key, Value value);
    bool parse(const std::string& text, std::string& error);
    void moveAside(const std::string& reason);

    std::map<std::string, Value, std::less<>> values_;
    std::filesystem::path path_;
    bool dirty_ = false;
    // Set when a damaged file could not be moved aside: it is kept for someone to look at rather
    // than overwritten.
    bool saveBlocked_ = false;
};

} // namespace engine
