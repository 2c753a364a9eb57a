/*
 * Sets up the orange shelf from a constant table, with a button that is updated from the trigger
 * through the class's Update override.
 */
#include "store/shelves/OrangeManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// hideButtonAfterLastItem is false because the button goes on following the pack in the trigger
// once it is empty.
const ShelfParams kParams{
    .packTag = "Orange",
    .itemTag = "Orang",
    .keyPrefix = "OrangePrefab",
    .countKey = nullptr,
    .rotation = ShelfRotation::None,
    .perFrameButton = true,
    .hideButtonAfterLastItem = false,
    .errorWhenTextMissing = false,
    .clearMethod = "ClearNotification",
    .detectedLine = nullptr,
    .itemEnteredLine = nullptr,
    .customerSteps = false,
    .destroyedLine = nullptr,
    .savedLine = nullptr,
    .loadingLine = nullptr,
    .destroyingLine = false,
    .instantiatedLine = nullptr,
    .exitLine = nullptr,
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& OrangeManager::params() const { return kParams; }

CORNER_REGISTER(OrangeManager) {
    // The eighth name is the trigger flag; shelves without a per-frame button pass null there.
    RegisterShelfFields(t, {"orangePrefab", "orangePrefabPositions", "currentOrangeObject",
                            "orangePacks", "currentOrangePackIndex", "orangePrefabCount",
                            "instantiatedOrangePrefabs", "isOrangeInTrigger"});
    // Same text as clearMethod, by which the table refers to it.
    t.Method("ClearNotification", &OrangeManager::ClearNotification);
}

} // namespace store
