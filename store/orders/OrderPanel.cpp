#include "store/orders/OrderPanel.h"

#include <algorithm>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"
#include "platform/services/Ads.h"
#include "store/flow/Wallet.h"
#include "store/orders/DestroyListener.h"

namespace store {

using engine::GameObject;
using engine::Log;
using engine::PreferencesStore;
using engine::Quaternion;
using engine::Vector3;

// No fields of its own: each panel names the shared storage in its registration.
CORNER_REGISTER(OrderPanel) {}

namespace {

const char* const kEntryFields[] = {"_PosX", "_PosY", "_PosZ", "_RotX", "_RotY", "_RotZ"};
// The items still in a delivered pack, stored once a shelf has taken some; absent: a full pack.
constexpr const char* kItemsField = "_Items";
constexpr const char* kSuccess = "Congratulations! Your delivery is on the way.";
constexpr const char* kMaximum = "Maximum amount reached!";

} // namespace

std::string OrderPanel::Who() const { return gameObject().name() + ": " + GetType().name; }

std::string OrderPanel::EntryKey(int k, const char* field) const {
    return itemKey + "_Object_" + std::to_string(k) + field;
}

int OrderPanel::ClampAmount(int value) const { return std::clamp(value, 0, maxAmount()); }

void OrderPanel::Start() {
    const OrderParams& p = params();
    PreferencesStore& prefs = PreferencesStore::Current();
    coins = Wallet::Read(0);
    if (p.writesCashBackAtStart) Wallet::Write(coins, false);
    itemKey = p.keyPrefix + gameObject().name();
    // The panel opens with the number of stored deliveries as its amount, but never with more
    // than one order can deliver: it would charge for packs that never come.
    amount = ClampAmount(prefs.GetInt(AmountKey(), 0));
    if (listening()) {
        ShowBalance();
        SetText(unitPriceText, engine::FormatFixed(unitPrice, 2), *this);
        UpdateAmountText();
        UpdateTotalPriceText();
    } else {
        UpdateUI();
    }
    if (plusButton) plusButton->onClick.AddListener([this] { IncreaseAmount(); }, this);
    if (minusButton) minusButton->onClick.AddListener([this] { DecreaseAmount(); }, this);
    if (buyButton) buyButton->onClick.AddListener([this] { BuyItem(); }, this);
    if (listening()) {
        SetTextActive(maxAmountMessageText, false);
        if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(false);
    }
    LoadObjects();
}

void OrderPanel::Update() {
    coins = Wallet::Read(0);
    ShowBalance();
    // Whatever this panel wrote since the last frame reaches the disk within one frame.
    if (listening()) PreferencesStore::Current().Save();
}

void OrderPanel::ShowBalance() {
    SetText(coinsText,
            params().balanceInDefaultFormat ? engine::ToString(coins) : Wallet::Format(coins),
            *this);
}

void OrderPanel::UpdateAmountText() { SetText(amountText, std::to_string(amount), *this); }

void OrderPanel::UpdateTotalPriceText() {
    SetText(totalPriceText, engine::FormatFixed(unitPrice * static_cast<float>(amount), 2), *this);
}

void OrderPanel::UpdateUI() {
    SetText(unitPriceText, engine::FormatFixed(unitPrice, 2), *this);
    UpdateAmountText();
    UpdateTotalPriceText();
    ShowBalance();
}

void OrderPanel::IncreaseAmount() {
    if (amount >= maxAmount()) {
        if (listening())
            StartSequence(ShowMaxAmountMessage());
        else
            StartSequence(ShowMessage(maxAmountMessageText, kMaximum));
        return;
    }
    ++amount;
    if (listening()) {
        UpdateAmountText();
        UpdateTotalPriceText();
        SetTextActive(maxAmountMessageText, false);
    } else {
        UpdateUI();
    }
}

void OrderPanel::DecreaseAmount() {
    if (amount <= 0) return;
    --amount;
    if (listening()) {
        UpdateAmountText();
        UpdateTotalPriceText();
        SetTextActive(maxAmountMessageText, false);
    } else {
        UpdateUI();
    }
}

void OrderPanel::BuyItem() {
    const OrderParams& p = params();
    // Without a template an order could only take the coins: refuse it before anything changes.
    if (!objectToActivate) {
        Log::Error("objectToActivate is not assigned in the Inspector!");
        return;
    }
    // The stored balance is the truth; a display may be a frame old.
    coins = Wallet::Read(0);
    const double total = Wallet::FromCents(Wallet::ToCents(unitPrice) * amount);
    if (amount <= 0 || !Wallet::CanPay(coins, total)) {
        if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(true);
        return;
    }
    coins = Wallet::Subtract(coins, total);
    PreferencesStore& prefs = PreferencesStore::Current();
    Wallet::Write(coins, false);
    if (listening()) {
        ShowBalance();
        ActivateObjects();
        prefs.SetInt(AmountKey(), static_cast<int>(activeObjects.size()));
        StartSequence(ShowSuccessMessage());
    } else {
        prefs.SetInt(AmountKey(), amount);
        prefs.Save();
        if (p.showsBalanceAfterOrder) ShowBalance();
        lastOrder_.clear();
        ActivateObjects();
        StartSequence(ShowMessage(successMessageText, kSuccess));
    }
    if (notEnoughCoinsPanel) notEnoughCoinsPanel->SetActive(false);
    amount = 0;
    if (listening()) {
        UpdateAmountText();
        UpdateTotalPriceText();
    } else {
        UpdateUI();
    }
    engine::Ads::ShowInterstitial();
}

GameObject* OrderPanel::Deliver(const Vector3& position, const Quaternion& rotation) {
    GameObject* clone = engine::Instantiate(*objectToActivate, position, rotation);
    clone->SetActive(true);
    activeObjects.emplace_back(clone);
    return clone;
}

void OrderPanel::ActivateObjects() {
    const int count = std::min(amount, maxAmount());
    for (int i = 0; i < count; ++i) {
        engine::Transform* spot = positions[static_cast<size_t>(i)].get();
        if (!spot) {
            Log::Warning(Who() + ": delivery spot " + std::to_string(i) + " is not set");
            continue;
        }
        GameObject* delivered = Deliver(spot->position(), spot->rotation());
        // The listening group stores each object under its place in the list; the keeping
        // group under its place in this order, over the entries of the order before.
        const int k = listening() ? static_cast<int>(activeObjects.size()) - 1 : i;
        if (!listening()) lastOrder_.emplace_back(delivered);
        SaveObjectState(k, *delivered);
        Listen(*delivered, k);
    }
}

void OrderPanel::SaveObjectState(int k, const GameObject& delivered) {
    PreferencesStore& prefs = PreferencesStore::Current();
    const Vector3 position = delivered.transform().position();
    const Vector3 euler = delivered.transform().eulerAngles();
    const float values[] = {position.x, position.y, position.z, euler.x, euler.y, euler.z};
    for (int f = 0; f < 6; ++f)
        prefs.SetFloat(EntryKey(k, kEntryFields[f]), values[f]);
    // A new pack is full, whatever the entry it replaces held.
    prefs.DeleteKey(EntryKey(k, kItemsField));
    prefs.Save();
}

void OrderPanel::LoadObjects() {
    PreferencesStore& prefs = PreferencesStore::Current();
    const int stored = std::min(prefs.GetInt(AmountKey(), 0), maxAmount());
    if (stored > 0 && !objectToActivate) {
        Log::Error(Who() + ": no delivery template; stored deliveries not shown");
        return;
    }
    for (int k = 0; k < stored; ++k) {
        float v[6];
        for (int f = 0; f < 6; ++f)
            v[f] = prefs.GetFloat(EntryKey(k, kEntryFields[f]), 0);
        GameObject* delivered = Deliver({v[0], v[1], v[2]}, Quaternion::Euler(v[3], v[4], v[5]));
        if (!listening()) lastOrder_.emplace_back(delivered);
        if (prefs.HasKey(EntryKey(k, kItemsField)))
            KeepItems(*delivered, prefs.GetInt(EntryKey(k, kItemsField), 0));
        Listen(*delivered, k);
    }
}

// The pack's items are its tagged descendants (the box is untagged) and a shelf takes them in
// order, so the ones left are the last `remaining`.
void OrderPanel::KeepItems(GameObject& pack, int remaining) {
    std::vector<GameObject*> items;
    engine::World::VisitTree(pack, true, [&](GameObject& go) {
        if (&go != &pack && go.tag() != "Untagged" && !go.tag().empty()) items.push_back(&go);
    });
    const int surplus = static_cast<int>(items.size()) - std::max(remaining, 0);
    for (int i = 0; i < surplus; ++i)
        engine::DestroyImmediate(items[static_cast<size_t>(i)]);
}

void OrderPanel::Listen(GameObject& delivered, int index) {
    engine::Ref<OrderPanel> self(this);
    auto* listener = delivered.AddComponent<DestroyListener>();
    listener->Initialize(
        index,
        [self](int at) {
            if (self) self->ClearStoredKeysForObject(at);
        },
        [self](const GameObject& go) { return self ? self->IndexOf(go) : -1; });
    listener->OnItemTaken([self](const GameObject& pack, int remaining) {
        if (self) self->PackItemTaken(pack, remaining);
    });
}

std::vector<engine::Ref<GameObject>>& OrderPanel::stored() {
    return listening() ? activeObjects : lastOrder_;
}

int OrderPanel::IndexOf(const GameObject& delivered) const {
    const auto& list = listening() ? activeObjects : lastOrder_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &delivered) return static_cast<int>(i);
    return -1;
}

