/*
 * Gives the engine whole-file reads and writes, folder operations and name matching, turning
 * failures into a false or empty result plus a message that fail() hands over or logs. The plain
 * reads share readWhole and the plain writes share writeWhole, while WriteAtomic goes through a
 * temporary file, a sync and a rename so that the target holds either the old or the new content.
 * RemoveAbandonedTemporaries later finds leftovers by the name pattern openTemp gives them. The
 * only shared state is the fault hook, guarded by a mutex, and the counter that numbers
 * temporaries.
 */
#include "platform/io/FileSystem.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the hook can be set even while other globals
// are still being initialised.
std::mutex& hookMutex() {
    static std::mutex m;
    return m;
}

// Access only while holding hookMutex. An empty function means no faults are injected.
std::function<bool(FaultPoint)>& hookSlot() {
    static std::function<bool(FaultPoint)> hook;
    return hook;
}

// Copied out of the lock so that a hook may itself use the file system.
bool faultAt(FaultPoint point) {
    std::function<bool(FaultPoint)> hook;
    {
        std::lock_guard lock(hookMutex());
        hook = hookSlot();
    }
    // With no hook set this is false, and the real operation goes ahead.
    return hook && hook(point);
}

// Either hands the message to the caller or, when the caller asked for none, logs it.
bool fail(std::string* error, std::string message) {
    if (error) {
        *error = std::move(message);
    } else {
        Log::Error("FileSystem: " + message);
    }
    // Always false, so that a caller can report and leave with a single return statement.
    return false;
}

// Appended piecewise: "'" + text + "'" trips a false -Wrestrict in GCC 12 at -O2.
std::string quoted(const fs::path& p) {
    std::string text = p.string();
    text.insert(text.begin(), '\'');
    text.push_back('\'');
    return text;
}

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Looks like a real I/O error, but is marked so that a test's fault is not mistaken for a failing
// disk.
std::string injected() { return errnoText(EIO) + " (injected fault)"; }

// Closes the file on early returns and ignores the result; writeWhole releases its handle first
// because there the result matters.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Serves both std::string and a byte vector. The data is gathered in a local container, so a
// failed read leaves the caller's untouched.
template <typename Container>
bool readWhole(const fs::path& path, Container& out, std::string* error) {
    FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail(error, "could not open " + quoted(path) + ": " + errnoText(errno));
    Container data;
    char buffer[64 * 1024];
    for (;;) {
        std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        data.insert(data.end(), buffer, buffer + n);
        // A short count means end of file or an error, and ferror below tells them apart. A file
        // of exactly 64 KiB takes a second, empty read to find its end.
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get()))
        return fail(error, "could not read " + quoted(path) + ": " + errnoText(errno));
    out = std::move(data);
    return true;
}

// The mode decides what happens to existing content: "wb" empties the file on opening, "ab" adds
// to its end. Both create a missing file, even for empty text, but not a missing folder.
bool writeWhole(const fs::path& path, std::string_view text, const char* mode, std::string* error) {
    FilePtr file(std::fopen(path.c_str(), mode));
    if (!file) return fail(error, "could not open " + quoted(path) + ": " + errnoText(errno));
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file.get()) != text.size())
        return fail(error, "could not write " + quoted(path) + ": " + errnoText(errno));
    // fclose flushes; a full disk often only shows here.
    if (std::fclose(file.release()) != 0)
        return fail(error, "could not write " + quoted(path) + ": " + errnoText(errno));
    return true;
}

// write may accept fewer bytes than asked, so the loop advances by what was taken and goes on with
// the rest. A signal that interrupts before anything is written is just retried. On false, errno
// still holds the cause for the caller's message.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Temporaries of WriteAtomic are "<target>.tmp-<pid>-<n>", so that the writer can be told.
const char* const kTempMark = ".tmp-";

