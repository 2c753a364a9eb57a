// The real game program killed while it plays: at the moments its preferences writer begins a
// write and lands one (seen on the data folder through inotify), and at random moments. The file
// left behind must hold one whole frame of play: coins paid only with the order recorded, every
// shelf's count equal to its occupied rack positions, the items in packs, on racks and sold (the
// shelves' "…Sold" counts) adding up exactly to the items bought, and no record half-written.
//
// And two games on one data folder or one documents folder: the second refuses in one line and
// the first one's data is intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "tests/platform/io/TempFolder.h"
#include "tests/support/Sanitizers.h"

namespace {

using engine::PreferencesStore;
namespace fs = std::filesystem;

// When to kill: at the nth write begun or landed, or after some seconds; never: let it end.
struct KillAt {
    enum Kind { Never, WriteBegins, WriteLands, Seconds } kind = Never;
    int nth = 0;
    double seconds = 0;
};

struct GameProcess {
    int exitCode = -1; // -1: killed
    int begun = 0;     // temporary files the writer created
    int landed = 0;    // renames onto prefs.json
    double took = 0;
    std::string output;
};

// Runs the game on `data` with `args`, watching the folder. Unless `args` name one, the game's
// documents folder is one of its own beside the data folder.
GameProcess RunGame(const fs::path& data, const std::vector<std::string>& args, KillAt kill,
                    const char* videoDriver = nullptr) {
    GameProcess run;
    fs::create_directories(data);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    ::inotify_add_watch(watch, data.c_str(), IN_CREATE | IN_MOVED_TO);
    static std::atomic<int> serial{0};
    const fs::path log =
        data.parent_path() / (data.filename().string() + "-" + std::to_string(++serial) + ".out");
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (videoDriver) ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
        std::vector<std::string> all = {CORNER_BINARY, "--data-dir", data.string()};
        if (std::find(args.begin(), args.end(), "--documents-dir") == args.end())
            all.insert(all.end(), {"--documents-dir", data.string() + "-Documents"});
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(CORNER_BINARY, argv.data());
        ::_exit(127);
    }
    bool killed = false;
    int status = 0;
    for (;;) {
        pollfd p{watch, POLLIN, 0};
        ::poll(&p, 1, 2);
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(watch, buffer, sizeof buffer)) > 0) {
            for (char* at = buffer; at < buffer + n;) {
                auto* e = reinterpret_cast<inotify_event*>(at);
                const std::string name = e->len ? e->name : "";
                if ((e->mask & IN_CREATE) && name.rfind("prefs.json.tmp-", 0) == 0) ++run.begun;
                if ((e->mask & IN_MOVED_TO) && name == "prefs.json") ++run.landed;
                at += sizeof(inotify_event) + e->len;
            }
        }
        const double now =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool due = (kill.kind == KillAt::WriteBegins && run.begun >= kill.nth) ||
                         (kill.kind == KillAt::WriteLands && run.landed >= kill.nth) ||
                         (kill.kind == KillAt::Seconds && now >= kill.seconds);
        if (due && !killed) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
    }
    run.took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(watch);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    std::ifstream in(log);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::vector<std::string> Script(const char* name) {
    return {"--headless", "--script", std::string(CORNER_SOURCE_DIR) + "/tests/qa/" + name};
}

int IntOr(const PreferencesStore& s, const std::string& key, int fallback) {
    return s.HasKey(key) ? s.GetInt(key, fallback) : fallback;
}

// Rack positions stored as occupied, checking that each has its position.
int OccupiedOf(const PreferencesStore& s, const std::string& prefix, std::string& problems) {
    int occupied = 0;
    for (int i = 0; i < 16; ++i) {
        const std::string n = std::to_string(i);
        const bool active = s.GetInt(prefix + "Active_" + n, 0) == 1;
        const bool placed = s.HasKey(prefix + "PosX_" + n) && s.HasKey(prefix + "PosY_" + n) &&
                            s.HasKey(prefix + "PosZ_" + n);
        if (active != placed) problems += prefix + " position " + n + " half-written; ";
        occupied += active ? 1 : 0;
    }
    return occupied;
}

