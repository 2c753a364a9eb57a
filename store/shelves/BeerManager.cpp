/*
 * Turns the shared shelf into the beer shelf: ShelfStock gets its tags, keys and messages from the
 * table behind params(), and the scene sees the shared fields under beer names.
 */
#include "store/shelves/BeerManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// The slot numbers differ between lines: savedLine begins with the index, so its rotation is {2},
// while loadingLine and instantiatedLine begin with the position and have the rotation at {1}.
const ShelfParams kParams{
    .packTag = "Beer",
    .itemTag = "BeerBottle",
    .keyPrefix = "BeerPrefab",
    .countKey = nullptr,
    .rotation = ShelfRotation::Euler,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = true,
    .clearMethod = "TextNotification",
    .detectedLine = "Beer detected",
    .itemEnteredLine = "Detected BeerPack with {0} BeerPrefabs instantiated.",
    .customerSteps = false,
    .destroyedLine = "Destroyed beer prefab at index {0}",
    .savedLine = "BeerPrefab saved at index {0} with position {1} and rotation {2}",
    .loadingLine = "Loading beerPrefab at {0} with rotation {1}",
    .destroyingLine = true,
    .instantiatedLine = "Instantiating beerPrefab at {0} with rotation {1}",
    .exitLine = nullptr,
    .rackFullWarning = "All positions are occupied! Cannot place more Beer.",
};
} // namespace

const ShelfParams& BeerManager::params() const { return kParams; }

CORNER_REGISTER(BeerManager) {
    // Two names speak of bottles where other shelves say packs; the position in the list decides
    // which field each one names.
    RegisterShelfFields(t, {"beerPrefab", "beerPrefabPositions", "currentBeerObject", "beerBottles",
                            "currentBeerBottleIndex", "beerPrefabCount", "instantiatedBeerPrefabs",
                            nullptr});
    // The registered name follows clearMethod, not the name of the C++ method.
    t.Method("TextNotification", &BeerManager::ClearNotification);
}

} // namespace store
