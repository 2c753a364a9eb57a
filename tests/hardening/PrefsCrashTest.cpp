// The preferences file survives the game being killed at any moment of a save. A child process
// saves a known sequence of states as fast as it can and is killed with SIGKILL at random moments,
// 200 times; after each kill the file must load and hold exactly the state before or after the
// save that was interrupted.
#include "platform/app/PreferencesStore.h"

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <random>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace engine {
namespace {

// State `step` of the sequence. The name's length wanders over several write chunks, so kills land
// part way through multi-chunk writes too.
std::string nameFor(int step) {
    const std::size_t length =
        (static_cast<std::size_t>(step) * 7919u) % (3 * FileSystem::kWriteChunkSize);
    return std::string(length, static_cast<char>('a' + step % 26));
}
float cashFor(int step) { return 0.25f * static_cast<float>(step); }

void applyState(PreferencesStore& store, int step) {
    store.SetInt("Step", step);
    store.SetFloat("Cash", cashFor(step));
    store.SetString("Name", nameFor(step));
}

// What the child tells the parent: 'B' before a save of a step, 'E' once it returned.
struct Report {
    char what;
    int step;
};

void send(int fd, char what, int step) {
    Report r{what, step};
    // Reports are far below PIPE_BUF, so each write is whole.
    if (::write(fd, &r, sizeof r) != static_cast<ssize_t>(sizeof r)) ::_exit(3);
}

// The child: continues the sequence from whatever the file holds, saving without pause.
[[noreturn]] void runWriter(const std::filesystem::path& file, int fd) {
    PreferencesStore store;
    if (!store.Load(file)) ::_exit(2);
    int step = store.GetInt("Step", 0);
    for (;;) {
        ++step;
        applyState(store, step);
        send(fd, 'B', step);
        if (!store.Flush()) ::_exit(4);
        send(fd, 'E', step);
    }
}

struct WriterRun {
    int lastBegun = -1; // -1: no save began
    int lastEnded = -1;
    bool ok = false;
};

// Starts a writer, kills it `delay` after its first save began, and collects its reports.
WriterRun killWriterAfter(const std::filesystem::path& file, std::chrono::microseconds delay) {
    WriterRun run;
    int fds[2];
    if (::pipe(fds) != 0) return run;
    pid_t child = ::fork();
    if (child < 0) return run;
    if (child == 0) {
        ::close(fds[0]);
        runWriter(file, fds[1]);
    }
    ::close(fds[1]);
    std::vector<Report> reports;
    Report r{};
    // Wait for the first save to begin, so the kill never lands in the child's start-up.
    if (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) reports.push_back(r);
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r))
        reports.push_back(r);
    ::close(fds[0]);
    for (const Report& rep : reports)
        (rep.what == 'B' ? run.lastBegun : run.lastEnded) = rep.step;
    // Killed by us, not ended on its own (a failed load or save exits with a code).
    run.ok = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL && !reports.empty();
    return run;
}

TEST(PrefsCrashTest, AKillAtAnyMomentLeavesTheStateBeforeOrAfterTheSave) {
    test::TempFolder dir;
    const auto file = dir / PreferencesStore::kFileName;
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayUs(0, 15000);
    LogCapture log;

    int known = 0; // the step the file held after the previous kill
    int interrupted = 0, keptOld = 0, tookNew = 0;
    for (int kill = 0; kill < 200; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        WriterRun run = killWriterAfter(file, std::chrono::microseconds(delayUs(random)));
        ASSERT_TRUE(run.ok) << "the writer did not run until killed";
        const int before = run.lastEnded >= 0 ? run.lastEnded : known;
        const bool inSave = run.lastBegun > run.lastEnded;
        if (inSave) ++interrupted;

        PreferencesStore store;
        ASSERT_TRUE(store.Load(file));
        const int step = store.GetInt("Step", 0); // step 0: no file was ever saved
        if (inSave)
            ASSERT_TRUE(step == before || step == run.lastBegun)
                << "holds step " << step << "; the save of " << run.lastBegun
                << " was interrupted after " << before;
        else
            ASSERT_EQ(step, before);
        if (inSave) ++(step == before ? keptOld : tookNew);
        // Loading clears away the temporary file the killed save left beside the target.
        EXPECT_EQ(dir.Names().size(), step == 0 ? 0u : 1u) << dir.Names().back();
        if (step == 0) {
            EXPECT_TRUE(store.values().empty());
        } else {
            EXPECT_EQ(store.values().size(), 3u);
            EXPECT_EQ(store.GetFloat("Cash", -1), cashFor(step));
            EXPECT_EQ(store.GetString("Name", "?"), nameFor(step)) << "step " << step;
        }
        known = step;
    }
    // Nothing was ever damaged, so nothing was moved aside or dropped.
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_EQ(log.Count(LogType::Warning), 0);
    for (const auto& name : dir.Names())
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    // Most kills must have landed inside a save, or the test proved little.
    EXPECT_GE(interrupted, 100) << "kills inside a save: " << interrupted;
    std::printf("%d of 200 kills landed inside a save: %d kept the old state, %d the new one\n",
                interrupted, keptOld, tookNew);
}

} // namespace
} // namespace engine