// Items still in the stored packs of an order panel, checking every entry is whole.
int ItemsInPacks(const PreferencesStore& s, const std::string& key, int perPack,
                 std::string& problems) {
    const int packs = IntOr(s, key + "_Amount", 0);
    int items = 0;
    for (int k = 0; k < packs; ++k) {
        const std::string e = key + "_Object_" + std::to_string(k);
        for (const char* f : {"_PosX", "_PosY", "_PosZ", "_RotX", "_RotY", "_RotZ"})
            if (!s.HasKey(e + f)) problems += e + f + " missing; ";
        items += IntOr(s, e + "_Items", perPack);
    }
    if (s.HasKey(key + "_Object_" + std::to_string(packs) + "_PosX"))
        problems += key + " has an entry past its amount; ";
    return items;
}

struct Scenario {
    const char* script;
    // Checks the game's own numbers for this script; appends what is wrong.
    std::function<void(const PreferencesStore&, std::string&)> check;
};

// The items customers took off a rack, as the file records them (absent: none yet).
int SoldOf(const PreferencesStore& s, const std::string& prefix) {
    return IntOr(s, prefix + "Sold", 0);
}

// demo.qa: 50 coins; three packs of four milk cartons for 30; four cartons onto the rack; a
// customer takes one and pays 131.
void CheckDemo(const PreferencesStore& s, std::string& problems) {
    const double cash = s.GetDouble("Cash", 50);
    const bool ordered = cash == 20 || cash == 151;
    if (!ordered && cash != 50) problems += "Cash " + std::to_string(cash) + " is no step of the visit; ";
    const int bought = ordered ? 12 : 0;
    const int inPacks = ItemsInPacks(s, "MilkOrder", 4, problems);
    const int onRack = OccupiedOf(s, "MilkPrefab", problems);
    const int sold = SoldOf(s, "MilkPrefab");
    // Coins paid for the order if and only if the order is recorded; no pack back full; every
    // item the customer took counted once.
    if (inPacks + onRack + sold != bought)
        problems += "bought " + std::to_string(bought) + " but " + std::to_string(inPacks) +
                    " in packs, " + std::to_string(onRack) + " on the rack and " +
                    std::to_string(sold) + " sold; ";
    if (sold > 1) problems += std::to_string(sold) + " sold to the one customer; ";
    // The customer takes its carton before it pays.
    if (cash == 151 && sold != 1) problems += "paid at the counter without the take; ";
}

// shop_open.qa: six stocked shelves of six items each (set before the first save, so every file
// holds them); customers take items and pay.
[[maybe_unused]] void CheckShop(const PreferencesStore& s, std::string& problems) {
    if (!s.HasKey("Cash")) return; // killed before the first save
    const double cash = s.GetDouble("Cash", 0);
    if (cash < 50 || std::fabs(cash * 100 - std::round(cash * 100)) > 1e-6)
        problems += "Cash " + std::to_string(cash) + "; ";
    int soldInAll = 0;
    for (const char* prefix : {"MilkPrefab", "ApplePrefab", "BananaPrefab", "OrangePrefab",
                               "EggManager_Prefab", "BeerPrefab"}) {
        const int onRack = OccupiedOf(s, prefix, problems);
        const int sold = SoldOf(s, prefix);
        soldInAll += sold;
        if (onRack + sold != 6)
            problems += std::string(prefix) + ": 6 stocked but " + std::to_string(onRack) +
                        " on the rack and " + std::to_string(sold) + " sold; ";
    }
    // Coins come in only for goods taken.
    if (cash > 50 && soldInAll == 0) problems += "paid with nothing sold; ";
}

