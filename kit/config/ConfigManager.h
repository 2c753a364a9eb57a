#pragma once
// The kit's settings (input bindings, graphics, general options) as one process-wide table of
// sections, read from and written back to a small text file. Every scene's ConfigHandler points it
// at the file and re-merges the file into the table; every change rewrites the whole file from the
// table off the main thread (see ConfigWriter). Main thread only.
#include <optional>
#include <string>
#include <vector>

#include "kit/config/ConfigTable.h"
#include "kit/core/Parser.h"

namespace engine {
class EngineSystem;
}

namespace Corvane::Configuration {

enum class FilePath { GameDataPath = 0, DocumentsPath = 1 };

class ConfigManager {
public:
    // The engine system that hands the frame's pending write in before a scene unloads (ahead of
    // the worker tasks' join) and waits for writes at quit; the app puts it in the system list.
    static engine::EngineSystem& System();
    static inline std::string folderPath;
    static inline std::string fullPath;
    static inline bool enableDebug = false;
    static inline bool pathSet = false;
    static inline ConfigTable ConfigDictionary;
    static inline std::vector<std::string> ConfigKeysCache;

    static void EnableDebugging(bool Enabled);
    static void SetFilePath(FilePath Filepath);
    static void SetFilename(const std::string& Filename);

    static void Serialize(const std::string& Section, const std::string& Key, const std::string& Value);
    static void Serialize(const std::string& Section, const ConfigSection& keyValuePairs);
    static void CreateSection(const std::string& Section);

    static std::optional<std::string> Deserialize(const std::string& Section, const std::string& Key);
    // The stored value converted by Parser::Convert (which throws Helpers::ConversionError for
    // text that does not parse); T's default value when the section or key is missing.
    template <class T> static T Deserialize(const std::string& Section, const std::string& Key) {
        auto text = Deserialize(Section, Key);
        if (!text) return T{};
        return Helpers::Parser::Convert<T>(*text);
    }
    static std::optional<ConfigSection> DeserializeSection(const std::string& Section);
    static bool ContainsSection(const std::string& Section);
    static bool ContainsSectionKey(const std::string& Section, const std::string& Key);
    static int GetSectionKeys(const std::string& Section);
    static void RemoveSectionKey(const std::string& Section, const std::string& Key);
    static void RemoveSection(const std::string& Section);

    static bool ExistFile(const std::string& file);
    static bool ExistFileWithPath(const std::string& path, const std::string& file);
    static void RemoveFile(FilePath filePath, const std::string& file);
    static void DuplicateFile(FilePath filePath, const std::string& file, const std::string& duplicate);

    static std::string GetFolderPath(FilePath Filepath);
    static std::string GetFilepathRoot(FilePath Filepath);
    static std::string GetFileAndPath(FilePath filePath, const std::string& file);
    static std::string GetFileAndPathFolder(FilePath filePath, const std::string& folder, const std::string& file);
    static std::string CheckExtension(const std::string& file);

    // Hands in this frame's pending write now and waits until every write has ended (before the
    // file is read again or replaced, and in tests).
    static void WaitForWrites();
    // Hands in the pending write, if any (once a frame, from the main-thread queue).
    static void FlushPendingWrite();
    // When the file's newest write failed and nothing newer is on its way, writes the whole table
    // again (quietly: the failure was logged once). The engine system does this at most once a
    // second, and at quit, where a file that still cannot be written is logged as not saved.
    static void RetryFailedWrite();
    // Forgets the table and the path, as a new start of the game does (tests, and the engine's
    // reset; otherwise the table lives for the whole process).
    static void ResetForTests();

private:
    // Merges the file into the table; false when there is no file (yet).
    static bool ReadFromConfig();
    static void WriteConfig();
    static void ReplaceValues();
    static void Diagnostic(const std::string& line);
    // Changes of one frame are written together: the first marks the table and queues the flush.
    static inline bool writePending_ = false;
};

} // namespace Corvane::Configuration