// Creates a temporary file beside the target that no one else can be using.
int openTemp(const fs::path& target, fs::path& tempPath) {
    // Atomic, so threads writing the same target at once get different names.
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath += kTempMark + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        // O_EXCL makes creation fail if the name exists, even as a symbolic link, so another
        // writer's file is never opened. The umask still narrows the 0666.
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another number; a missing folder or denied access would fail
        // the same way each time.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    // The caller builds its message from errno, so it is set explicitly once the attempts run out.
    errno = EEXIST;
    return -1;
}

} // namespace

const char* ToString(FaultPoint point) {
    switch (point) {
    case FaultPoint::OpenTemp:
        return "OpenTemp";
    case FaultPoint::WriteChunk:
        return "WriteChunk";
    case FaultPoint::Sync:
        return "Sync";
    case FaultPoint::Rename:
        return "Rename";
    case FaultPoint::SyncDir:
        return "SyncDir";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// The error code overload does not throw; a path that cannot be examined counts as not existing.
// Links are followed, so a dangling one gives false.
bool FileSystem::Exists(const Path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const Path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// A folder that is already there counts as success, and missing parents are created as well.
bool FileSystem::CreateDirectories(const Path& path, std::string* error) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return fail(error, "could not create folder " + quoted(path) + ": " + ec.message());
    if (!fs::is_directory(path, ec))
        return fail(error, "could not create folder " + quoted(path) + ": a file is in the way");
    return true;
}

// Reads to the end with no size limit; ReadRegularFile is the variant with one.
bool FileSystem::ReadAllText(const Path& path, std::string& out, std::string* error) {
    return readWhole(path, out, error);
}

// Sets refused only when the file was turned down for its kind or its size, so a caller can tell
// that from an open or read error. On failure out keeps its old content.
bool FileSystem::ReadRegularFile(const Path& path, std::string& out, std::uintmax_t maxBytes,
                                 std::string* error, bool* refused) {
    if (refused) *refused = false;
    // Non-blocking, so that opening a FIFO returns at once; what was opened is checked with
    // fstat, so a file swapped after a look at its name cannot slip through.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(error, "could not open " + quoted(path) + ": " + errnoText(errno));
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(error, "could not read " + quoted(path) + ": " + errnoText(errno));
    if (!S_ISREG(st.st_mode)) {
        if (refused) *refused = true;
        return fail(error, quoted(path) + " is not a regular file");
    }
    // Turns an oversized file down before any memory is reserved for it. A file of exactly
    // maxBytes is accepted.
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        if (refused) *refused = true;
        return fail(error, quoted(path) + " is " + std::to_string(st.st_size) +
                               " bytes, more than the limit of " + std::to_string(maxBytes));
    }
    std::string data;
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(error, "could not read " + quoted(path) + ": " + errnoText(errno));
        }
        if (n == 0) break;
        // A file that grows while it is read still stops at the limit.
        if (data.size() + static_cast<std::size_t>(n) > maxBytes) {
            if (refused) *refused = true;
            return fail(error, quoted(path) + " grew past the limit of " +
                                   std::to_string(maxBytes) + " bytes while it was read");
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    out = std::move(data);
    return true;
}

bool FileSystem::ReadAllBytes(const Path& path, std::vector<std::uint8_t>& out,
                              std::string* error) {
    return readWhole(path, out, error);
}

// Splits on '\n' and drops one '\r' before it, so files with Windows line ends read the same.
// "a\r\n\nb" gives "a", "" and "b". A final newline adds no empty line, and an empty file gives no
// lines.
bool FileSystem::ReadAllLines(const Path& path, std::vector<std::string>& out, std::string* error) {
    std::string text;
    if (!readWhole(path, text, error)) return false;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a newline; start then moves past the end of the text and the loop
        // stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    out = std::move(lines);
    return true;
}

// Empties the file before writing, so a failure midway loses the old content; WriteAtomic avoids
// that.
bool FileSystem::WriteAllText(const Path& path, std::string_view text, std::string* error) {
    return writeWhole(path, text, "wb", error);
}

// Ends every line with '\n', the last one included, so ReadAllLines returns the same list as long
// as no line contains '\n' or ends in '\r'.
bool FileSystem::WriteAllLines(const Path& path, const std::vector<std::string>& lines,
                               std::string* error) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += '\n';
    }
    return writeWhole(path, text, "wb", error);
}

