/*
 * Feeds ShelfStock the avocado settings through params() and registers its shared fields under
 * avocado names. The perFrameButton setting goes together with the class's Update override, which
 * calls UpdateButtonFromTrigger().
 */
#include "store/shelves/AvocadoManager.h"

#include "store/shelves/ShelfFields.h"

namespace store {

namespace {
// Keep the tag spelling: AvacadoCollision fills its rack on the same "Avacado" tag. With rotation
// None, the saved, loading and instantiating lines have no placeholder for a rotation.
const ShelfParams kParams{
    .packTag = "Avacado",
    .itemTag = "Avacad",
    .keyPrefix = "AvocadoPrefab",
    .countKey = nullptr,
    .rotation = ShelfRotation::None,
    .perFrameButton = true,
    .hideButtonAfterLastItem = true,
    .errorWhenTextMissing = true,
    .clearMethod = "TextNotification",
    .detectedLine = "Avocado detected",
    .itemEnteredLine = "Detected AvocadoPack with {0} AvocadoPrefabs instantiated.",
    .customerSteps = false,
    .destroyedLine = "Destroyed avocado prefab at index {0}",
    .savedLine = "AvocadoPrefab saved at index {0} with position {1}",
    .loadingLine = "Loading avocadoPrefab at {0}",
    .destroyingLine = true,
    .instantiatedLine = "Instantiating avocadoPrefab at {0}",
    .exitLine = "Avocado or AvocadoPack exited trigger",
    .rackFullWarning = nullptr,
};
} // namespace

const ShelfParams& AvocadoManager::params() const { return kParams; }

CORNER_REGISTER(AvocadoManager) {
    // The last name is that of the trigger flag, which goes with the per-frame button.
    RegisterShelfFields(t, {"avocadoPrefab", "avocadoPrefabPositions", "currentAvocadoObject",
                            "avocadoPacks", "currentAvocadoPackIndex", "avocadoPrefabCount",
                            "instantiatedAvocadoPrefabs", "isAvocadoInTrigger"});
    // ClearNotification is registered as "TextNotification", the text in clearMethod; change both
    // together.
    t.Method("TextNotification", &AvocadoManager::ClearNotification);
}

} // namespace store
