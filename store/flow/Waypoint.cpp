/*
 * Registers the two flags as named fields and adds no behaviour.
 */
#include "store/flow/Waypoint.h"

#include "platform/object/Reflect.h"

namespace store {

CORNER_REGISTER(Waypoint) {
    t.Field("ispickup", &Waypoint::ispickup);
    t.Field("isidle", &Waypoint::isidle);
}

} // namespace store
