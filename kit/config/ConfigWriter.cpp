/*
 * Keeps one queue of write requests for each file and empties it on a worker task, so callers do
 * not wait for the disk. Submit copies the table into the queue and starts a job only when the
 * file has none; the job, drain, writes the requests oldest first until the queue is empty. One
 * mutex guards the queues and the per-file flags, and it is not held while a file is being
 * written.
 */
#include "kit/config/ConfigWriter.h"

#include <atomic>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>

#include "kit/config/ConfigFormat.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/loop/WorkerTasks.h"

namespace Corvane::Configuration {
namespace {

struct Pending {
    ConfigTable table;
    ConfigWriter::Form form;
    bool quiet = false;
};

struct State {
    std::mutex mutex;
    std::map<std::string, std::deque<Pending>> pending; // requests per file, oldest first
    std::map<std::string, bool> scheduled;  // a job for the file is queued or running
    std::map<std::string, bool> failing;    // the newest ended write of the file failed
    std::atomic<int> writes{0};
};

// Built on first use, which C++ makes thread-safe, so callers need no set-up order.
State& state() {
    static State s;
    return s;
}

void drain(const std::string& path) {
    State& s = state();
    for (;;) {
        Pending next;
        {
            // Held only to take one request, so Submit can queue more while the write below runs.
            std::lock_guard lock(s.mutex);
            auto& queue = s.pending[path];
            if (queue.empty()) {
                // Cleared under the same lock that saw the empty queue. Were the lock released in
                // between, a Submit could still see a running job, start none, and leave its
                // request waiting.
                s.scheduled[path] = false;
                return;
            }
            next = std::move(queue.front());
            queue.pop_front();
        }
        std::string error;
        const bool ok = ConfigWriter::WriteNow(path, next.table, next.form, &error);
        bool wasFailing;
        {
            std::lock_guard lock(s.mutex);
            // A path seen for the first time reads as false, so a first successful write logs
            // nothing.
            wasFailing = s.failing[path];
            s.failing[path] = !ok;
        }
        if (!ok && !next.quiet)
            engine::Log::Error("Config Error: could not write " + path + ": " + error);
        else if (ok && wasFailing)
            engine::Log::Info("Config: " + path + " is written again.");
    }
}

} // namespace

void ConfigWriter::Submit(const std::string& path, const ConfigTable& table, Form form,
                          bool quiet) {
    State& s = state();
    bool start = false;
    {
        std::lock_guard lock(s.mutex);
        s.pending[path].push_back(Pending{table, form, quiet});
        if (!s.scheduled[path]) start = s.scheduled[path] = true;
    }
    // Started after the lock is released, because drain takes the same mutex.
    if (start) engine::WorkerTasks::Run([path] { drain(path); });
}

void ConfigWriter::Flush() { engine::WorkerTasks::JoinAll(); }

bool ConfigWriter::Failing(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Uses find, not the index operator, so asking about an unknown path adds no entry and gives
    // false.
    auto it = s.failing.find(path);
    return it != s.failing.end() && it->second;
}

bool ConfigWriter::WriteNow(const std::string& path, const ConfigTable& table, Form form,
                            std::string* error) {
    std::string text;
    if (form == Form::Written) {
        // The empty line before the first header alternates with each write: it is written when
        // the file being replaced began with a non-empty line.
        bool leadingBlank = false;
        // A missing file gives no leading blank. If the old file starts with "[Game]", the new one
        // starts with a blank line, and the write after that has none again.
        std::ifstream in(path);
        std::string first;
        if (in && std::getline(in, first)) leadingBlank = !first.empty();
        text = ConfigFormat::Write(table, leadingBlank);
    } else {
        text = ConfigFormat::WriteCompact(table);
    }
    bool ok = engine::FileSystem::WriteAtomic(path, text, error);
    state().writes.fetch_add(1);
    return ok;
}

int ConfigWriter::writesRun() { return state().writes.load(); }

} // namespace Corvane::Configuration