bool FileSystem::AppendAllText(const Path& path, std::string_view text, std::string* error) {
    return writeWhole(path, text, "ab", error);
}

bool FileSystem::WriteAtomic(const Path& path, const std::vector<std::uint8_t>& bytes,
                             std::string* error) {
    return WriteAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

// The order is what protects the target: write the temporary, sync it, close it, rename it over
// the target, then sync the folder. False from a step up to the rename means the old file is
// unchanged; false from the folder sync means the new content is already in place. If the path is
// a symbolic link, the rename replaces the link itself.
bool FileSystem::WriteAtomic(const Path& path, std::string_view bytes, std::string* error) {
    const std::string what = "could not replace " + quoted(path) + ": ";
    // A path such as "saves/" has no last component to replace.
    if (path.filename().empty()) return fail(error, what + "not a file name");

    if (faultAt(FaultPoint::OpenTemp))
        return fail(error, what + "could not create a temporary file: " + injected());
    Path temp;
    int fd = openTemp(path, temp);
    if (fd < 0) return fail(error, what + "could not create a temporary file: " + errnoText(errno));

    // Everything up to the rename leaves the target alone; undo only removes the temporary.
    auto abandon = [&](std::string reason) {
        // The reason was built before this call, so closing and unlinking cannot disturb the errno
        // it describes. The descriptor is -1 once closed and is not closed twice.
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return fail(error, what + reason);
    };

    // Keep the permissions of the file being replaced.
    struct stat old {};
    // For a new target stat fails, and the mode from openTemp stands. A failed fchmod does not
    // stop the write.
    if (::stat(path.c_str(), &old) == 0) (void)::fchmod(fd, old.st_mode & 07777);

    // Written in chunks so that the fault hook is asked before each one and can stop a write
    // partway. Empty content skips the loop and produces an empty file.
    for (std::size_t done = 0; done < bytes.size(); done += kWriteChunkSize) {
        std::size_t n = std::min(kWriteChunkSize, bytes.size() - done);
        if (faultAt(FaultPoint::WriteChunk))
            return abandon("could not write " + quoted(temp) + ": " + injected());
        if (!writeAll(fd, bytes.data() + done, n))
            return abandon("could not write " + quoted(temp) + ": " + errnoText(errno));
    }
    if (faultAt(FaultPoint::Sync))
        return abandon("could not sync " + quoted(temp) + ": " + injected());
    // Must come before the rename; otherwise a crash could leave the target's name on data that
    // never reached the disk.
    if (::fsync(fd) != 0)
        return abandon("could not sync " + quoted(temp) + ": " + errnoText(errno));
    int closed = ::close(fd);
    // Tells abandon that the descriptor is gone, whether or not close reported an error.
    fd = -1;
    if (closed != 0) return abandon("could not close " + quoted(temp) + ": " + errnoText(errno));

    if (faultAt(FaultPoint::Rename))
        return abandon("could not rename " + quoted(temp) + ": " + injected());
    if (::rename(temp.c_str(), path.c_str()) != 0)
        return abandon("could not rename " + quoted(temp) + ": " + errnoText(errno));

    // From here on the new content is in place; only its durability is in question.
    Path dir = path.parent_path();
    // A bare file name has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    const std::string syncWhat =
        "replaced " + quoted(path) + " but could not sync its folder " + quoted(dir) + ": ";
    if (faultAt(FaultPoint::SyncDir)) return fail(error, syncWhat + injected());
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return fail(error, syncWhat + errnoText(errno));
    // The rename is an entry in the folder, so the folder needs its own sync for it to survive a
    // power loss.
    int synced = ::fsync(dirFd);
    // Saved because the close that follows may change errno.
    int syncErr = errno;
    ::close(dirFd);
    if (synced != 0) return fail(error, syncWhat + errnoText(syncErr));
    return true;
}

// Returns how many files were deleted. It goes by the process id in the name: a temporary is
// removed if that process no longer exists or is this one. Because its own files count too, it
// must not run while this process is in WriteAtomic for the same target.
int FileSystem::RemoveAbandonedTemporaries(const Path& path, std::string* error) {
    if (path.filename().empty()) return 0;
    Path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string lead = path.filename().string() + kTempMark;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return 0;
    int removed = 0;
    for (const Path& temp : List(dir, lead + "*", error)) {
        // "<pid>-<n>" after the lead; anything else is not ours to remove.
        const std::string rest = temp.filename().string().substr(lead.size());
        const std::size_t dash = rest.find('-');
        // For "save.dat.tmp-412-7" the rest is "412-7" and the dash is at 3, so the pid is 412. A
        // rest with no dash, nothing before it, or any character besides digits and dashes is
        // skipped.
        if (dash == 0 || dash == std::string::npos ||
            rest.find_first_not_of("0123456789-") != std::string::npos)
            continue;
        long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
        // kill treats zero and negative ids as process groups. A number too large for strtol comes
        // back as the largest long and is dropped here as well.
        if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()) continue;
        // Signal 0 sends nothing and only checks that the process exists. Only ESRCH proves it
        // gone; a refusal for lack of permission means it is alive, so its file stays.
        const bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (!gone && pid != ::getpid()) continue;
        if (Delete(temp, error)) ++removed;
    }
    return removed;
}

