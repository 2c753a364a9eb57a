/*
 * Keeps one settings table in memory and moves it to and from a file. Choosing a file name merges
 * that file into the table; setting a value changes the table and marks a write, which the
 * main-thread queue later hands to ConfigWriter. Removals submit a compact rewrite at once and
 * wait for it. The state is static and shared by all callers, and pending writes are always
 * finished before the file is read, so older text cannot replace newer values.
 */
#include "kit/config/ConfigManager.h"

#include <chrono>

#include "kit/config/ConfigFormat.h"
#include "kit/config/ConfigWriter.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineSystem.h"
#include "platform/loop/MainThreadQueue.h"

namespace Corvane::Configuration {

using engine::FileSystem;
using engine::Log;

namespace {
// Settings files are a few KB; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxConfigBytes = 1024 * 1024;

// Ties the table to the engine's life: the frame's pending write is handed in before a scene
// unloads (ahead of the worker's join) and at quit, a file whose write failed is written again
// once a second until it lands and once more at quit, and an engine reset (a new start of the
// game) forgets the table as a new process would.
class ConfigSystem final : public engine::EngineSystem {
public:
    const char* systemName() const override { return "ConfigManager"; }
    void FrameUpdate(float) override {
        if (ConfigManager::fullPath.empty()) return;
        const auto now = std::chrono::steady_clock::now();
        if (now < nextRetry_) return;
        // Counted from this attempt, so a try at 10.0 s allows the next one at 11.0 s at the
        // earliest. The steady clock keeps the pace even if the system time is changed.
        nextRetry_ = now + std::chrono::seconds(1);
        ConfigManager::RetryFailedWrite();
    }
    void SceneUnloading(engine::Scene&) override { ConfigManager::FlushPendingWrite(); }
    void Shutdown() override {
        // The last write has to end before its outcome can be asked for.
        ConfigManager::WaitForWrites();
        if (ConfigManager::fullPath.empty() || !ConfigWriter::Failing(ConfigManager::fullPath))
            return;
        // This attempt is a quiet one, so the second Failing test below is what gets a lasting
        // failure into the log.
        ConfigManager::RetryFailedWrite();
        ConfigWriter::Flush();
        if (ConfigWriter::Failing(ConfigManager::fullPath))
            Log::Error("Config Error: the settings could not be saved to " +
                       ConfigManager::fullPath + "; the last changes are lost.");
    }
    void Reset() override { ConfigManager::ResetForTests(); }

private:
    std::chrono::steady_clock::time_point nextRetry_{};
};

} // namespace

engine::EngineSystem& ConfigManager::System() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid in the system list.
    static ConfigSystem system;
    return system;
}

void ConfigManager::Diagnostic(const std::string& line) {
    if (enableDebug) Log::Info(line);
}

void ConfigManager::EnableDebugging(bool Enabled) { enableDebug = Enabled; }

// Changes the folder only. Until SetFilename runs, writes still go to the old fullPath, while
// ExistFile already looks in the new folder.
void ConfigManager::SetFilePath(FilePath Filepath) {
    folderPath = GetFolderPath(Filepath);
    pathSet = true;
}

// The table is not emptied: values from the new file replace those with the same section and key,
// and the rest stay. Entries that came from the earlier file are therefore written to the new one
// with the next change.
void ConfigManager::SetFilename(const std::string& Filename) {
    FlushPendingWrite(); // a change still pending belongs to the file chosen before
    // Without an earlier SetFilePath call the game data folder is used.
    if (!pathSet) folderPath = GetFolderPath(FilePath::GameDataPath);
    fullPath = folderPath + CheckExtension(Filename);
    // The folder is made when there is no file to read yet (a first start), so the usual start
    // costs one open rather than a look at the folder as well.
    if (ReadFromConfig()) return;
    std::string error;
    if (!FileSystem::IsDirectory(folderPath) && !FileSystem::CreateDirectories(folderPath, &error))
        Log::Error("Config Error: " + error);
}

