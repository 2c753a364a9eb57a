// Heap allocations of the real "GamePlay" frame, headless, with the shop open: none in steady
// frames, with the shop standing empty and with five customers walking, queueing and paying.
//
// Steady means after a warm-up (every customer's route, path and lists built once) and leaving
// out spawning and destroying: frames in which objects were cloned or destroyed (a customer
// coming in or leaving, goods put on or taken off the counter) are not counted, nor the frame
// after one (a new object's Start). The counted frames are everything else: walking, queueing,
// rays, triggers, shelves, the HUD and the physics step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bench/store_shop.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/object/World.h"
#include "platform/services/Ads.h"
#include "tests/alloc/CountingNew.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {
namespace {

constexpr int kSteadyFrames = 600;

class GamePlayAllocationTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(shop.Boot(std::string(CORNER_SOURCE_DIR) + "/assets"));
        engine::AudioSystem::Get().UseNullBackend();
        engine::Ads::SetProvider(nullptr);
    }
    void TearDown() override {
        shop.Shutdown();
        engine::Ads::Offline().Reset();
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }

    struct Count {
        long allocations = 0;
        int counted = 0, excluded = 0, worstFrame = -1;
        long worst = 0;
    };

    // Runs until kSteadyFrames frames without spawning or destroying were counted. A frame counts
    // when neither it nor the frame before or after it cloned or destroyed objects (destruction
    // is carried out at the end of a frame, a new object's Start runs in the next).
    Count SteadyFrames() {
        std::vector<long> made;
        std::vector<bool> changed;
        auto counted = [&] {
            Count c;
            for (size_t i = 0; i + 1 < made.size(); ++i) {
                if (changed[i] || changed[i + 1] || (i > 0 && changed[i - 1])) {
                    ++c.excluded;
                    continue;
                }
                if (c.counted == kSteadyFrames) break;
                ++c.counted;
                c.allocations += made[i];
                if (made[i] > c.worst) {
                    c.worst = made[i];
                    c.worstFrame = static_cast<int>(i);
                }
            }
            return c;
        };
        for (int frame = 0; frame < 20 * kSteadyFrames; ++frame) {
            const bool drove = shop.Drive();
            const size_t objects = engine::World::Get().objectCount();
            long allocations;
            {
                AllocationCount count;
                engine::Engine::Get().Frame();
                allocations = count.value();
            }
            made.push_back(allocations);
            changed.push_back(drove || engine::World::Get().objectCount() != objects);
            if (frame % 100 == 0 && counted().counted == kSteadyFrames) break;
        }
        return counted();
    }

    corner::bench::StoreShop shop;
};

TEST_F(GamePlayAllocationTest, TheEmptyOpenShopAllocatesNothingInSteadyFrames) {
    shop.Reach(0, 10);
    const Count c = SteadyFrames();
    ASSERT_EQ(c.counted, kSteadyFrames);
    EXPECT_EQ(c.excluded, 0);
    EXPECT_EQ(c.allocations, 0) << "worst frame " << c.worstFrame << ": " << c.worst
                                << " allocations";
}

TEST_F(GamePlayAllocationTest, FiveWalkingCustomersAllocateNothingInSteadyFrames) {
    shop.Reach(5, 30);
    ASSERT_EQ(shop.Live(), 5);
    const Count c = SteadyFrames();
    ASSERT_EQ(c.counted, kSteadyFrames);
    // Customers came and went while the frames were counted (so the shop really was busy).
    EXPECT_GT(c.excluded, 0);
    EXPECT_EQ(c.allocations, 0) << "worst frame " << c.worstFrame << ": " << c.worst
                                << " allocations";
}

} // namespace
} // namespace corner::test