// A missing file counts as deleted. The status is that of the link itself, so a link is removed
// and what it points to stays, even if that is a folder.
bool FileSystem::Delete(const Path& path, std::string* error) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() == fs::file_type::directory)
        return fail(error, "could not delete " + quoted(path) + ": it is a folder");
    // remove returns false without an error when the file vanished since the check, which is still
    // the wanted outcome.
    if (!fs::remove(path, ec) && ec)
        return fail(error, "could not delete " + quoted(path) + ": " + ec.message());
    return true;
}

// Removes the folder with everything in it; a missing folder is a success. A symbolic link to a
// folder is refused, because its own status is not that of a folder.
bool FileSystem::DeleteDirectory(const Path& path, std::string* error) {
    std::error_code ec;
    auto status = fs::symlink_status(path, ec);
    if (status.type() == fs::file_type::not_found) return true;
    if (status.type() != fs::file_type::directory)
        return fail(error, "could not delete folder " + quoted(path) + ": not a folder");
    // Not undone on an error: entries removed before it stay removed.
    fs::remove_all(path, ec);
    if (ec) return fail(error, "could not delete folder " + quoted(path) + ": " + ec.message());
    return true;
}

bool FileSystem::Copy(const Path& src, const Path& dst, bool overwrite, std::string* error) {
    const std::string what = "could not copy " + quoted(src) + " to " + quoted(dst) + ": ";
    std::error_code ec;
    // Links are followed here, so a link to a file can be copied; a folder fails with this same
    // message.
    if (!fs::is_regular_file(src, ec)) return fail(error, what + "no such file");
    if (fs::exists(dst, ec)) {
        if (!overwrite) return fail(error, what + "the destination already exists");
        if (fs::is_directory(dst, ec)) return fail(error, what + "the destination is a folder");
    }
    auto options = overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none;
    fs::copy_file(src, dst, options, ec);
    if (ec) return fail(error, what + ec.message());
    return true;
}

