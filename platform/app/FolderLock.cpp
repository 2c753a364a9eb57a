/*
 * Turns flock on a lock file into a claim on a folder owned by one object: Acquire opens and locks
 * the file, fd_ holds the lock while it stays open, and Release or the destructor gives it back.
 */
#include "platform/app/FolderLock.h"

#include "platform/io/FileSystem.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

FolderLock::~FolderLock() { Release(); }

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder,
                                               std::string& error) {
    Release();
    FileSystem::CreateDirectories(folder, &error);
    const auto file = folder / kFileName;
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor, which would
    // hold the lock after the game itself has died.
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that is there already locks a folder we may not write to as well.
    if (fd < 0) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "could not open '" + file.string() +
                "': " + std::error_code(errno, std::generic_category()).message();
        return Result::NoLock;
    }
    int rc;
    do {
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // close may change errno, so the code from flock is kept first.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Busy;
        error = "could not lock '" + file.string() +
                "': " + std::error_code(err, std::generic_category()).message();
        return Result::NoLock;
    }
    fd_ = fd;
    return Result::Locked;
}

void FolderLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace engine
