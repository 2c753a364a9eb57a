/*
 * Chooses one kind of goods from the customer's flags and puts two clones of it on the counter.
 * Awake pairs each flag's name with its template in a list, and HandleIdle walks that list, asks
 * Flag for the current value of each name and stops at the first usable pair. Awake therefore has
 * to run before HandleIdle, which finds an empty list otherwise.
 */
#include "store/customers/CustomerItem.h"

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"

namespace store {

using engine::Log;

CORNER_REGISTER(CustomerItem) {
    t.Field("milkCustomer", &CustomerItem::milkCustomer);
    t.Field("appleCustomer", &CustomerItem::appleCustomer);
    t.Field("avocadoCustomer", &CustomerItem::avocadoCustomer);
    t.Field("beerCustomer", &CustomerItem::beerCustomer);
    t.Field("EggCustomer", &CustomerItem::EggCustomer);
    t.Field("pineappleCustomer", &CustomerItem::pineappleCustomer);
    t.Field("bananaCustomer", &CustomerItem::bananaCustomer);
    t.Field("orangeCustomer", &CustomerItem::orangeCustomer);
    t.Field("milkPrefab", &CustomerItem::milkPrefab);
    t.Field("applePrefab", &CustomerItem::applePrefab);
    t.Field("avocadoPrefab", &CustomerItem::avocadoPrefab);
    t.Field("beerPrefab", &CustomerItem::beerPrefab);
    t.Field("EggPrefab", &CustomerItem::EggPrefab);
    t.Field("pineapplePrefab", &CustomerItem::pineapplePrefab);
    t.Field("bananaPrefab", &CustomerItem::bananaPrefab);
    t.Field("orangePrefab", &CustomerItem::orangePrefab);
    t.Field("position1", &CustomerItem::position1);
    t.Field("position2", &CustomerItem::position2);
    t.Method("HandleIdle", &CustomerItem::HandleIdle);
}

// The template references are copied here, so one assigned later is not seen by HandleIdle,
// whereas the flags are read afresh on each call.
void CustomerItem::Awake() {
    Instance = this;
    customerToPrefab = {
        {"milkCustomer", milkPrefab},       {"appleCustomer", applePrefab},
        {"avocadoCustomer", avocadoPrefab}, {"beerCustomer", beerPrefab},
        {"EggCustomer", EggPrefab},         {"pineappleCustomer", pineapplePrefab},
        {"bananaCustomer", bananaPrefab},   {"orangeCustomer", orangePrefab},
    };
}

// The names must match the keys listed in Awake; an unknown name counts as not set, so its goods
// would never be placed.
bool CustomerItem::Flag(const std::string& name) const {
    if (name == "milkCustomer") return milkCustomer;
    if (name == "appleCustomer") return appleCustomer;
    if (name == "avocadoCustomer") return avocadoCustomer;
    if (name == "beerCustomer") return beerCustomer;
    if (name == "EggCustomer") return EggCustomer;
    if (name == "pineappleCustomer") return pineappleCustomer;
    if (name == "bananaCustomer") return bananaCustomer;
    if (name == "orangeCustomer") return orangeCustomer;
    return false;
}

// Nothing records that goods were placed, so each call puts down two more.
void CustomerItem::HandleIdle() {
    Log::Info("HandleIdle function called");
    for (const auto& [key, prefab] : customerToPrefab) {
        // A set flag without a template is passed over: with milkCustomer and appleCustomer set
        // but no milkPrefab, apples are placed.
        if (!Flag(key) || !prefab) continue;
        Log::Info("Placing " + prefab->name() + " for " + key);
        // Both places are needed, so with one missing nothing is placed rather than a single item.
        if (!position1 || !position2) {
            Log::Warning(gameObject().name() +
                         ": CustomerItem: the counter places are not set; no goods are placed");
            return;
        }
        for (const engine::Ref<engine::Transform>& place : {position1, position2}) {
            engine::GameObject* good =
                engine::Instantiate(*prefab, place->position(), place->rotation());
            // The clone is switched on explicitly, so the goods show even if the template is kept
            // inactive.
            if (good) good->SetActive(true);
        }
        // Later flags are ignored once one kind has been placed.
        return;
    }
}

} // namespace store
