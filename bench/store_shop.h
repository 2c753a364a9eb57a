#pragma once
// The open "GamePlay" shop of the store benchmarks, headless: boot, stocked shelves, and a driver
// that keeps a chosen number of customers walking.
//
// Between frames the driver lets every customer at the counter go at once (clearing its goods),
// sends idle agent customers on, and brings in a new customer of a kind the spawner offers
// whenever fewer than the chosen number are in the shop, one at a time and at least
// kSpawnGap apart, so that they walk in a file as a busy shop's customers do rather than inside
// each other. Over the number (when it is lowered) the newest customers leave at once. The player
// keeps the till from the counter view (an agent customer stops for as long as it sees the player,
// and a player who never moves, standing in the aisle, would keep it stopped: not a walking
// customer).
//
// Spawning and destroying customers is part of the measured frames here, as it is in a game; the
// allocation tests leave it out (tests/alloc).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/CubeSwitcher.h"
#include "store/customers/InfoManager.h"
#include "store/customers/TriggerPause.h"
#include "store/hands/RaycastTagDetection.h"

namespace corner::bench {

class StoreShop {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kSpawnGap = 1.0f; // game seconds between two customers coming in

    // Where each frame's time went (sums over the frames run).
    struct Split {
        double wall = 0, game = 0, physics = 0, navigation = 0, walkers = 0, systems = 0;
        int frames = 0;
        long customers = 0;                // summed over frames
        double worst = 0, worstSaving = 0; // the longest frame, and the longest that saved
        int saving = 0;                    // frames that handed a save to the writer
        double perFrame() const { return frames ? wall / frames : 0; }
        double meanCustomers() const { return frames ? static_cast<double>(customers) / frames : 0; }
    };

