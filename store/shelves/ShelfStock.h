#pragma once
// A product shelf: unpacks a carried pack onto its rack positions one item per press of its place
// button, hands an item to every customer that walks into its trigger volume, and keeps what
// stands where in the preferences store so the rack looks the same after a restart.
//
// The nine product shelves are this class with a parameter table each (ShelfParams); their
// registrations give the shared storage below each product's own field names.
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/object/Component.h"
#include "platform/ui/Button.h"
#include "store/flow/TextRef.h"
#include "store/shelves/ShelfParams.h"

namespace store {

class ShelfStock : public engine::Behaviour {
    CORNER_COMPONENT(ShelfStock, engine::Behaviour)
public:
    // Scene-set.
    engine::Ref<engine::Button> placeButton;
    engine::Ref<engine::GameObject> prefab;                      // the item cloned onto the rack
    std::vector<engine::Ref<engine::Transform>> prefabPositions; // the rack; its length is n
    TextRef notificationText;                                    // may be unset

    // State.
    engine::Ref<engine::GameObject> currentPack;
    std::vector<engine::Ref<engine::GameObject>> packItems;
    int packIndex = 0;
    std::vector<int> availablePositions; // free rack positions in the order they will be used
    int prefabCount = 0;                 // items on the rack; the customer spawner reads it
    std::vector<engine::Ref<engine::GameObject>> instantiatedPrefabs; // per rack position
    bool packInTrigger = false;                                       // avocado and orange only
    // Packs detected in the volume and not gone out again: when the one being unpacked is used
    // up, the next of them is taken (two packs delivered into the volume at once, say).
    std::vector<engine::Ref<engine::GameObject>> packsInside;

    virtual const ShelfParams& params() const = 0;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The place button's handler.
    void OnPlaceButtonPressed();
    // The first pack in the volume, other than the current one, that still holds items.
    engine::GameObject* NextPackInside() const;
    // The items still in a pack: its descendants with the item tag that are not being destroyed.
    static std::vector<engine::Ref<engine::GameObject>> ItemsIn(engine::GameObject& pack,
                                                                const char* itemTag);
    // Deletes every stored key of rack position `index`, then saves.
    void ClearSavedDataForIndex(int index);
    // Empties the notification; reached by the scheduled call the member names.
    void ClearNotification();

    // The steps behind the engine events, public so tests can drive them without physics.
    void HandleDetection(engine::GameObject& pack);
    void HandleCustomer();
    void HandleExit(engine::GameObject& body);

    // The stored key of one field of a rack position: prefix + field + "_" + index.
    std::string Key(const char* field, int index) const;
    // The stored number of items customers have taken off this rack: prefix + "Sold".
    std::string SoldKey() const;

protected:
    // Avocado and orange: the button follows the in-trigger flag every frame.
    void UpdateButtonFromTrigger();

private:
    void Initialize();
    void LoadPrefabs();
    void PlacePrefab();
    void ShowNotification(const std::string& message);
    void SavePrefabState(int index, const engine::Vector3& position,
                         const engine::Quaternion& rotation);
    void DestroyNextPrefab();
    void RecordSold();
    void SetButtonActive(bool active);
    std::string Who() const;
};

} // namespace store
