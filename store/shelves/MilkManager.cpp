/*
 * Sets up the milk shelf: params() hands ShelfStock the tags, key prefix and messages, and the
 * registration gives the shared fields their milk names.
 */
#include "store/shelves/MilkManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// Mind the tags: the pack is tagged "Milk" and the single item "MilkPack". Rotation is None, so
// the position is the last slot in the saved, loading and instantiating lines.
const ShelfParams kParams{
    .packTag = "Milk",
    .itemTag = "MilkPack",
    .keyPrefix = "MilkPrefab",
    .countKey = nullptr,
    .rotation = ShelfRotation::None,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = true,
    .clearMethod = "TextNotification",
    .detectedLine = "Milk detected",
    .itemEnteredLine = "Detected MilkPack with {0} MilkPrefabs instantiated.",
    .customerSteps = false,
    .destroyedLine = "Destroyed milk prefab at index {0}",
    .savedLine = "MilkPrefab saved at index {0} with position {1}",
    .loadingLine = "Loading milkPrefab at {0}",
    .destroyingLine = true,
    .instantiatedLine = "Instantiating milkPrefab at {0}",
    .exitLine = nullptr,
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& MilkManager::params() const { return kParams; }

CORNER_REGISTER(MilkManager) {
    RegisterShelfFields(t, {"milkPrefab", "milkPrefabPositions", "currentMilkObject", "milkPacks",
                            "currentMilkPackIndex", "milkPrefabCount", "instantiatedMilkPrefabs",
                            nullptr});
    // The text "TextNotification" also stands in clearMethod and has to be the same in both
    // places.
    t.Method("TextNotification", &MilkManager::ClearNotification);
}

} // namespace store
