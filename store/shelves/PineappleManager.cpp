/*
 * Sets up the pineapple shelf by handing ShelfStock a constant table through params() and
 * registering the shared fields under their scene names.
 */
#include "store/shelves/PineappleManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// The pack tag uses the full word, but the item tag and both keys begin with "Pine"; saved stock
// depends on these exact spellings.
const ShelfParams kParams{
    .packTag = "Pineapple",
    .itemTag = "PineChild",
    .keyPrefix = "PinePrefab",
    .countKey = "PinePrefabCount",
    .rotation = ShelfRotation::Euler,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = false,
    .clearMethod = "ClearNotification",
    .detectedLine = "Pineapple detected",
    .itemEnteredLine = nullptr,
    .customerSteps = true,
    .destroyedLine = "Destroyed pine prefab at index {0}",
    .savedLine = "Saved pinePrefab at index {0} with position {1} and rotation {2}",
    .loadingLine = nullptr,
    .destroyingLine = false,
    .instantiatedLine = nullptr,
    .exitLine = nullptr,
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& PineappleManager::params() const { return kParams; }

CORNER_REGISTER(PineappleManager) {
    // Here too the names are mixed: "currentPineappleObject" stands among "pine" names, and scene
    // data refers to them as written.
    RegisterShelfFields(t, {"pinePrefab", "pinePrefabPositions", "currentPineappleObject",
                            "pinePacks", "currentPinePackIndex", "pinePrefabCount",
                            "instantiatedPinePrefabs", nullptr});
    // Keep equal to clearMethod in the table.
    t.Method("ClearNotification", &PineappleManager::ClearNotification);
}

} // namespace store
