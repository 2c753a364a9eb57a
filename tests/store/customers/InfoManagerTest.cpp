// The customer spawner: the shop state and the stock decide who comes, every 10 s, at most five
// at once; exits free places; the stock read-out.
#include <gtest/gtest.h>

#include <map>

#include "platform/loop/Engine.h"
#include "platform/ui/Text.h"
#include "store/customers/CubeSwitcher.h"
#include "store/customers/DestroyCustomer.h"
#include "store/customers/InfoManager.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using store::InfoManager;

class InfoManagerTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        // The shelves are read only for their counts; inactive, they keep the counts set here.
        GameObject* shelves = GameObject::Create("Shelves");
        shelves->SetActive(false);
        auto shelf = [&](auto*& out, const char* name) {
            GameObject* go = GameObject::Create(name);
            go->transform().SetParent(&shelves->transform());
            out = go->AddComponent<std::remove_reference_t<decltype(*out)>>();
        };
        shelf(milk, "Milk");
        shelf(apple, "Apple");
        shelf(orange, "Orange");
        shelf(egg, "Egg");

        signs = GameObject::Create("Signs");
        switcher = signs->AddComponent<store::CubeSwitcher>();
        switcher->openCube = GameObject::Create("Open");
        switcher->closeCube = GameObject::Create("Close");
        switcher->shopDoor = GameObject::Create("Door");
        info = GameObject::Create("InfoText")->AddComponent<engine::Text>();

        spawner = GameObject::Create("Spawner")->AddComponent<InfoManager>();
        spawner->cubeSwitcher = switcher;
        spawner->milkManager = milk;
        spawner->appleManager = apple;
        spawner->orangeManager = orange;
        spawner->eggManager = egg;
        spawner->infoText = info;
        spawner->spawnTransform = &GameObject::Create("Spawn")->transform();
        spawner->spawnTransform->SetPosition({0, 0, -8});
        spawner->milkCustomerPrefabs = {Kind("MilkCustomer")};
        spawner->appleCustomerPrefabs = {Kind("AppleCustomer")};
        spawner->orangeCustomerPrefabs = {Kind("OrangeCustomer"), Kind("OrangeCustomer2")};
    }

    engine::Ref<GameObject> Kind(const std::string& name) {
        GameObject* t = engine::World::Get().CreateTemplateObject(name);
        t->SetTag("Customer");
        return t;
    }
    // After the scene start (which closes the shop).
    void Open() {
        switcher->SwitchCubes();
        ASSERT_TRUE(switcher->isOpen);
    }
    int Spawned(const std::string& kind = "") { return Logged("Spawned Customer: " + kind); }

    GameObject* signs = nullptr;
    store::CubeSwitcher* switcher = nullptr;
    store::MilkManager* milk = nullptr;
    store::AppleManager* apple = nullptr;
    store::OrangeManager* orange = nullptr;
    store::EggManager* egg = nullptr;
    engine::Text* info = nullptr;
    InfoManager* spawner = nullptr;
};

TEST_F(InfoManagerTest, AClosedShopLetsNobodyInWhateverTheStock) {
    milk->prefabCount = apple->prefabCount = 6;
    Frames(1);
    Seconds(60);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_GE(Logged("Cube Open Status: False"), 6);
    EXPECT_TRUE(spawner->activeCustomers.empty());
}

TEST_F(InfoManagerTest, WithNothingInStockEveryCycleWarnsAndNobodyComes) {
    Frames(1);
    Open();
    Seconds(35);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 3); // at 10, 20 and 30 s
    EXPECT_EQ(Logged("Total Available Customer Categories: 0"), 3);
}

// A customer takes its place when cloned and shows up a second later; the next one comes 11 s
// after it.
TEST_F(InfoManagerTest, OnlyOrangesInStockBringOnlyOrangeCustomersElevenSecondsApart) {
    orange->prefabCount = 2;
    Frames(1); // scene start: the first cycle finds the shop closed
    Open();
    Seconds(9.9);
    EXPECT_TRUE(spawner->activeCustomers.empty());
    Seconds(0.2); // the cycle 10 s after the scene start
    ASSERT_EQ(spawner->activeCustomers.size(), 1u);
    GameObject* first = spawner->activeCustomers[0].get();
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(Logged("Orange customers added to available list."), 1);
    EXPECT_EQ(Logged("Total Available Customer Categories: 1"), 1);
    Seconds(0.8);
    EXPECT_FALSE(first->activeSelf());
    Seconds(0.2);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(Spawned(), 1);
    EXPECT_EQ(first->transform().position(), engine::Vector3(0, 0, -8));
    Seconds(9.8);
    EXPECT_EQ(spawner->activeCustomers.size(), 1u);
    Seconds(0.2); // 11 s after the first: the second cycle has cloned the next customer
    EXPECT_EQ(spawner->activeCustomers.size(), 2u);
    Seconds(60);
    EXPECT_EQ(Spawned(), Spawned("OrangeCustomer"));
    EXPECT_EQ(Spawned(), 5);
}