// With a path set, false means only that no file exists, which sends SetFilename on to create the
// folder. A file that is there but refused or unreadable is logged and still gives true, and the
// table keeps what it had.
bool ConfigManager::ReadFromConfig() {
    if (fullPath.empty()) return false;
    // A write still on its way would otherwise be read back as older values over newer ones.
    WaitForWrites();
    std::string text, error;
    bool refused = false;
    if (!FileSystem::ReadRegularFile(fullPath, text, kMaxConfigBytes, &error, &refused)) {
        if (refused) {
            Log::Error("Config Error: " + error + "; not read.");
            return true;
        }
        if (FileSystem::Exists(fullPath)) {
            Log::Error("Config Error: " + error);
            return true;
        }
        return false; // no file (yet): nothing to read
    }
    std::vector<std::string> problems;
    // The table and the key cache are both added to, so reading the same file again leaves one
    // entry per key in the table but lists its keys once more in the cache.
    ConfigFormat::Read(std::string_view(text), ConfigDictionary, ConfigKeysCache, problems);
    for (auto& p : problems) Log::Warning("Config Error: " + fullPath + ": " + p + "; skipped.");
    return true;
}

// The first change queues one flush and later ones return early. The flush submits the table as it
// stands by then, so ten Serialize calls in a frame cost one write.
void ConfigManager::WriteConfig() {
    if (fullPath.empty() || writePending_) return;
    writePending_ = true;
    engine::MainThreadQueue::Get().Post([] { FlushPendingWrite(); });
}

void ConfigManager::FlushPendingWrite() {
    // After an early flush, for example through WaitForWrites, the call still waiting in the queue
    // finds the flag down and does nothing.
    if (!writePending_) return;
    writePending_ = false;
    if (!fullPath.empty()) ConfigWriter::Submit(fullPath, ConfigDictionary, ConfigWriter::Form::Written);
}

void ConfigManager::ReplaceValues() {
    if (fullPath.empty()) return;
    // The rewrite holds every change so far, so a pending write has nothing left to add; it goes
    // through the same writer, after anything still queued.
    writePending_ = false;
    ConfigWriter::Submit(fullPath, ConfigDictionary, ConfigWriter::Form::Compact);
    // Unlike Serialize, a removal holds the caller until the writer has worked through its queue.
    WaitForWrites();
}

void ConfigManager::RetryFailedWrite() {
    // A pending write will carry the whole table anyway, so a retry beside it would add nothing.
    if (fullPath.empty() || writePending_ || !ConfigWriter::Failing(fullPath)) return;
    ConfigWriter::Submit(fullPath, ConfigDictionary, ConfigWriter::Form::Written, /*quiet=*/true);
}

void ConfigManager::WaitForWrites() {
    // The pending change must reach the writer first; otherwise Flush would end without having
    // waited for it.
    FlushPendingWrite();
    ConfigWriter::Flush();
}

void ConfigManager::Serialize(const std::string& Section, const std::string& Key, const std::string& Value) {
    ConfigDictionary.Update(Section, Key, Value);
    WriteConfig();
}

void ConfigManager::Serialize(const std::string& Section, const ConfigSection& keyValuePairs) {
    // An empty set leaves the table alone: the section is not created and no write is queued.
    if (keyValuePairs.empty()) {
        Diagnostic("<color=yellow>Dictionary is Empty!</color>");
        return;
    }
    for (auto& [k, v] : keyValuePairs) ConfigDictionary.Update(Section, k, v);
    WriteConfig();
}

void ConfigManager::CreateSection(const std::string& Section) {
    if (ConfigDictionary.Find(Section)) {
        Log::Error("Config Error: section \"" + Section + "\" already exists.");
        return;
    }
    // The new section starts with one placeholder entry, a single space as key and as value, so
    // GetSectionKeys gives 1 for it. No write is queued here; the section goes out with the next
    // one. On reading, the placeholder's key trims to nothing and the line is skipped.
    ConfigDictionary.sections.push_back({Section, {{" ", " "}}});
}

std::optional<std::string> ConfigManager::Deserialize(const std::string& Section, const std::string& Key) {
    const ConfigSection* keys = ConfigDictionary.Find(Section);
    if (!keys) {
        Diagnostic("<color=yellow>No section with this name found</color>");
        return std::nullopt;
    }
    if (const std::string* v = ConfigTable::Find(*keys, Key)) return *v;
    Diagnostic("<color=yellow>No key in this section found</color>");
    return std::nullopt;
}

// The caller gets a copy, so editing it does not change the table; Serialize is the way back in.
std::optional<ConfigSection> ConfigManager::DeserializeSection(const std::string& Section) {
    if (const ConfigSection* keys = ConfigDictionary.Find(Section)) return *keys;
    Diagnostic("<color=yellow>No section with this name found</color>");
    return std::nullopt;
}

bool ConfigManager::ContainsSection(const std::string& Section) {
    return ConfigDictionary.Find(Section) != nullptr;
}

bool ConfigManager::ContainsSectionKey(const std::string& Section, const std::string& Key) {
    const ConfigSection* keys = ConfigDictionary.Find(Section);
    return keys && ConfigTable::Find(*keys, Key);
}