// Works for files and folders and never overwrites: rename alone would silently replace an
// existing file, so the destination is checked first. Link status is used so that a dangling link
// still counts as present at either end.
bool FileSystem::Move(const Path& src, const Path& dst, std::string* error) {
    const std::string what = "could not move " + quoted(src) + " to " + quoted(dst) + ": ";
    std::error_code ec;
    if (fs::symlink_status(src, ec).type() == fs::file_type::not_found)
        return fail(error, what + "no such file or folder");
    if (fs::symlink_status(dst, ec).type() != fs::file_type::not_found)
        return fail(error, what + "the destination already exists");
    fs::rename(src, dst, ec);
    if (!ec) return true;
    // Only a move between file systems is worth a copy; other errors would not be cured by one.
    if (ec != std::errc::cross_device_link) return fail(error, what + ec.message());

    // Another file system: copy, and remove the source only once the copy is complete.
    fs::copy(src, dst, fs::copy_options::recursive, ec);
    if (ec) {
        std::error_code ignored;
        // Removes the partial copy. The destination did not exist at the check above, and the
        // first error in ec is kept for the message.
        fs::remove_all(dst, ignored);
        return fail(error, what + ec.message());
    }
    fs::remove_all(src, ec);
    // At this point both copies may exist, the source perhaps only in part, and the result is
    // false although the destination is complete.
    if (ec) return fail(error, what + "copied, but could not remove the source: " + ec.message());
    return true;
}

// '*' stands for any run of characters, even an empty one, and '?' for exactly one byte; the rest
// must match exactly, case included. The whole name has to match, so an empty pattern fits only an
// empty name.
bool FileSystem::MatchWildcard(std::string_view name, std::string_view pattern) {
    // Greedy match that backtracks to the last '*' on a mismatch: linear in practice, no recursion.
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and where its run begins, taking the run as empty at first.
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (starP != std::string_view::npos) {
            // Lets the last star swallow one more character and tries again after it. For "a.b.c"
            // and "*.c", the '.' at 1 matches but 'b' is not 'c', so the star grows until the '.'
            // at 3 and the final 'c' fit.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match nothing, so "a*" fits "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Looks at this folder only, not below it, and returns full paths of regular files, including
// links to them. An empty result can mean no match or a failure, which only the error message
// tells apart.
std::vector<FileSystem::Path> FileSystem::List(const Path& dir, std::string_view pattern,
                                               std::string* error) {
    std::vector<Path> found;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        fail(error, "could not list " + quoted(dir) + ": " + ec.message());
        return found;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Separate from ec, so an entry that cannot be examined is skipped without ending or
        // failing the listing.
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc)) continue;
        if (MatchWildcard(it->path().filename().string(), pattern)) found.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, so the loop just stops; this
    // check keeps a partial list from passing as complete.
    if (ec) {
        fail(error, "could not list " + quoted(dir) + ": " + ec.message());
        return {};
    }
    // Directory order is unspecified; sorting by name makes the result repeatable.
    std::sort(found.begin(), found.end(), [](const Path& a, const Path& b) {
        return a.filename().string() < b.filename().string();
    });
    return found;
}

bool FileSystem::SetHidden(const Path&, bool) { return true; }

bool FileSystem::IsHidden(const Path&) { return false; }

// The optional keeps an empty file, size 0, apart from a failure. A folder or a missing file gives
// nullopt.
std::optional<std::uintmax_t> FileSystem::FileSize(const Path& path, std::string* error) {
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        fail(error, "could not read the size of " + quoted(path) + ": " + ec.message());
        return std::nullopt;
    }
    return size;
}

std::optional<fs::file_time_type> FileSystem::LastWriteTime(const Path& path, std::string* error) {
    std::error_code ec;
    auto time = fs::last_write_time(path, ec);
    if (ec) {
        fail(error, "could not read the write time of " + quoted(path) + ": " + ec.message());
        return std::nullopt;
    }
    return time;
}

// Replaces any earlier hook for the whole process. A faultAt call that has already copied the old
// one may still run it afterwards.
void FileSystem::SetFaultHook(std::function<bool(FaultPoint)> hook) {
    std::lock_guard lock(hookMutex());
    hookSlot() = std::move(hook);
}

void FileSystem::ClearFaultHook() {
    std::lock_guard lock(hookMutex());
    hookSlot() = nullptr;
}

} // namespace engine
