/*
 * Turns the shared shelf into the banana shelf by supplying a constant table through params() and
 * banana names for the inherited fields.
 */
#include "store/shelves/BananaManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// Rotation is Euler, so savedLine has a third slot: {0} is the index, {1} the position and {2} the
// rotation.
const ShelfParams kParams{
    .packTag = "Banana",
    .itemTag = "BananaChild",
    .keyPrefix = "BananaPrefab",
    .countKey = "BananaPrefabCount",
    .rotation = ShelfRotation::Euler,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = false,
    .clearMethod = "ClearNotification",
    .detectedLine = "Banana detected",
    .itemEnteredLine = nullptr,
    .customerSteps = true,
    .destroyedLine = "Destroyed banana prefab at index {0}",
    .savedLine = "Saved bananaPrefab at index {0} with position {1} and rotation {2}",
    .loadingLine = nullptr,
    .destroyingLine = false,
    .instantiatedLine = nullptr,
    .exitLine = nullptr,
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& BananaManager::params() const { return kParams; }

CORNER_REGISTER(BananaManager) {
    // The names go by position, so their order matters; null stands where a per-frame shelf names
    // its trigger flag.
    RegisterShelfFields(t, {"bananaPrefab", "bananaPrefabPositions", "currentBananaObject",
                            "bananaPacks", "currentBananaPackIndex", "bananaPrefabCount",
                            "instantiatedBananaPrefabs", nullptr});
    // Has to be the same text as clearMethod above.
    t.Method("ClearNotification", &BananaManager::ClearNotification);
}

} // namespace store
