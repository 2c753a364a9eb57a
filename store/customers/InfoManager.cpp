/*
 * Runs the customer spawner as one endless sequence and keeps the list of customers that hold a
 * place in the shop. Each round drops dead entries, checks that the shop is open and has room,
 * picks a stocked product, then one of its templates, and brings the clone in inactive before
 * switching it on. Places are freed in two ways: at once through the DestroyCustomer event, or at
 * the next round when a customer vanished otherwise. The stock read-out uses the same shelf
 * counts.
 */
#include "store/customers/InfoManager.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "store/customers/DestroyCustomer.h"

namespace store {

using engine::Log;

CORNER_REGISTER(InfoManager) {
    t.Field("cubeSwitcher", &InfoManager::cubeSwitcher);
    t.Field("milkManager", &InfoManager::milkManager);
    t.Field("appleManager", &InfoManager::appleManager);
    t.Field("avocadoManager", &InfoManager::avocadoManager);
    t.Field("beerManager", &InfoManager::beerManager);
    t.Field("bananaManager", &InfoManager::bananaManager);
    t.Field("orangeManager", &InfoManager::orangeManager);
    t.Field("pineappleManager", &InfoManager::pineappleManager);
    t.Field("eggManager", &InfoManager::eggManager);
    t.Field("infoText", &InfoManager::infoText);
    t.Field("milkCustomerPrefabs", &InfoManager::milkCustomerPrefabs);
    t.Field("appleCustomerPrefabs", &InfoManager::appleCustomerPrefabs);
    t.Field("avocadoCustomerPrefabs", &InfoManager::avocadoCustomerPrefabs);
    t.Field("beerCustomerPrefabs", &InfoManager::beerCustomerPrefabs);
    t.Field("orangeCustomerPrefabs", &InfoManager::orangeCustomerPrefabs);
    t.Field("bananaCustomerPrefabs", &InfoManager::bananaCustomerPrefabs);
    t.Field("pineappleCustomerPrefabs", &InfoManager::pineappleCustomerPrefabs);
    t.Field("eggCustomerPrefabs", &InfoManager::eggCustomerPrefabs);
    t.Field("spawnTransform", &InfoManager::spawnTransform);
    t.Field("activeCustomers", &InfoManager::activeCustomers);
    t.Field("maxCustomers", &InfoManager::maxCustomers);
    t.Method("UpdateInfoText", &InfoManager::UpdateInfoText);
}

namespace {
// An unlinked shelf counts as an empty one.
template <class Shelf> int CountOf(const engine::Ref<Shelf>& shelf) {
    return shelf ? shelf->prefabCount : 0;
}
} // namespace

void InfoManager::Start() {
    // The handler captures this, so it must not outlive the component: OnDestroy removes it, and
    // passing this as owner lets the event drop it as well.
    subscription_ = DestroyCustomer::Subscribe(
        [this](engine::GameObject& customer) { HandleCustomerDestroyed(customer); }, this);
    StartSpawningCustomers();
    UpdateInfoText();
}

void InfoManager::OnDestroy() {
    if (subscription_) DestroyCustomer::Unsubscribe(subscription_);
    subscription_ = 0;
}

void InfoManager::StartSpawningCustomers() {
    // Guards against a second loop, which would let customers in at twice the pace.
    if (spawnStarted_) return;
    spawnStarted_ = true;
    spawnSequence_ = StartSequence(SpawnCustomers());
}

bool InfoManager::openCubeIsActive() {
    bool open = cubeSwitcher && cubeSwitcher->isOpen;
    Log::Info({"Cube Open Status: ", engine::ToString(open)});
    return open;
}

void InfoManager::DropGoneCustomers() {
    activeCustomers.erase(std::remove_if(activeCustomers.begin(), activeCustomers.end(),
                                         [](const engine::Ref<engine::GameObject>& c) {
                                             // An object already marked for destruction gives up
                                             // its place now, though its reference is still set.
                                             return !c || c->pendingDestroy();
                                         }),
                          activeCustomers.end());
}

// Returns pointers to this component's own template lists, not copies, so they hold only while the
// component lives. Each stocked product is entered once whatever its count: with 20 milk and 1 egg
// the result has two entries, so the amount of stock does not weigh the choice.
std::vector<const InfoManager::Templates*> InfoManager::GetAvailableCustomerPrefabs() {
    std::vector<const Templates*> available;
    auto offer = [&](int count, const Templates& templates) {
        if (count > 0) available.push_back(&templates);
        return count > 0;
    };
    offer(CountOf(milkManager), milkCustomerPrefabs);
    offer(CountOf(appleManager), appleCustomerPrefabs);
    offer(CountOf(avocadoManager), avocadoCustomerPrefabs);
    offer(CountOf(beerManager), beerCustomerPrefabs);
    if (offer(CountOf(orangeManager), orangeCustomerPrefabs))
        Log::Info("Orange customers added to available list.");
    offer(CountOf(bananaManager), bananaCustomerPrefabs);
    offer(CountOf(pineappleManager), pineappleCustomerPrefabs);
    offer(CountOf(eggManager), eggCustomerPrefabs);
    Log::Info("Total Available Customer Categories: " +
              engine::ToString(static_cast<int>(available.size())));
    return available;
}

engine::Sequence InfoManager::SpawnCustomers() {
    for (;;) {
        DropGoneCustomers();
        // With maxCustomers at 5, four listed customers let one more in and five do not. The list
        // was cleaned just before, so gone customers do not count.
        if (openCubeIsActive() && static_cast<int>(activeCustomers.size()) < maxCustomers) {
            std::vector<const Templates*> available = GetAvailableCustomerPrefabs();
            if (available.empty()) {
                Log::Warning("No customer prefabs available to spawn.");
            } else {
                const Templates& category =
                    *available[engine::Random::Range(0, static_cast<int>(available.size()))];
                // A product can be in stock and have no templates; such a round passes without a
                // customer.
                if (!category.empty()) {
                    const engine::Ref<engine::GameObject>& pick =
                        category[engine::Random::Range(0, static_cast<int>(category.size()))];
                    if (!pick) {
                        Log::Warning(gameObject().name() +
                                     ": InfoManager: an empty customer template slot; nobody "
                                     "comes this round");
                    } else {
                        // Without a spawn point, customers appear at this object's own position.
                        engine::Vector3 at =
                            spawnTransform ? spawnTransform->position() : transform().position();
                        engine::GameObject* clone =
                            engine::Instantiate(*pick, at, engine::Quaternion::identity());
                        engine::Ref<engine::GameObject> customer(clone);
                        if (clone) {
                            clone->SetActive(false);
                            // Listed while still inactive, so the newcomer holds its place during
                            // the activation delay.
                            activeCustomers.push_back(customer);
                            co_await engine::WaitForSeconds(ActivationDelay);
                            // The clone may have been destroyed during the wait, so the reference
                            // is tested again before use.
                            if (customer) {
                                customer->SetActive(true);
                                Log::Info("Spawned Customer: " + customer->name() +
                                          " is now active.");
                            }
                        }
                    }
                }
            }
        }
        // Reached on every path, so the loop gives up control even when the shop is closed or
        // full. A round that spawns waits 1 s for activation and then 10 s here, so the next one
        // starts about 11 s after it began.
        co_await engine::WaitForSeconds(CycleSeconds);
    }
}

// Matches by object identity, which works because the exit raises the event before it destroys the
// customer. The event is shared by all exits, so a customer that is not in this list is ignored.
void InfoManager::HandleCustomerDestroyed(engine::GameObject& destroyedCustomer) {
    auto it = std::find_if(
        activeCustomers.begin(), activeCustomers.end(),
        [&](const engine::Ref<engine::GameObject>& c) { return c.get() == &destroyedCustomer; });
    if (it == activeCustomers.end()) return;
    activeCustomers.erase(it);
    Log::Info("Customer destroyed: " + destroyedCustomer.name());
    // Start has normally set the flag already; this starts the loop only if the event is handled
    // before that.
    if (!spawnStarted_) StartSpawningCustomers();
}

// Writes a snapshot: later stock changes show only after another call. Without a text target or a
// cube switcher the old text stays.
void InfoManager::UpdateInfoText() {
    if (!AsText(infoText) || !cubeSwitcher) return;
    std::string text = "Active Cube: " + cubeSwitcher->GetActiveCubeStatus() + "\n";
    text += engine::Format("Milk: {0} | ", CountOf(milkManager));
    text += engine::Format("Apple: {0} | ", CountOf(appleManager));
    text += engine::Format("Avocado: {0} | ", CountOf(avocadoManager));
    text += engine::Format("Beer: {0} | ", CountOf(beerManager));
    text += engine::Format("Orange: {0} | ", CountOf(orangeManager));
    text += engine::Format("Banana: {0} | ", CountOf(bananaManager));
    text += engine::Format("Pineapple: {0} | ", CountOf(pineappleManager));
    text += engine::Format("Egg: {0}", CountOf(eggManager));
    SetText(infoText, text, *this);
}

} // namespace store
