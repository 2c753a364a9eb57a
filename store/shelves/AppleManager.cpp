/*
 * Describes the apple shelf as data: a constant table that ShelfStock reads through params(), and
 * the scene names under which the shared fields are registered.
 */
#include "store/shelves/AppleManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// The tag "Apple" is shared with RackCollision, which shows the rack children that carry it, so a
// new tag has to be changed there too.
const ShelfParams kParams{
    .packTag = "Apple",
    .itemTag = "AppleChild",
    .keyPrefix = "ApplePrefab",
    .countKey = "ApplePrefabCount",
    .rotation = ShelfRotation::Euler,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = false,
    .clearMethod = "ClearNotification",
    .detectedLine = "Apple detected",
    .itemEnteredLine = nullptr,
    .customerSteps = true,
    .destroyedLine = "Destroyed apple prefab at index {0}",
    .savedLine = "Saved applePrefab at index {0} with position {1} and rotation {2}",
    .loadingLine = nullptr,
    .destroyingLine = false,
    .instantiatedLine = nullptr,
    .exitLine = nullptr,
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& AppleManager::params() const { return kParams; }

CORNER_REGISTER(AppleManager) {
    RegisterShelfFields(t, {"applePrefab", "applePrefabPositions", "currentAppleObject",
                            "applePacks", "currentApplePackIndex", "applePrefabCount",
                            "instantiatedApplePrefabs", nullptr});
    // The name must equal clearMethod in kParams, which refers to this method by text.
    t.Method("ClearNotification", &AppleManager::ClearNotification);
}

} // namespace store