void OrderPanel::PackItemTaken(const GameObject& pack, int remaining) {
    const int k = IndexOf(pack);
    if (k < 0) return; // a pack of an earlier order the keeping group no longer stores
    if (remaining <= 0) {
        // Used up: it must not come back full at the next start.
        ClearStoredKeysForObject(k);
        return;
    }
    PreferencesStore& prefs = PreferencesStore::Current();
    prefs.SetInt(EntryKey(k, kItemsField), remaining);
    prefs.Save();
}

void OrderPanel::ClearStoredKeysForObject(int index) {
    auto& list = stored();
    const int length = static_cast<int>(list.size());
    if (index < 0 || index >= length) return;
    PreferencesStore& prefs = PreferencesStore::Current();
    for (const char* field : kEntryFields)
        prefs.DeleteKey(EntryKey(index, field));
    prefs.DeleteKey(EntryKey(index, kItemsField));
    prefs.Save();
    if (!listening()) std::erase(activeObjects, list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    // Later entries move down one place, so the stored entries run from 0 again in list order.
    for (int j = index + 1; j < length; ++j) {
        for (const char* field : kEntryFields) {
            prefs.SetFloat(EntryKey(j - 1, field), prefs.GetFloat(EntryKey(j, field), 0));
            prefs.DeleteKey(EntryKey(j, field));
        }
        if (prefs.HasKey(EntryKey(j, kItemsField)))
            prefs.SetInt(EntryKey(j - 1, kItemsField), prefs.GetInt(EntryKey(j, kItemsField), 0));
        prefs.DeleteKey(EntryKey(j, kItemsField));
    }
    const int remaining = static_cast<int>(list.size());
    prefs.SetInt(AmountKey(), remaining);
    prefs.Save();
    // The listening panel's amount follows its stored deliveries; the keeping panel's amount is
    // only what the player chose.
    if (listening()) {
        amount = ClampAmount(remaining);
        UpdateAmountText();
        UpdateTotalPriceText();
    }
}

engine::Sequence OrderPanel::ShowSuccessMessage() {
    return ShowMessage(successMessageText, kSuccess);
}

engine::Sequence OrderPanel::ShowMaxAmountMessage() {
    return ShowMessage(maxAmountMessageText, kMaximum);
}

engine::Sequence OrderPanel::ShowMessage(TextRef text, std::string message) {
    if (!text) co_return;
    SetText(text, message, *this);
    SetTextActive(text, true);
    co_await engine::WaitForSeconds(2.0f);
    SetTextActive(text, false);
}

} // namespace store
