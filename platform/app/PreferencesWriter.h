#pragma once
// The one thread that writes preference files, so that a frame never waits for the disk. The
// main thread hands it a snapshot of a store's values; the writer turns it into the file's text,
// writes a temporary file, syncs it, renames it over the target and syncs the folder. Snapshots
// for the same file that queue up while it is busy are coalesced: only the newest is written.
// After a failed write of a file the writer leaves that file alone for a second (kRetryEvery),
// keeping only the newest snapshot queued for it meanwhile, so a disk that refuses every write is
// tried at most once a second whatever the frames hand over. Successful writes are never held.
//
// Results are only recorded here; the store reads them on the main thread and does the logging,
// so that log sinks never see another thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class PreferencesWriter {
public:
    // Turns a snapshot into the bytes of the file, or fails with an error (for example a file
    // that would be larger than its reader accepts).
    using Render = std::function<bool(std::string& bytes, std::string& error)>;

    struct Result {
        std::uint64_t generation = 0; // 0: nothing finished yet
        bool ok = true;
        std::string error;
    };

    // The least time between a failed write of a file and the next try at it.
    static constexpr std::chrono::milliseconds kRetryEvery{1000};

    static PreferencesWriter& Get();

    // Queues generation `generation` of the file at `path`, replacing a queued one for the same
    // file that has not started yet.
    void Submit(const std::filesystem::path& path, std::uint64_t generation, Render render);
    // Blocks until nothing is queued or being written (a snapshot held back after a failure is
    // tried when its second is up, so this can take up to kRetryEvery).
    void WaitIdle();
    // The last finished write of `path`.
    Result Finished(const std::filesystem::path& path);

    ~PreferencesWriter();

private:
    PreferencesWriter() = default;
    void Run();
    void EnsureThread(); // under lock_

    struct Job {
        std::uint64_t generation;
        Render render;
    };
    using Queue = std::map<std::filesystem::path, Job>;
    // The first queued file that is not held back after a failure (under lock_), or end().
    Queue::iterator NextDue(std::chrono::steady_clock::time_point now);

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    Queue queued_;
    std::map<std::filesystem::path, Result> finished_;
    // Files whose last write failed: not tried again before this moment.
    std::map<std::filesystem::path, std::chrono::steady_clock::time_point> heldUntil_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread thread_;
    long threadPid_ = 0; // a forked child has no writer thread, though it inherits this object
};

} // namespace engine