// A missing section gives 0, the same as one without entries; ContainsSection tells the two apart.
int ConfigManager::GetSectionKeys(const std::string& Section) {
    const ConfigSection* keys = ConfigDictionary.Find(Section);
    return keys ? static_cast<int>(keys->size()) : 0;
}

void ConfigManager::RemoveSectionKey(const std::string& Section, const std::string& Key) {
    // The file is rewritten only if something was really removed, so an unknown key costs no disk
    // access.
    if (ConfigDictionary.RemoveKey(Section, Key)) ReplaceValues();
}

void ConfigManager::RemoveSection(const std::string& Section) {
    if (ConfigDictionary.RemoveSection(Section)) ReplaceValues();
}

bool ConfigManager::ExistFile(const std::string& file) { return ExistFileWithPath(folderPath, file); }

// The path and name are joined as they are, so path must end in a slash, as the results of
// GetFolderPath do.
bool ConfigManager::ExistFileWithPath(const std::string& path, const std::string& file) {
    const std::string full = path + CheckExtension(file);
    bool exists = FileSystem::Exists(full);
    Diagnostic("<color=" + std::string(exists ? "green" : "red") + ">" + full + "</color> ");
    return exists;
}

// Takes the name without its extension: .cfg is added even when the name has a dot, so a.b means
// the file a.b.cfg.
void ConfigManager::RemoveFile(FilePath filePath, const std::string& file) {
    const std::string full = GetFolderPath(filePath) + file + ".cfg";
    if (FileSystem::Exists(full)) {
        // A write still queued could bring the file back after the deletion. The table itself is
        // kept, so if this is the active file, the next change writes it anew.
        WaitForWrites();
        FileSystem::Delete(full);
        Diagnostic("<color=red>Config File Removed:</color> " + full);
    } else {
        Diagnostic("<color=yellow>Config File Not Found:</color> " + full);
    }
}

// The source name may carry its own extension, but the duplicate always gets .cfg: a.cfg and b
// copy a.cfg to b.cfg.
void ConfigManager::DuplicateFile(FilePath filePath, const std::string& file, const std::string& duplicate) {
    const std::string source = GetFolderPath(filePath) + CheckExtension(file);
    const std::string target = GetFolderPath(filePath) + duplicate + ".cfg";
    if (!FileSystem::Exists(source)) {
        Diagnostic("<color=yellow>Config File Not Found:</color> " + source);
        return;
    }
    // An existing target is left as it is, without a message.
    if (FileSystem::Exists(target)) return;
    // Lets the copy include changes that have not reached the disk yet.
    WaitForWrites();
    std::string error;
    if (!FileSystem::Copy(source, target, false, &error)) Log::Error("Config Error: " + error);
}

std::string ConfigManager::GetFolderPath(FilePath Filepath) {
    switch (Filepath) {
    case FilePath::GameDataPath: return GetFilepathRoot(Filepath) + "/Data/";
    case FilePath::DocumentsPath:
        return GetFilepathRoot(Filepath) + "/" + engine::Application::productName() + "/";
    }
    // Reached only for a value outside the enumerators.
    return {};
}

std::string ConfigManager::GetFilepathRoot(FilePath Filepath) {
    switch (Filepath) {
    case FilePath::GameDataPath: return engine::Application::persistentDataPath();
    case FilePath::DocumentsPath: return engine::Application::documentsPath();
    }
    return {};
}

std::string ConfigManager::GetFileAndPath(FilePath filePath, const std::string& file) {
    return GetFolderPath(filePath) + CheckExtension(file);
}

std::string ConfigManager::GetFileAndPathFolder(FilePath filePath, const std::string& folder,
                                                const std::string& file) {
    return GetFilepathRoot(filePath) + "/" + folder + "/" + CheckExtension(file);
}

// A dot anywhere counts as an extension: GameConfig becomes GameConfig.cfg, while v1.2 stays v1.2.
std::string ConfigManager::CheckExtension(const std::string& file) {
    return file.find('.') != std::string::npos ? file : file + ".cfg";
}

void ConfigManager::ResetForTests() {
    // Has to come before the clearing, because a pending write needs both the path and the table
    // and would be dropped once the path is empty.
    WaitForWrites();
    writePending_ = false;
    folderPath.clear();
    fullPath.clear();
    enableDebug = false;
    pathSet = false;
    ConfigDictionary = {};
    ConfigKeysCache.clear();
}

} // namespace Corvane::Configuration
