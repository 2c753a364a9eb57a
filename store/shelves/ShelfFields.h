#pragma once
// Registration of a product shelf: its own field names for the storage every shelf shares, in
// the order the scene files list them. Included by the shelves' source files only.
#include "platform/object/Reflect.h"
#include "store/shelves/InheritedField.h"
#include "store/shelves/ShelfStock.h"

namespace store {

struct ShelfFieldNames {
    const char* prefab;       // applePrefab
    const char* positions;    // applePrefabPositions
    const char* currentPack;  // currentAppleObject
    const char* packItems;    // applePacks
    const char* packIndex;    // currentApplePackIndex
    const char* count;        // applePrefabCount
    const char* instantiated; // instantiatedApplePrefabs
    const char* inTrigger;    // isAvocadoInTrigger, or null
};

template <class Shelf>
void RegisterShelfFields(engine::TypeBuilder<Shelf>& t, const ShelfFieldNames& names) {
    auto as = [](auto member) { return InheritedField<Shelf>(member); };
    t.Field("placeButton", as(&ShelfStock::placeButton));
    t.Field(names.prefab, as(&ShelfStock::prefab));
    t.Field(names.positions, as(&ShelfStock::prefabPositions));
    t.Field("notificationText", as(&ShelfStock::notificationText));
    t.Field(names.currentPack, as(&ShelfStock::currentPack));
    t.Field(names.packItems, as(&ShelfStock::packItems));
    t.Field(names.packIndex, as(&ShelfStock::packIndex));
    t.Field("availablePositions", as(&ShelfStock::availablePositions));
    t.Field(names.count, as(&ShelfStock::prefabCount));
    t.Field(names.instantiated, as(&ShelfStock::instantiatedPrefabs));
    if (names.inTrigger) t.Field(names.inTrigger, as(&ShelfStock::packInTrigger));
    t.Method("OnPlaceButtonPressed", &Shelf::OnPlaceButtonPressed);
    t.Method("ClearSavedDataForIndex", &Shelf::ClearSavedDataForIndex);
}

} // namespace store