// What every file left behind must satisfy, whatever the script.
void CheckFileLeftBehind(const fs::path& data, const Scenario& scenario, const std::string& when) {
    SCOPED_TRACE(std::string(scenario.script) + ", killed " + when);
    engine::LogCapture log;
    PreferencesStore s;
    ASSERT_TRUE(s.Load(data / PreferencesStore::kFileName)) << "the file does not load whole";
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 0);
    EXPECT_TRUE(engine::FileSystem::List(data, "prefs.json.*").empty());
    std::string problems;
    // Each counted shelf's count equals its occupied positions.
    for (const char* prefix : {"ApplePrefab", "BananaPrefab", "PinePrefab"})
        if (s.HasKey(std::string(prefix) + "Count") &&
            s.GetInt(std::string(prefix) + "Count") != OccupiedOf(s, prefix, problems))
            problems += std::string(prefix) + "Count is not its occupied positions; ";
    if (s.HasKey("EggManager_PrefabCount") &&
        s.GetInt("EggManager_PrefabCount") != OccupiedOf(s, "EggManager_Prefab", problems))
        problems += "EggManager_PrefabCount is not its occupied positions; ";
    scenario.check(s, problems);
    EXPECT_EQ(problems, "");
}

class GameCrashTest : public ::testing::Test {
protected:
    engine::test::TempFolder dir;
    int runs = 0;
    fs::path Fresh() { return dir / ("data" + std::to_string(++runs)); }
};

TEST_F(GameCrashTest, AKillAtASaveBoundaryOrAnyMomentLeavesOneWholeFrameOfPlay) {
#if defined(CORNER_UNDER_ASAN)
    // The sanitized game plays the ten-minute shop in about 18 s, but its kills (each run goes
    // on until its kill) took this test from 22 s to 146 s on two cores. The short visit still
    // gets every boundary there; the release build kills the shop as well.
    const Scenario scenarios[] = {{"demo.qa", CheckDemo}};
#else
    const Scenario scenarios[] = {{"demo.qa", CheckDemo}, {"shop_open.qa", CheckShop}};
#endif
    std::mt19937 random(1313);
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.script);
        // The whole script once: how many writes, how long.
        const fs::path whole = Fresh();
        const GameProcess full = RunGame(whole, Script(scenario.script), {});
        ASSERT_EQ(full.exitCode, 0) << full.output;
        ASSERT_GE(full.landed, 3) << "too few saves to test";
        CheckFileLeftBehind(whole, scenario, "never");

        // Every write boundary of the short demo; an even spread over the long shop.
        const int step = full.begun <= 24 ? 1 : full.begun / 5;
        int kills = 0;
        for (int nth = 1; nth <= full.begun; nth += step)
            for (auto kind : {KillAt::WriteBegins, KillAt::WriteLands}) {
                const fs::path data = Fresh();
                const GameProcess run = RunGame(data, Script(scenario.script), {kind, nth, 0});
                const std::string when = std::string(kind == KillAt::WriteBegins ? "as write "
                                                                                 : "after write ") +
                                         std::to_string(nth) +
                                         (kind == KillAt::WriteBegins ? " began" : " landed");
                if (run.exitCode != -1) continue; // the script ended first (its last writes)
                ++kills;
                if (engine::FileSystem::Exists(data / PreferencesStore::kFileName))
                    CheckFileLeftBehind(data, scenario, when);
            }
        std::uniform_real_distribution<double> moment(0.0, full.took);
        for (int i = 0; i < 4; ++i) {
            const fs::path data = Fresh();
            const double at = moment(random);
            const GameProcess run = RunGame(data, Script(scenario.script), {KillAt::Seconds, 0, at});
            if (run.exitCode != -1) continue;
            ++kills;
            if (engine::FileSystem::Exists(data / PreferencesStore::kFileName))
                CheckFileLeftBehind(data, scenario, "at " + std::to_string(at) + " s");
        }
        std::printf("%s: %d writes in %.2f s; %d kills checked\n", scenario.script, full.begun,
                    full.took, kills);
        EXPECT_GE(kills, 10);
    }
}

