#pragma once
// Whole-file helpers over std::filesystem. Nothing here throws: every call reports failure by its
// return value, and either fills the `error` text it was handed or, when it was handed none, logs
// an error line itself. Paths are std::filesystem::path, so plain strings work as well.
//
// The fault hook is for tests only; set and clear it on the main thread while no other thread is
// writing files.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The steps of FileSystem::WriteAtomic a test can make fail.
enum class FaultPoint {
    OpenTemp,   // creating the temporary file beside the target
    WriteChunk, // asked before each chunk of FileSystem::kWriteChunkSize bytes
    Sync,       // flushing the temporary file to disk
    Rename,     // moving the temporary file over the target
    SyncDir,    // flushing the folder so that the rename itself is durable
};

class FileSystem {
public:
    using Path = std::filesystem::path;

    // WriteAtomic writes in chunks of this size (the last one may be shorter).
    static constexpr std::size_t kWriteChunkSize = 64 * 1024;

    static bool Exists(const Path& path);
    static bool IsDirectory(const Path& path);
    // True when the folder exists afterwards (also when it was already there).
    static bool CreateDirectories(const Path& path, std::string* error = nullptr);

    static bool ReadAllText(const Path& path, std::string& out, std::string* error = nullptr);
    static bool ReadAllBytes(const Path& path, std::vector<std::uint8_t>& out,
                             std::string* error = nullptr);
    // Reads a regular file of at most `maxBytes`. Anything else (a folder, a FIFO, a device such
    // as /dev/zero) or a larger file is refused before a byte is read, with `*refused` set so the
    // caller can tell such a file from one it could not open at all.
    static bool ReadRegularFile(const Path& path, std::string& out, std::uintmax_t maxBytes,
                                std::string* error = nullptr, bool* refused = nullptr);
    // Lines split on '\n' with a trailing '\r' removed; a final line break ends the last line
    // rather than starting an empty one.
    static bool ReadAllLines(const Path& path, std::vector<std::string>& out,
                             std::string* error = nullptr);

    // Plain (not atomic) writes that create or truncate the file; use WriteAtomic for anything
    // that must survive a crash part way.
    static bool WriteAllText(const Path& path, std::string_view text, std::string* error = nullptr);
    // Every line is followed by '\n'.
    static bool WriteAllLines(const Path& path, const std::vector<std::string>& lines,
                              std::string* error = nullptr);
    static bool AppendAllText(const Path& path, std::string_view text,
                              std::string* error = nullptr);

    // Replaces the file so that a reader (or a restart after a crash) sees either the old or the
    // new content, never a mix: a temporary file beside the target is written, synced and renamed
    // over it, then the folder is synced. On a failure before the rename the target is untouched
    // and the temporary is removed. A failure of the final folder sync comes after the rename:
    // the target then already holds the complete new content, but its durability is not
    // confirmed, so the call still reports failure and the caller may simply write again.
    static bool WriteAtomic(const Path& path, std::string_view bytes, std::string* error = nullptr);
    static bool WriteAtomic(const Path& path, const std::vector<std::uint8_t>& bytes,
                            std::string* error = nullptr);

    // A WriteAtomic cut short by a crash or a kill leaves its temporary file beside the target.
    // Removes those of `path` whose writing process is gone (or is this one, whose pid a dead
    // process may have had); the target itself is never touched. Call it when this process is not
    // writing `path`. Returns how many were removed; failures to remove one are logged or put in
    // `error` and counted out.
    static int RemoveAbandonedTemporaries(const Path& path, std::string* error = nullptr);

    // Deleting what is not there succeeds. Delete refuses folders; DeleteDirectory removes a
    // folder with everything in it and refuses plain files.
    static bool Delete(const Path& path, std::string* error = nullptr);
    static bool DeleteDirectory(const Path& path, std::string* error = nullptr);
    // Copies a file; with overwrite false an existing destination is an error.
    static bool Copy(const Path& src, const Path& dst, bool overwrite,
                     std::string* error = nullptr);
    // Renames a file or folder; an existing destination is an error (nothing is replaced). Falls
    // back to copy and delete across file systems.
    static bool Move(const Path& src, const Path& dst, std::string* error = nullptr);

    // The files (not folders) directly inside `dir` whose names match `pattern`, where '?' is any
    // one character and '*' any run of characters; sorted by name (byte order). A missing folder
    // gives an empty list and an error.
    static std::vector<Path> List(const Path& dir, std::string_view pattern = "*",
                                  std::string* error = nullptr);
    static bool MatchWildcard(std::string_view name, std::string_view pattern);

    // Linux has no hidden attribute (a leading dot is a naming habit, not an attribute): SetHidden
    // does nothing and IsHidden is always false.
    static bool SetHidden(const Path& path, bool hidden);
    static bool IsHidden(const Path& path);

    static std::optional<std::uintmax_t> FileSize(const Path& path, std::string* error = nullptr);
    static std::optional<std::filesystem::file_time_type>
    LastWriteTime(const Path& path, std::string* error = nullptr);

    // Tests: the hook is asked at every step of WriteAtomic; returning true makes that step fail
    // as an I/O error would.
    static void SetFaultHook(std::function<bool(FaultPoint)> hook);
    static void ClearFaultHook();
};

const char* ToString(FaultPoint point);

} // namespace engine
