#pragma once
// What sets one product shelf apart from another: its tags, its stored keys, how it keeps an
// item's rotation, its button rule and its log lines. The shelf classes differ only in this table.
namespace store {

enum class ShelfRotation {
    Euler,      // RotX/RotY/RotZ: Euler degrees, each in [0, 360)
    Quaternion, // RotX/RotY/RotZ/RotW: the quaternion as it is
    None,       // nothing stored; items stand unrotated
};

struct ShelfParams {
    const char* packTag;   // the body brought into the trigger
    const char* itemTag;   // its descendants that are unpacked
    const char* keyPrefix; // "ApplePrefab" -> "ApplePrefabActive_3"
    const char* countKey;  // the stored count, or null: the count is rebuilt from the positions
    ShelfRotation rotation;
    // Avocado and orange: a pack in the trigger sets a flag and a per-frame step shows the
    // button; leaving clears the pack; the button starts hidden.
    bool perFrameButton;
    bool hideButtonAfterLastItem;
    bool errorWhenTextMissing; // "NotificationText is not assigned in the Inspector."
    const char* clearMethod;   // the scheduled call that empties the notification

    // Log lines ({0}, {1}, {2} as noted); null where the member writes none.
    const char* detectedLine;     // a pack entered
    const char* itemEnteredLine;  // an item-tagged body entered; {0} count
    bool customerSteps;           // "bc1", "bc2" around a customer's take
    const char* destroyedLine;    // {0} index
    const char* savedLine;        // {0} index, {1} position, {2} stored rotation
    const char* loadingLine;      // {0} position, {1} rotation quaternion
    bool destroyingLine;          // "Destroying " + the unpacked item's name
    const char* instantiatedLine; // {0} position, {1} rotation quaternion
    const char* exitLine;         // a pack or item left
    const char* rackFullWarning;  // a warning besides the notification
};

} // namespace store
