#pragma once
// An order panel: the player sets an amount (0 up to the number of delivery spots), pays amount x
// unit price from the coin wallet, and the panel clones its delivery template once per unit at
// the delivery spots in order. The delivered objects' spawn poses are stored under the panel's
// key and re-created at the next scene start.
//
// The eight panels are this class with a parameter table each (OrderParams); their
// registrations give the shared storage below each panel's own field names.
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/ui/Button.h"
#include "store/flow/TextRef.h"
#include "store/orders/OrderParams.h"

namespace store {

class OrderPanel : public engine::Behaviour {
    CORNER_COMPONENT(OrderPanel, engine::Behaviour)
public:
    // Scene-set.
    TextRef unitPriceText, amountText, totalPriceText, coinsText;
    TextRef successMessageText, maxAmountMessageText;
    engine::Ref<engine::Button> plusButton, minusButton, buyButton;
    engine::Ref<engine::GameObject> notEnoughCoinsPanel;
    engine::Ref<engine::GameObject> objectToActivate;      // the delivery template
    std::vector<engine::Ref<engine::Transform>> positions; // delivery spots; the largest order
    float unitPrice = 0;

    // State.
    int amount = 0;
    double coins = 0; // the balance as read this frame
    std::string itemKey;
    std::vector<engine::Ref<engine::GameObject>> activeObjects; // delivered, in creation order

    virtual const OrderParams& params() const = 0;

    void Start() override;
    void Update() override;

    void IncreaseAmount();
    void DecreaseAmount();
    // The buy button's handler.
    void BuyItem();
    // A stored delivery went in play (destroyed, or used up on a shelf): drop entry `index` and
    // close the gap.
    void ClearStoredKeysForObject(int index);
    // A shelf took an item out of a delivered pack: keep the number left, or drop the entry when
    // none is left.
    void PackItemTaken(const engine::GameObject& pack, int remaining);

    engine::Sequence ShowSuccessMessage();
    engine::Sequence ShowMaxAmountMessage();
    engine::Sequence ShowMessage(TextRef text, std::string message);

    // The number of delivery spots: no order is larger.
    int maxAmount() const { return static_cast<int>(positions.size()); }
    // K + suffix, and K + "_Object_" + k + field for entry k.
    std::string AmountKey() const { return itemKey + "_Amount"; }
    std::string EntryKey(int k, const char* field) const;

private:
    bool listening() const { return params().group == OrderGroup::Listening; }
    int ClampAmount(int value) const;
    void ShowBalance();
    void UpdateAmountText();
    void UpdateTotalPriceText();
    void UpdateUI();
    void LoadObjects();
    void ActivateObjects();
    engine::GameObject* Deliver(const engine::Vector3& position,
                                const engine::Quaternion& rotation);
    void SaveObjectState(int index, const engine::GameObject& delivered);
    void Listen(engine::GameObject& delivered, int index);
    int IndexOf(const engine::GameObject& delivered) const;
    // The objects behind the stored entries 0, 1, ...: every delivered object for the listening
    // group, the last order's objects for the keeping group.
    std::vector<engine::Ref<engine::GameObject>>& stored();
    void KeepItems(engine::GameObject& pack, int remaining);

    std::vector<engine::Ref<engine::GameObject>> lastOrder_; // keeping group
    std::string Who() const;
};

} // namespace store