    // Boots the game in a fresh data folder and opens the shop with six shelves stocked. The
    // shop saves as it goes (every take from a shelf, every price); on a disk busy with other work
    // each save's sync costs milliseconds that have nothing to do with the game's own cost, so the
    // data folder goes to memory when the machine has a memory file system.
    bool Boot(const std::string& assets = {}) {
        corner::Options o;
        o.headless = true;
        o.assets = assets;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        dataDir_ = (base / ("corner-bench-store-" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dataDir_);
        o.dataDir = dataDir_;
        o.documentsDir = dataDir_ + "/Documents";
        engine::Log::SetConsoleEnabled(false);
        if (!corner::Boot(o)) return false;
        return StartShop();
    }

    // The stocked shop, open, from the start of the scene.
    bool StartShop() {
        StockShelves();
        engine::Random::InitState(1); // the same customers every run
        if (!engine::SceneManager::LoadSceneNow("GamePlay")) return false;
        engine::Engine::Get().Frame();
        engine::Engine::Get().Frame();
        spawner_ = engine::FindObjectOfType<store::InfoManager>();
        auto* shop = engine::FindObjectOfType<store::CubeSwitcher>();
        if (!spawner_ || !shop) return false;
        shop->SwitchCubes();
        // The shopkeeper keeps the till from the counter view, as in a busy shop.
        auto* till = engine::FindObjectOfType<store::RaycastTagDetection>();
        if (!till) return false;
        till->OnCounterButtonClick();
        // The spawner's own cycle would add customers beyond the number chosen here.
        spawner_->maxCustomers = 0;
        return true;
    }

    void Shutdown() {
        corner::Shutdown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
        std::filesystem::remove_all(DiskFolder(), ignored);
    }

    // Moves the player's data to `folder` (the file as it stands) and goes on there.
    static void UseDataFolder(const std::filesystem::path& folder) {
        engine::PreferencesStore& now = engine::PreferencesStore::Current();
        now.Flush();
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(now.path(), folder / engine::PreferencesStore::kFileName,
                                   std::filesystem::copy_options::overwrite_existing);
        engine::PreferencesStore::Open(folder / engine::PreferencesStore::kFileName);
    }
    // A data folder on a real disk: under the folder the benchmark runs in (the build folder).
    static std::filesystem::path DiskFolder() {
        return std::filesystem::current_path() /
               ("corner-bench-store-disk-" + std::to_string(::getpid()));
    }

    store::InfoManager& spawner() { return *spawner_; }

    int Live() {
        spawner_->DropGoneCustomers();
        return static_cast<int>(spawner_->activeCustomers.size());
    }

    // The number of customers the driver keeps in the shop.
    void SetCustomers(int n) { wanted_ = n; }

    // Between two frames: keeps the chosen number walking. True when it served, brought in or sent
    // away a customer (objects were cloned or destroyed).
    bool Drive() {
        using engine::GameObject;
        bool changed = false;
        if (store::TriggerPause* pause = store::TriggerPause::instance.get())
            if (pause->customerController && pause->customerController->isPausedByTrigger) {
                pause->resumemovement();
                ClearCounter();
                changed = true;
            }
        for (auto* agent : engine::FindObjectsOfType<store::AICharacterControl>())
            if (agent->isIdle && !agent->isIdlingDueToPlayer) {
                ClearCounter();
                agent->resume();
                changed = true;
            }
        auto& live = spawner_->activeCustomers;
        int count = Live();
        while (count > wanted_) {
            if (live.back()) engine::Destroy(live.back().get());
            live.pop_back();
            --count;
            changed = true;
        }
        const float now = engine::Time::time();
        if (count >= wanted_ || now - lastSpawn_ < kSpawnGap) return changed;
        const store::InfoManager::Templates* kinds[] = {
            &spawner_->milkCustomerPrefabs,   &spawner_->appleCustomerPrefabs,
            &spawner_->orangeCustomerPrefabs, &spawner_->beerCustomerPrefabs,
            &spawner_->eggCustomerPrefabs,    &spawner_->bananaCustomerPrefabs};
        const auto& kind = *kinds[engine::Random::Range(0, 6)];
        if (kind.empty() || !kind[0]) return changed;
        const auto& pick = kind[engine::Random::Range(0, static_cast<int>(kind.size()))];
        if (!pick) return changed;
        GameObject* c = engine::Instantiate(*pick, spawner_->spawnTransform->position(),
                                            engine::Quaternion::identity());
        c->SetActive(true);
        live.emplace_back(c);
        lastSpawn_ = now;
        return true;
    }

    // Runs `simulated` seconds of frames (driving between them when `drive`), timing each frame.
    Split Run(double simulated, bool drive = true) {
        engine::Engine& engine = engine::Engine::Get();
        engine.SetTimingEnabled(true);
        Split s;
        const int frames = static_cast<int>(simulated / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            if (drive) Drive();
            const std::uint64_t commits = engine::PreferencesStore::Current().commits();
            auto t0 = std::chrono::steady_clock::now();
            engine.Frame();
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            s.wall += took;
            s.worst = std::max(s.worst, took);
            if (engine::PreferencesStore::Current().commits() != commits) {
                ++s.saving;
                s.worstSaving = std::max(s.worstSaving, took);
            }
            const engine::Engine::Timing& t = engine.lastTiming();
            s.physics += t.physics;
            s.game += (t.fixed - t.physics) + t.update + t.late;
            s.navigation += t.FrameSystem("Navigation");
            s.walkers += t.FrameSystem("services");
            s.systems += t.systems;
            s.customers += static_cast<long>(spawner_->activeCustomers.size());
        }
        s.frames = frames;
        engine.SetTimingEnabled(false);
        return s;
    }

    // Brings the shop to `n` customers walking: drives until that many are in and then `settle`
    // seconds more (at most `limit` seconds in all).
    void Reach(int n, double settle, double limit = 120) {
        SetCustomers(n);
        double waited = 0;
        while (Live() != n && waited < limit) {
            Run(1.0);
            waited += 1.0;
        }
        Run(settle);
    }

private:
    static void ClearCounter() {
        for (engine::GameObject* g : engine::GameObject::FindGameObjectsWithTag("ItemC"))
            engine::Destroy(g);
    }

    // Six items on six shelves, as a player would have stocked them.
    static void StockShelves() {
        engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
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

    store::InfoManager* spawner_ = nullptr;
    std::string dataDir_;
    int wanted_ = 0;
    float lastSpawn_ = -1e9f;
};

} // namespace corner::bench
