/*
 * Defines one shelf as data: a parameter table for the shared shelf code, and a registration that
 * exposes the shared storage under this shelf's own field names.
 */
#include "store/shelves/TalkieManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// With no count key, the count is rebuilt on loading: three positions marked active give 3.
// Changing keyPrefix would leave racks already stored unread.
const ShelfParams kParams{
    .packTag = "Talkie",
    .itemTag = "Walkie",
    .keyPrefix = "TalkiePrefab",
    .countKey = nullptr,
    .rotation = ShelfRotation::Quaternion,
    .perFrameButton = false,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = true,
    .clearMethod = "ClearNotificationText",
    .detectedLine = "Talkie detected",
    .itemEnteredLine = "Detected TalkiePack with {0} TalkiePrefabs instantiated.",
    .customerSteps = false,
    .destroyedLine = "Destroyed talkie prefab at index {0}",
    .savedLine = "TalkiePrefab saved at index {0} with position {1} and rotation {2}",
    .loadingLine = "Loading talkiePrefab at {0} with rotation {1}",
    .destroyingLine = true,
    .instantiatedLine = "Instantiating talkiePrefab at {0} with rotation {1}",
    .exitLine = "Talkie or TalkiePack exited trigger",
    .rackFullWarning = "All positions are occupied! Cannot place more Talkies.",
};
} // namespace

const ShelfParams& TalkieManager::params() const { return kParams; }

CORNER_REGISTER(TalkieManager) {
    // The names are matched by position, so their order must follow ShelfFieldNames. The final
    // null skips the in-trigger field, which goes unused while perFrameButton is false.
    RegisterShelfFields(t, {"talkiePrefab", "talkiePrefabPositions", "currentTalkieObject",
                            "talkiePacks", "currentTalkiePackIndex", "talkiePrefabCount",
                            "instantiatedTalkiePrefabs", nullptr});
    // This name must equal clearMethod in the table, or the scheduled clear would not find it.
    t.Method("ClearNotificationText", &TalkieManager::ClearNotification);
}

} // namespace store
