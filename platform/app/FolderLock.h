#pragma once
// One game per folder it writes (the data folder, the kit's documents folder): an advisory lock
// (flock) on a lock file in the folder, held for as long as the game runs. The system drops it
// when the process ends however it ends, so a crash never leaves the folder locked. Two locks of
// one process on the same folder exclude each other as well: take one lock per folder.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    static constexpr const char* kFileName = "corner-store.lock";

    enum class Result {
        Locked,   // this process holds the folder
        Busy,     // another process holds it
        NoLock,   // the lock file could not be opened (a read-only folder, say): not held
    };

    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Creates the folder if needed and tries the lock without waiting. `error` says why for
    // NoLock.
    Result Acquire(const std::filesystem::path& folder, std::string& error);
    void Release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace engine
