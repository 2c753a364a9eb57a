#pragma once
// The goods a path customer puts on the counter: two clones of the template of the first flag
// set, at the counter's two places.
#include <string>
#include <utility>
#include <vector>

#include "platform/object/Component.h"

namespace store {

class CustomerItem : public engine::Behaviour {
    CORNER_COMPONENT(CustomerItem, engine::Behaviour)
public:
    // The CustomerItem created last; empty once it is destroyed.
    static inline engine::Ref<CustomerItem> Instance;

    bool milkCustomer = false;
    bool appleCustomer = false;
    bool avocadoCustomer = false;
    bool beerCustomer = false;
    bool EggCustomer = false;
    bool pineappleCustomer = false;
    bool bananaCustomer = false;
    bool orangeCustomer = false;
    engine::Ref<engine::GameObject> milkPrefab;
    engine::Ref<engine::GameObject> applePrefab;
    engine::Ref<engine::GameObject> avocadoPrefab;
    engine::Ref<engine::GameObject> beerPrefab;
    engine::Ref<engine::GameObject> EggPrefab;
    engine::Ref<engine::GameObject> pineapplePrefab;
    engine::Ref<engine::GameObject> bananaPrefab;
    engine::Ref<engine::GameObject> orangePrefab;
    engine::Ref<engine::Transform> position1;
    engine::Ref<engine::Transform> position2;

    // Flag name -> template, in the fixed order of the flags above.
    std::vector<std::pair<std::string, engine::Ref<engine::GameObject>>> customerToPrefab;

    void Awake() override;
    void HandleIdle();

private:
    bool Flag(const std::string& name) const;
};

} // namespace store
