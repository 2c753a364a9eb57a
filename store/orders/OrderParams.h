#pragma once
// What sets one order panel apart from another. Panels of the listening group drop a delivered
// object's stored entry when the object is destroyed; panels of the keeping group keep their last
// order's entries until the next order replaces them.
namespace store {

enum class OrderGroup { Listening, Keeping };

struct OrderParams {
    OrderGroup group;
    const char* keyPrefix;       // before the object's name: "", "PM6_", "PM7_"
    bool balanceInDefaultFormat; // "37.5" rather than "37.50"
    bool writesCashBackAtStart;  // creates "Cash" (0) when it is absent
    bool showsBalanceAfterOrder; // keeping group: the new balance at once, not next frame
};

} // namespace store
