#pragma once
// Shelf tests: a headless engine with a preferences store on a real file in the test's data
// folder, so a "restart" (every object destroyed, the file read again, the shelf built anew)
// shows exactly what reached storage.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/PreferencesStore.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "store/shelves/ShelfStock.h"
#include "tests/support/EngineFixture.h"

namespace corner::test {

class ShelfFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        prefsPath = temp_ / "data" / "prefs.json";
        engine::PreferencesStore::Open(prefsPath);
    }
    void TearDown() override {
        engine::PreferencesStore::SetCurrent(nullptr);
        EngineFixture::TearDown();
    }
    engine::PreferencesStore& prefs() { return engine::PreferencesStore::Current(); }

    // Rack position i stands at (i, 1, 2), turned (10, 30 i, 0).
    static engine::Vector3 SpotPosition(int i) { return {static_cast<float>(i), 1, 2}; }
    static engine::Quaternion SpotRotation(int i) {
        return engine::Quaternion::Euler(10, 30.0f * static_cast<float>(i), 0);
    }

    // A started shelf of the named class with `capacity` rack positions, its place button
    // (hidden unless buttonShownAtStart), notification text (unless `withText` is false) and item
    // template.
    store::ShelfStock* MakeShelf(const std::string& type, int capacity, bool withText = true) {
        shelfType = type;
        shelfCapacity = capacity;
        shelfWithText = withText;
        if (!itemTemplate) itemTemplate = engine::World::Get().CreateTemplateObject("RackItem");
        engine::GameObject* go = engine::GameObject::Create("Shelf");
        shelf = dynamic_cast<store::ShelfStock*>(go->AddComponent(type));
        EXPECT_NE(shelf, nullptr) << type;
        if (!shelf) return nullptr;
        button = engine::GameObject::Create("PlaceButton")->AddComponent<engine::Button>();
        button->gameObject().SetActive(buttonShownAtStart);
        shelf->placeButton = button;
        shelf->prefab = itemTemplate;
        if (withText) {
            note = engine::GameObject::Create("Notification")->AddComponent<engine::Text>();
            shelf->notificationText = note;
        } else {
            note = nullptr;
        }
        for (int i = 0; i < capacity; ++i) {
            engine::GameObject* spot = engine::GameObject::Create("Spot" + std::to_string(i));
            spot->transform().SetParent(&go->transform());
            spot->transform().SetPositionAndRotation(SpotPosition(i), SpotRotation(i));
            shelf->prefabPositions.emplace_back(&spot->transform());
        }
        Frames(1); // scene start
        return shelf;
    }

    // Leaves the scene and comes back: everything saved, every object destroyed, the file read
    // again and the same shelf built and started.
    store::ShelfStock* Restart() {
        prefs().Save();
        auto roots = scene_->GetRootGameObjects();
        for (engine::GameObject* root : roots)
            engine::Destroy(root);
        Frames(1);
        engine::PreferencesStore::Open(prefsPath);
        return MakeShelf(shelfType, shelfCapacity, shelfWithText);
    }

    // A pack carrying the shelf's pack tag with `items` children carrying its item tag.
    engine::GameObject* MakePack(int items, const std::string& name = "Pack") {
        engine::GameObject* pack = engine::GameObject::Create(name);
        pack->SetTag(shelf->params().packTag);
        for (int i = 0; i < items; ++i) {
            engine::GameObject* item = engine::GameObject::Create("Item" + std::to_string(i));
            item->SetTag(shelf->params().itemTag);
            item->transform().SetParent(&pack->transform());
        }
        return pack;
    }
    static int ItemsLeft(const engine::GameObject& pack) {
        int n = 0;
        for (engine::Transform* child : pack.transform().children())
            if (!child->gameObject().pendingDestroy()) ++n;
        return n;
    }

    // Presses the place button `times` times, a frame apart, as a player would.
    void Press(int times = 1) {
        for (int i = 0; i < times; ++i) {
            shelf->OnPlaceButtonPressed();
            Frames(1);
        }
    }
    std::vector<int> Occupied() const {
        std::vector<int> out;
        for (size_t i = 0; i < shelf->instantiatedPrefabs.size(); ++i)
            if (shelf->instantiatedPrefabs[i]) out.push_back(static_cast<int>(i));
        return out;
    }
    bool ButtonShown() const { return button->gameObject().activeSelf(); }

    std::filesystem::path prefsPath;
    engine::GameObject* itemTemplate = nullptr;
    store::ShelfStock* shelf = nullptr;
    engine::Button* button = nullptr;
    engine::Text* note = nullptr;
    std::string shelfType;
    int shelfCapacity = 0;
    bool shelfWithText = true;
    bool buttonShownAtStart = false;
};

} // namespace corner::test
