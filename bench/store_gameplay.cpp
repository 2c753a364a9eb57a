// The whole "GamePlay" scene, headless, with the shop open and five customers walking: simulated
// seconds per wall-clock second on one core (target: at least 300x), the frame's time split
// between game components, physics and navigation, and the frame's cost against the same shop
// standing empty, measured in the same run. The shop saves as it goes; the main figures keep the
// data folder in memory, and a second set runs the same shop with its data folder on a real disk
// (the build folder), with the worst frame and the worst frame that saved, against the same
// frames in memory.
//
// A driver between frames keeps five customers in the shop: it lets every customer at the counter
// go at once (clearing its goods), sends idle agent customers on, and brings in a new customer of
// a kind the spawner offers whenever one has left. The player keeps the till from the counter view
// (an agent customer stops for as long as it sees the player, and a player who never moves, standing
// in the aisle, would keep it stopped: not a walking customer). Run it pinned to one core:
//     taskset -c 0 build/release/bench/bench_store_gameplay
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/CubeSwitcher.h"
#include "store/customers/InfoManager.h"
#include "store/customers/TriggerPause.h"
#include "store/hands/RaycastTagDetection.h"

using namespace engine;
using store::InfoManager;

namespace {

constexpr int kCustomers = 5;
constexpr double kFrame = 1.0 / 60.0;

// Six items on six shelves, as a player would have stocked them.
void StockShelves() {
    PreferencesStore& prefs = PreferencesStore::Current();
    struct Shelf {
        const char* prefix;
        const char* countKey;
    };
    for (Shelf s : {Shelf{"MilkPrefab", nullptr}, Shelf{"ApplePrefab", "ApplePrefabCount"},
                    Shelf{"OrangePrefab", nullptr}, Shelf{"BeerPrefab", nullptr},
                    Shelf{"EggManager_Prefab", "EggManager_PrefabCount"},
                    Shelf{"BananaPrefab", "BananaPrefabCount"}}) {
        for (int i = 0; i < 6; ++i)
            prefs.SetInt(std::string(s.prefix) + "Active_" + std::to_string(i), 1);
        if (s.countKey) prefs.SetInt(s.countKey, 6);
    }
    prefs.SetFloat("Cash", 50);
}

store::InfoManager* g_spawner = nullptr;
std::string g_dataDir;

int Live() {
    g_spawner->DropGoneCustomers();
    return static_cast<int>(g_spawner->activeCustomers.size());
}

// Keeps five customers walking: the counter never holds anyone.
void Drive() {
    if (store::TriggerPause* pause = store::TriggerPause::instance.get())
        if (pause->customerController && pause->customerController->isPausedByTrigger) {
            pause->resumemovement();
            for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
                Destroy(g);
        }
    for (auto* agent : FindObjectsOfType<store::AICharacterControl>())
        if (agent->isIdle && !agent->isIdlingDueToPlayer) {
            for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
                Destroy(g);
            agent->resume();
        }
    if (Live() >= kCustomers) return;
    const InfoManager::Templates* kinds[] = {
        &g_spawner->milkCustomerPrefabs,   &g_spawner->appleCustomerPrefabs,
        &g_spawner->orangeCustomerPrefabs, &g_spawner->beerCustomerPrefabs,
        &g_spawner->eggCustomerPrefabs,    &g_spawner->bananaCustomerPrefabs};
    const auto& kind = *kinds[Random::Range(0, 6)];
    if (kind.empty() || !kind[0]) return;
    const auto& pick = kind[Random::Range(0, static_cast<int>(kind.size()))];
    if (!pick) return;
    GameObject* c =
        Instantiate(*pick, g_spawner->spawnTransform->position(), Quaternion::identity());
    c->SetActive(true);
    g_spawner->activeCustomers.emplace_back(c);
}

bool StartShop();

bool Boot() {
    corner::Options o;
    o.headless = true;
    // The shop saves as it goes (every take from a shelf, every price); on a disk that is busy
    // with other work each save's sync costs milliseconds that have nothing to do with the game's
    // own cost, so the data folder goes to memory when the machine has a memory file system.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    o.dataDir = (base / ("corner-bench-store-" + std::to_string(::getpid()))).string();
    std::filesystem::remove_all(o.dataDir);
    g_dataDir = o.dataDir;
    Log::SetConsoleEnabled(false);
    if (!corner::Boot(o)) return false;
    return StartShop();
}

// The stocked shop, open, from the start of the scene.
bool StartShop() {
    StockShelves();
    // The same customers every run.
    Random::InitState(1);
    if (!SceneManager::LoadSceneNow("GamePlay")) return false;
    Engine::Get().Frame();
    Engine::Get().Frame();
    g_spawner = FindObjectOfType<InfoManager>();
    auto* shop = FindObjectOfType<store::CubeSwitcher>();
    if (!g_spawner || !shop) return false;
    shop->SwitchCubes();
    // The shopkeeper keeps the till from the counter view, as in a busy shop; a player standing
    // still in the aisle would hold any agent customer that sees it.
    auto* till = FindObjectOfType<store::RaycastTagDetection>();
    if (!till) return false;
    till->OnCounterButtonClick();
    return true;
}

struct Split {
    double wall = 0, game = 0, physics = 0, navigation = 0, walkers = 0, systems = 0;
    int frames = 0, customers = 0;
    double worst = 0, worstSaving = 0; // the longest frame, and the longest that saved
    int saving = 0;                    // frames that handed a save to the writer
};

// Moves the player's data to `folder` (the file as it stands) and goes on there.
void UseDataFolder(const std::filesystem::path& folder) {
    PreferencesStore& now = PreferencesStore::Current();
    now.Flush();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(now.path(), folder / PreferencesStore::kFileName,
                               std::filesystem::copy_options::overwrite_existing);
    PreferencesStore::Open(folder / PreferencesStore::kFileName);
}

// A data folder on a real disk: under the folder the benchmark runs in (the build folder).
std::filesystem::path DiskFolder() {
    return std::filesystem::current_path() / ("corner-bench-store-disk-" + std::to_string(::getpid()));
}

Split Run(double simulated, bool drive) {
    Engine& engine = Engine::Get();
    engine.SetTimingEnabled(true);
    Split s;
    int frames = static_cast<int>(simulated / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) {
        if (drive) Drive();
        const std::uint64_t commits = PreferencesStore::Current().commits();
        auto t0 = std::chrono::steady_clock::now();
        engine.Frame();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        s.wall += took;
        s.worst = std::max(s.worst, took);
        if (PreferencesStore::Current().commits() != commits) {
            ++s.saving;
            s.worstSaving = std::max(s.worstSaving, took);
        }
        const Engine::Timing& t = engine.lastTiming();
        s.physics += t.physics;
        s.game += (t.fixed - t.physics) + t.update + t.late;
        s.navigation += t.FrameSystem("Navigation");
        s.walkers += t.FrameSystem("services");
        s.systems += t.systems;
        s.customers += static_cast<int>(GameObject::FindGameObjectsWithTag("Customer").size());
    }
    s.frames = frames;
    engine.SetTimingEnabled(false);
    return s;
}

void BM_GamePlayFrameFiveCustomers(benchmark::State& state) {
    for (auto _ : state) {
        Drive();
        Engine::Get().Frame();
    }
}
BENCHMARK(BM_GamePlayFrameFiveCustomers)->Unit(benchmark::kMicrosecond);

// The same frames with the data folder on a real disk: every save is written, synced and renamed
// there, by the writer thread.
void BM_GamePlayFrameFiveCustomersDataOnDisk(benchmark::State& state) {
    const std::string memory = PreferencesStore::Current().path().parent_path().string();
    UseDataFolder(DiskFolder());
    double worst = 0;
    for (auto _ : state) {
        Drive();
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Frame();
        worst = std::max(worst,
                         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    UseDataFolder(memory);
}
BENCHMARK(BM_GamePlayFrameFiveCustomersDataOnDisk)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!Boot()) {
        std::fprintf(stderr, "GamePlay did not start\n");
        return 1;
    }
    Run(30, true); // five customers in the shop
    benchmark::RunSpecifiedBenchmarks();

    Split busy = Run(120, true);
    double perFrame = busy.wall / busy.frames;
    auto us = [&](double total) { return total / busy.frames * 1e6; };
    std::printf("GamePlay headless, shop open, %.1f customers walking on average: %.0f simulated "
                "s per wall-clock s (target >= 300x)\n",
                static_cast<double>(busy.customers) / busy.frames, kFrame / perFrame);
    std::printf("per frame %.1f us: game components %.1f us, physics %.1f us, navigation %.1f us, "
                "spline walkers %.1f us, other systems %.1f us, rest %.1f us\n",
                perFrame * 1e6, us(busy.game), us(busy.physics), us(busy.navigation),
                us(busy.walkers), us(busy.systems - busy.navigation - busy.walkers),
                us(busy.wall - busy.game - busy.physics - busy.systems));

    // The same shop with its data folder on a real disk, beside the same run in memory.
    {
        // Each from a freshly stocked shop, so customers keep taking goods and the shop saves.
        const std::string memory = PreferencesStore::Current().path().parent_path().string();
        auto measure = [](bool ok) {
            if (!ok) return Split{};
            Run(5, true);
            return Run(60, true);
        };
        Split inMemory = measure(StartShop());
        UseDataFolder(DiskFolder());
        Split onDisk = measure(StartShop());
        UseDataFolder(memory);
        auto figure = [](const char* where, const Split& s) {
            std::printf("data folder %s: %.0f simulated s per wall-clock s (target >= 300x); worst "
                        "frame %.2f ms, worst of the %d frames that saved %.2f ms (target <= 2 ms)\n",
                        where, kFrame / (s.wall / s.frames), s.worst * 1e3, s.saving,
                        s.worstSaving * 1e3);
        };
        figure("in memory", inMemory);
        figure("on disk", onDisk);
        std::printf("frame on disk / frame in memory: %.2fx\n",
                    (onDisk.wall / onDisk.frames) / (inMemory.wall / inMemory.frames));
    }

    // The baseline: the same shop, open, with nobody in it.
    for (auto& c : g_spawner->activeCustomers)
        if (c) Destroy(c.get());
    g_spawner->maxCustomers = 0;
    Engine::Get().Frame();
    Split empty = Run(60, false);
    double emptyFrame = empty.wall / empty.frames;
    std::printf("frame with five customers / frame of the empty shop: %.2fx (%.1f us vs %.1f us)\n",
                perFrame / emptyFrame, perFrame * 1e6, emptyFrame * 1e6);
    corner::Shutdown();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(g_dataDir, ignored);
    std::filesystem::remove_all(DiskFolder(), ignored);
    return 0;
}
