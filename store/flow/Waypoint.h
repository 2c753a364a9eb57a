#pragma once
// A marker on a walking route with two flags that walkers read.
#include "platform/object/Component.h"

namespace store {

class Waypoint : public engine::Behaviour {
    CORNER_COMPONENT(Waypoint, engine::Behaviour)
public:
    bool ispickup = false;
    bool isidle = false;
};

} // namespace store
