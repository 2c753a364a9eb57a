/*
 * Sets up the egg shelf from a constant table and a list of scene names, with the stock handling
 * left to ShelfStock.
 */
#include "store/shelves/EggManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// countKey is keyPrefix with "Count" added, so a change of prefix should be made in both. The
// table gives no message texts.
const ShelfParams kParams{
    .packTag = "Egg",
    .itemTag = "EggChild",
    .keyPrefix = "EggManager_Prefab",
    .countKey = "EggManager_PrefabCount",
    .rotation = ShelfRotation::Euler,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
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

// One table with static storage serves all instances, so the reference does not expire.
const ShelfParams& EggManager::params() const { return kParams; }

CORNER_REGISTER(EggManager) {
    RegisterShelfFields(t, {"eggPrefab", "eggPrefabPositions", "currentEggObject", "eggPacks",
                            "currentEggPackIndex", "eggPrefabCount", "instantiatedEggPrefabs",
                            nullptr});
    // Must match clearMethod, which holds this name as text.
    t.Method("ClearNotification", &EggManager::ClearNotification);
}

} // namespace store
