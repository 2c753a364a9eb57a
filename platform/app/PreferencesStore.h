#pragma once
// The player's preferences: int, float and string values under case-sensitive keys. Game code
// goes through the process-wide store:
//     PreferencesStore::Current().GetFloat("Cash", 50)
//
// The file (prefs.json in the data folder) is compact JSON, keys sorted:
//     {"values":{"Cash":{"type":"float","value":62.3},"Day":{"type":"int","value":3},
//      "Name":{"type":"string","value":"Ann"}},"version":1}
// Floats are kept at double precision in memory and in the file; a float set as a 32-bit value
// is kept as its shortest decimal, so files written with single-precision values read the same.
// Ints are 32-bit.
//
// Saving commits once per frame. Save() only asks for the store to be written; at the end of the
// frame (Engine::Frame calls CommitFrame) one snapshot of the whole store goes to the writer
// thread (PreferencesWriter), which writes a temporary file, syncs, renames and syncs the folder.
// So everything a frame changed reaches the disk together or not at all, and the frame never
// waits for the disk. Flush() commits and waits: quit, scene changes and restarts use it.
//
// A save that fails is logged once when it starts failing and once when it works again, and is
// tried again at most once a second; the values stay in memory meanwhile.
//
// Reading is forgiving per key and strict for the whole: a file that is not a regular file, is
// larger than kMaxFileBytes, does not parse or has the wrong shape is moved aside to
// "<file>.corrupt-<UTC YYYYMMDD-HHMMSS>" and the store starts empty; a single bad entry (unknown
// type, value of the wrong kind, int out of range, float that is not finite or beyond the float
// range) is dropped with a warning and the rest is kept. A getter asked for another type than the
// key holds logs one warning naming the key and returns its default (an int read as a float
// converts).
//
// Non-finite floats (NaN, infinities) have no JSON form, so SetFloat refuses them with a warning
// and keeps the previous value; that way nothing set in memory is lost at the next save.
//
// Main thread only (the writer thread sees snapshots, never the store).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferencesStore {
public:
    using Value = std::variant<int, double, std::string>;
    using Values = std::map<std::string, Value, std::less<>>;

    static constexpr const char* kFileName = "prefs.json";
    // The largest file the store reads; it never writes a larger one.
    static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

    // An empty in-memory store: Save has nowhere to write until Load gives it a path.
    PreferencesStore() = default;
    ~PreferencesStore();
    PreferencesStore(PreferencesStore&&) = default;
    PreferencesStore& operator=(PreferencesStore&&) = default;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    // The float at full precision (the coin wallet).
    double GetDouble(const std::string& key, double defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetDouble(const std::string& key, double value);
    void SetString(const std::string& key, std::string value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Asks for the store to be written at the end of this frame. With nothing changed since the
    // last save it asks for nothing. False when the store cannot save (in memory only, a damaged
    // file kept in place) or its saves are failing at the moment.
    bool Save();
    // The end of a frame: hands a snapshot to the writer if a save was asked for (and, while
    // saves fail, at most once a second). Also picks up the writer's results and logs changes.
    void CommitFrame();
    // Saves whatever is in memory and waits until the writer is done (the quit). True when the
    // file holds the store's values.
    bool Flush();
    // Hands over what Save asked for, without saving anything more, and waits until the writer
    // is done (a scene change). True when the file holds what was saved.
    bool WaitForWriter();
    // As a killed game: what was not handed to the writer is dropped (the store keeps it in
    // memory, but it will not be written); what was handed over is written.
    void Abandon();

    // Replaces the contents with the file at `path` and remembers the path for Save. A missing
    // file is a first run: the store starts empty. Returns false when the file was damaged or
    // unreadable (moved aside, store empty); the store is usable either way. Waits for the writer
    // first, so a file this process saved is read as saved.
    bool Load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }
    // Changed since the last Save().
    bool dirty() const { return dirty_; }
    // The file does not hold what was saved: a save is waiting, under way or failed.
    bool unsaved() const;
    // A save failed and none has worked since.
    bool failing() const { return failing_; }
    // Snapshots handed to the writer so far.
    std::uint64_t commits() const { return submitted_; }
    const Values& values() const { return values_; }

    // The file's text for `values` (compact JSON); false when it would be larger than
    // kMaxFileBytes.
    static bool Serialize(const Values& values, std::string& bytes, std::string& error);

    // The process-wide store. Before Open or SetCurrent it is an in-memory store.
    static PreferencesStore& Current();
    // Loads `path` into a new current store. The previous current store is flushed first if it
    // has unsaved changes and a file, so replacing it loses nothing.
    static PreferencesStore& Open(const std::filesystem::path& path);
    // Open on prefs.json in Application::persistentDataPath().
    static PreferencesStore& OpenDefault();
    // Makes `store` current (flushing the previous one as Open does); null gives a fresh
    // in-memory store.
    static void SetCurrent(std::unique_ptr<PreferencesStore> store);
    // Engine::Frame's last step: CommitFrame on the current store.
    static void CommitCurrent();

private:
    const Value* find(const std::string& key, const char* wanted) const;
    void set(const std::string& key, Value value);
    bool parse(std::string_view text, std::string& error);
    void moveAside(const std::string& reason);
    void submit();
    void collect();

    Values values_;
    std::filesystem::path path_;
    bool dirty_ = false;
    bool saveWanted_ = false; // a save was asked for and not handed to the writer yet
    std::uint64_t submitted_ = 0; // generations handed to the writer
    std::uint64_t written_ = 0;   // the newest generation the file holds
    std::uint64_t seen_ = 0;      // the newest writer result looked at
    bool failing_ = false;
    std::chrono::steady_clock::time_point lastFailure_{};
    // Set when a damaged file could not be moved aside: it is kept for someone to look at rather
    // than overwritten.
    bool saveBlocked_ = false;
    mutable std::set<std::string, std::less<>> warnedType_; // one warning per key
};

} // namespace engine