TEST_F(InfoManagerTest, FiveAtOnceUntilOnePassesAnExit) {
    milk->prefabCount = 3;
    Frames(1);
    Open();
    Seconds(100);
    EXPECT_EQ(spawner->activeCustomers.size(), 5u);
    EXPECT_EQ(Spawned(), 5);
    GameObject* leaving = spawner->activeCustomers[2].get();
    store::DestroyCustomer::Raise(*leaving);
    EXPECT_EQ(Logged("Customer destroyed: " + leaving->name()), 1);
    EXPECT_EQ(spawner->activeCustomers.size(), 4u);
    Seconds(11);
    EXPECT_EQ(Spawned(), 6);
    // An object that never was a customer of this spawner changes nothing.
    GameObject* stranger = GameObject::Create("Stranger");
    store::DestroyCustomer::Raise(*stranger);
    EXPECT_EQ(Logged("Customer destroyed: Stranger"), 0);
    EXPECT_EQ(spawner->activeCustomers.size(), 5u);
}

// Customers that end some other way (their own "destroy" volume, a scene change) must not hold
// a place for good.
TEST_F(InfoManagerTest, CustomersGoneWithoutAnExitFreeTheirPlaces) {
    milk->prefabCount = 3;
    Frames(1);
    Open();
    Seconds(100);
    ASSERT_EQ(spawner->activeCustomers.size(), 5u);
    engine::Destroy(spawner->activeCustomers[0].get());
    engine::Destroy(spawner->activeCustomers[1].get());
    Seconds(25);
    EXPECT_EQ(Spawned(), 7);
    EXPECT_EQ(spawner->activeCustomers.size(), 5u);
}

TEST_F(InfoManagerTest, UnlinkedShelvesCountAsEmptyAndEmptySlotsEndTheCycle) {
    spawner->milkManager = nullptr;
    spawner->eggManager = nullptr;
    apple->prefabCount = 3;
    egg->prefabCount = 4; // unlinked: not counted
    spawner->appleCustomerPrefabs = {nullptr};
    Frames(1);
    EXPECT_EQ(info->text, "Active Cube: Close Cube\nMilk: 0 | Apple: 3 | Avocado: 0 | Beer: 0 | "
                          "Orange: 0 | Banana: 0 | Pineapple: 0 | Egg: 0");
    Open();
    Seconds(25);
    EXPECT_EQ(Spawned(), 0);
    EXPECT_EQ(Logged("an empty customer template slot"), 2); // at 10 and 20 s
    EXPECT_EQ(Logged("Total Available Customer Categories: 1"), 2);
}

TEST_F(InfoManagerTest, TheReadOutShowsTheCountsAtTheSceneStartOnly) {
    apple->prefabCount = 3;
    Frames(1);
    const std::string atStart = info->text;
    EXPECT_EQ(atStart.substr(0, atStart.find('\n')), "Active Cube: Close Cube");
    EXPECT_EQ(atStart.substr(atStart.find('\n') + 1, 22), "Milk: 0 | Apple: 3 | A");
    apple->prefabCount = 5;
    Frames(1);
    Open();
    Seconds(2);
    EXPECT_EQ(info->text, atStart);
    spawner->UpdateInfoText(); // bound to a control in the shop
    EXPECT_NE(info->text.find("Apple: 5"), std::string::npos);
    EXPECT_EQ(info->text.substr(0, info->text.find('\n')), "Active Cube: Open Cube");
}

TEST_F(InfoManagerTest, ASpawnerThatIsGoneNoLongerListensToTheExits) {
    Frames(1);
    int before = store::DestroyCustomer::subscriberCount();
    engine::Destroy(&spawner->gameObject());
    Frames(1);
    EXPECT_EQ(store::DestroyCustomer::subscriberCount(), before - 1);
}

// A category with one template and one with ten are chosen equally often; within a category
// every template is equally likely. Long frames keep the many cycles cheap.
TEST_F(InfoManagerTest, CategoriesAreChosenUniformlyWhateverTheirSize) {
    engine::Engine::Get().SetFixedFrameTime(0.25f);
    milk->prefabCount = apple->prefabCount = 5;
    spawner->milkCustomerPrefabs = {Kind("Single")};
    spawner->appleCustomerPrefabs.clear();
    for (int i = 0; i < 10; ++i)
        spawner->appleCustomerPrefabs.push_back(Kind("Many" + std::to_string(i)));
    spawner->maxCustomers = 1000000;
    Frames(1);
    Open();
    const int cycles = 800;
    std::map<std::string, int> seen;
    for (int i = 0; i < cycles; ++i) {
        Seconds(11);
        for (auto& c : spawner->activeCustomers)
            if (c) {
                ++seen[c->name()];
                engine::Destroy(c.get());
            }
    }
    int single = seen["Single(Clone)"], many = 0;
    for (int i = 0; i < 10; ++i)
        many += seen["Many" + std::to_string(i) + "(Clone)"];
    ASSERT_EQ(single + many, cycles);
    // Binomial(800, 0.5): a standard deviation of about 14.
    EXPECT_NEAR(single, cycles / 2, 60);
    for (int i = 0; i < 10; ++i)
        EXPECT_GT(seen["Many" + std::to_string(i) + "(Clone)"], 15) << i;
}

} // namespace
} // namespace corner::test
