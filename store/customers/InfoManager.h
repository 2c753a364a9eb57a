#pragma once
// The customer spawner: while the shop is open, every 10 s it lets one more customer in (up to
// maxCustomers), choosing only among the products that stand on the shelves; and a one-line
// stock read-out.
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "store/customers/CubeSwitcher.h"
#include "store/flow/TextRef.h"
#include "store/shelves/AppleManager.h"
#include "store/shelves/AvocadoManager.h"
#include "store/shelves/BananaManager.h"
#include "store/shelves/BeerManager.h"
#include "store/shelves/EggManager.h"
#include "store/shelves/MilkManager.h"
#include "store/shelves/OrangeManager.h"
#include "store/shelves/PineappleManager.h"

namespace store {

class InfoManager : public engine::Behaviour {
    CORNER_COMPONENT(InfoManager, engine::Behaviour)
public:
    using Templates = std::vector<engine::Ref<engine::GameObject>>;

    static constexpr float CycleSeconds = 10.0f;
    static constexpr float ActivationDelay = 1.0f;

    engine::Ref<CubeSwitcher> cubeSwitcher;
    engine::Ref<MilkManager> milkManager;
    engine::Ref<AppleManager> appleManager;
    engine::Ref<AvocadoManager> avocadoManager;
    engine::Ref<BeerManager> beerManager;
    engine::Ref<BananaManager> bananaManager;
    engine::Ref<OrangeManager> orangeManager;
    engine::Ref<PineappleManager> pineappleManager;
    engine::Ref<EggManager> eggManager;
    TextRef infoText;
    Templates milkCustomerPrefabs;
    Templates appleCustomerPrefabs;
    Templates avocadoCustomerPrefabs;
    Templates beerCustomerPrefabs;
    Templates orangeCustomerPrefabs;
    Templates bananaCustomerPrefabs;
    Templates pineappleCustomerPrefabs;
    Templates eggCustomerPrefabs;
    engine::Ref<engine::Transform> spawnTransform;
    std::vector<engine::Ref<engine::GameObject>> activeCustomers;
    int maxCustomers = 5;

    void Start() override;
    void OnDestroy() override;

    void UpdateInfoText();

    // The steps of the spawner, public so tests can drive them one by one.
    void StartSpawningCustomers();
    engine::Sequence SpawnCustomers();
    std::vector<const Templates*> GetAvailableCustomerPrefabs();
    void HandleCustomerDestroyed(engine::GameObject& destroyedCustomer);
    bool openCubeIsActive();
    // Forgets customers whose objects are gone without passing an exit (destroyed by their own
    // behaviour or by a scene change), so they no longer hold a place.
    void DropGoneCustomers();
    bool spawningStarted() const { return spawnStarted_; }

private:
    bool spawnStarted_ = false;
    engine::SequenceHandle spawnSequence_;
    int subscription_ = 0;
};

} // namespace store