// The second game shares the first one's data folder, or only its documents folder (where the
// kit keeps its settings and data files): either way it refuses in one line naming the folder,
// windowed and headless, and writes nothing.
TEST_F(GameCrashTest, ASecondGameOnTheSameFolderRefusesInOneLineAndTheFirstKeepsItsData) {
    const fs::path script = dir / "first.qa";
    ASSERT_TRUE(engine::FileSystem::WriteAllText(
        script, "scene GamePlay\nprefs set Cash float 75.25\nprefs save\nwait 900\n"
                "expect pref Cash 75.25\n"));
    const fs::path documents = fs::absolute(dir / "Documents").lexically_normal();
    const std::vector<std::string> onDocuments = {"--documents-dir", documents.string()};
    struct Case {
        const char* name;
        bool sameData;       // the second game's data folder is the first one's
        const char* folder;  // as the refusal names it
    };
    for (const Case& c : {Case{"one data folder", true, "data folder"},
                          Case{"one documents folder", false, "documents folder"}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = Fresh();
        const fs::path other = c.sameData ? data : Fresh();
        const fs::path held = c.sameData ? fs::absolute(data).lexically_normal()
                                         : documents / "Corner Store";
        std::vector<std::string> firstArgs = {"--headless", "--script", script.string()};
        firstArgs.insert(firstArgs.end(), onDocuments.begin(), onDocuments.end());
        GameProcess first;
        std::thread game([&] { first = RunGame(data, firstArgs, {}); });
        // Once the first game has saved, it holds both folders.
        for (int i = 0; i < 2000 && !engine::FileSystem::Exists(data / PreferencesStore::kFileName); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const char* driver : {static_cast<const char*>(nullptr), "offscreen"}) {
            SCOPED_TRACE(driver ? "windowed" : "headless");
            std::vector<std::string> args = {"--seconds", "1"};
            if (!driver) args.insert(args.begin(), "--headless");
            args.insert(args.end(), onDocuments.begin(), onDocuments.end());
            // The second game's output goes beside its data folder.
            const GameProcess second = RunGame(other, args, {}, driver);
            EXPECT_EQ(second.exitCode, 1) << second.output;
            EXPECT_NE(second.output.find("another copy of the game is using the " +
                                         std::string(c.folder) + " '" + held.string() + "'"),
                      std::string::npos)
                << second.output;
            EXPECT_EQ(std::count(second.output.begin(), second.output.end(), '\n'), 1)
                << second.output;
            if (!c.sameData) {
                EXPECT_FALSE(engine::FileSystem::Exists(other / PreferencesStore::kFileName));
            }
        }
        game.join();
        EXPECT_EQ(first.exitCode, 0) << first.output;
        EXPECT_NE(first.output.find("1 passed, 0 failed"), std::string::npos) << first.output;
        PreferencesStore s;
        ASSERT_TRUE(s.Load(data / PreferencesStore::kFileName));
        EXPECT_EQ(s.GetDouble("Cash"), 75.25);
        // Both folders are free again once the first game has ended.
        std::vector<std::string> thirdArgs = {"--headless", "--seconds", "0.1"};
        thirdArgs.insert(thirdArgs.end(), onDocuments.begin(), onDocuments.end());
        const GameProcess third = RunGame(other, thirdArgs, {});
        EXPECT_EQ(third.exitCode, 0) << third.output;
    }
    // A documents folder that is the data folder itself is held by the one lock: no refusal of
    // the game by itself.
    const GameProcess alone =
        RunGame(documents / "Corner Store", {"--headless", "--seconds", "0.1", "--documents-dir",
                                             documents.string()},
                {});
    EXPECT_EQ(alone.exitCode, 0) << alone.output;
}

} // namespace
