#pragma once
// A test component: counts the rises in a list of heights at scene start and pulls its object
// towards a target point.
#include <vector>

#include "platform/object/Component.h"

namespace store {

class updatetest : public engine::Behaviour {
    CORNER_COMPONENT(updatetest, engine::Behaviour)
public:
    int jumps = 0;
    int previousheight = 0;
    std::vector<int> Heights{10, 50, 30, 40, 70, 90, 60, 50};
    engine::Ref<engine::Transform> target;

    void Start() override;
    void Update() override;
};

} // namespace store
