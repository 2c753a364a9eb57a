/*
 * Plays the shop at random by taps, key presses and teleports, and checks what each action did.
 * Act reads the state of the game, lists the actions that fit it, draws one by weight with random_
 * and runs it. Actions work through the play helpers, which run engine frames, so anything read
 * before a helper call may have changed after it. Sales and orders whose effect on Cash is as
 * expected go into ledger_ and counts_; an outcome that does not fit goes to Fault. A button that
 * is not offered is mostly no fault, just a chance for a later Act.
 */
#include "tests/hardening/SoakPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/PlayerActions.h"
#include "platform/core/Format.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/CubeSwitcher.h"
#include "store/flow/Wallet.h"
#include "store/hands/PickUpSystem.h"
#include "store/shelves/ShelfStock.h"

namespace corner::test {

using engine::GameObject;
using engine::Vector3;

namespace play {

// Null when nothing is found. The object may be inactive, so callers that need it visible check
// activeInHierarchy, as IsActive and TapPath do.
GameObject* Find(const std::string& path) { return engine::World::Get().FindPath(path, true); }

bool IsActive(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy();
}

// A missing object and an empty text both give an empty string. Whether the object is active is
// not asked, so board rows can be read while the board is closed.
std::string TextOf(const std::string& path) {
    GameObject* go = Find(path);
    return go ? actions::TextOf(*go) : std::string();
}

void Frames(int count) {
    for (int i = 0; i < count; ++i)
        engine::Engine::Get().Frame();
}

void Seconds(double seconds) {
    // Whole frames run, so the wait may overshoot by part of one. The 1e-9 below absorbs rounding
    // in summed frame times: a clock at 0.9999999999 of a 1 s wait ends it instead of costing
    // another frame.
    const double end = engine::Time::unscaledTimeAsDouble() + seconds;
    while (engine::Time::unscaledTimeAsDouble() < end - 1e-9)
        engine::Engine::Get().Frame();
}

// True means the click was queued and two frames ran, not that anything reacted; callers check the
// effect themselves. When the object has no screen point it returns false and no frame runs.
bool Tap(GameObject& go) {
    engine::Vector2 point;
    std::string ignored;
    if (!actions::ScreenPointOf(go, point, ignored)) return false;
    engine::EventSystem::QueueClick(point);
    Frames(2); // down one frame, up the next
    return true;
}

// A missing or inactive target gives false without running a frame.
bool TapPath(const std::string& path) {
    GameObject* go = Find(path);
    return go && go->activeInHierarchy() && Tap(*go);
}

void Teleport(const Vector3& position) {
    if (GameObject* player = Find("Player")) actions::Teleport(*player, position);
}

// First-person look, then one frame for the look components to take it.
void LookAt(const Vector3& target) {
    std::string ignored;
    if (actions::LookAt(target, ignored)) Frames(1);
}

// The frame lets the game take the key, so callers can read Carried() straight after.
void PressKeyE() {
    engine::Input::QueueKeyPress(engine::KeyCode::E);
    Frames(1);
}

} // namespace play

namespace {

using namespace play;

constexpr float kStandY = 0.95f;        // the player's body above the floor
constexpr float kShelfStandOff = 2.25f; // out from a shelf: the carried pack is in its volume
constexpr float kBayStandZ = -2.6f;     // in front of the delivery bay, clear of the milk volume
constexpr float kNearSpot = 0.45f;      // a pack this close to a delivery spot lies there

// Null when the shelf object or its ShelfStock is missing. The queries then skip the product;
// Stock reports it.
store::ShelfStock* ShelfOf(const std::string& product) {
    GameObject* go = Find("Shelves/" + product + "Shelf");
    return go ? go->GetComponent<store::ShelfStock>() : nullptr;
}

std::string RowPath(const std::string& product, const char* part) {
    return "Canvas/OrdersBoard/Rows/" + product + "/" + part;
}

bool Alive(const GameObject* go) { return go && !go->pendingDestroy(); }

// Signed, because FreeFor subtracts it and may go below zero.
int ItemsIn(GameObject& pack, const char* itemTag) {
    return static_cast<int>(store::ShelfStock::ItemsIn(pack, itemTag).size());
}

// Distance on the floor plane; height is left out, so a pack need not rest exactly at its spot's
// height. Against kNearSpot, a pack off by 0.3 in x and 0.3 in z (0.42) lies at the spot, one off
// by 0.3 and 0.4 (0.5) does not.
float Flat(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Spots must be numbered from 0 without a gap, as the scan stops at the first missing one.
// CanOrder relies on the order (spots[0] is the first), Order on the count.
std::vector<Vector3> SpotsOf(const std::string& product) {
    std::vector<Vector3> spots;
    for (int k = 0;; ++k) {
        GameObject* spot = Find("DeliveryBay/" + product + "/Spot" + std::to_string(k));
        if (!spot) break;
        spots.push_back(spot->transform().position());
    }
    return spots;
}

// Every pack in the shop, of any product.
std::vector<GameObject*> AllPacks() {
    // A pack's tag is known only through its product's shelf, so a product without a shelf adds
    // nothing.
    std::vector<GameObject*> packs;
    for (const std::string& product : SoakPlayer::Products())
        if (store::ShelfStock* shelf = ShelfOf(product))
            for (GameObject* go : GameObject::FindGameObjectsWithTag(shelf->params().packTag))
                if (Alive(go)) packs.push_back(go);
    return packs;
}

// Null both for empty hands and for a scene without a PickUpSystem.
GameObject* Carried() {
    auto* hands = engine::FindObjectOfType<store::PickUpSystem>();
    return hands ? hands->currentWeapon.get() : nullptr;
}

// The first product whose shelf uses the pack's tag, or an empty string when none does.
std::string ProductOfPack(const GameObject& pack) {
    for (const std::string& product : SoakPlayer::Products())
        if (store::ShelfStock* shelf = ShelfOf(product))
            if (pack.CompareTag(shelf->params().packTag)) return product;
    return {};
}

// Rack positions less those filled: 12 positions with 9 items leave 3.
int RackFree(const store::ShelfStock& shelf) {
    return static_cast<int>(shelf.prefabPositions.size()) - shelf.prefabCount;
}

} // namespace

// The names are parts of object paths (shelves, delivery spots, board rows, place buttons), so
// they must match the scene exactly. Their order sets the order of the choices, so changing it
// changes what the same random draw picks.
const std::vector<std::string>& SoakPlayer::Products() {
    static const std::vector<std::string> products{
        "Milk", "Apple", "Banana", "Avocado", "Orange", "Pineapple", "Egg", "Beer", "Talkie"};
    return products;
}

// Keeps the first fault only, since later ones may just follow from it. It does not stop the
// action: callers return themselves where going on makes no sense.
void SoakPlayer::Fault(const std::string& message) {
    if (fault_.empty())
        fault_ = "at " + engine::FormatFixed(engine::Time::timeAsDouble(), 1) + " s: " + message;
}

bool SoakPlayer::InCounterView() const { return IsActive("Counter/CounterCamera"); }

// One good is enough; Serve gives the second time to arrive.
bool SoakPlayer::GoodsOnCounter() const {
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
        if (Alive(g)) return true;
    return false;
}

// Both flags must hold for the same agent.
bool SoakPlayer::AgentWaiting() const {
    for (auto* agent : engine::FindObjectsOfType<store::AICharacterControl>())
        if (agent->isIdle && agent->IsAtm) return true;
    return false;
}

bool SoakPlayer::ShopOpen() const {
    auto* sign = engine::FindObjectOfType<store::CubeSwitcher>();
    return sign && sign->isOpen;
}

// The pointers are plain and a frame may destroy a pack, so use them before running frames or hold
// them in a Ref, as Stock does. Without withItems, emptied packs count too.
std::vector<GameObject*> SoakPlayer::PacksOf(const std::string& product, bool withItems) const {
    std::vector<GameObject*> packs;
    store::ShelfStock* shelf = ShelfOf(product);
    if (!shelf) return packs;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(shelf->params().packTag))
        if (Alive(go) && (!withItems || ItemsIn(*go, shelf->params().itemTag) > 0))
            packs.push_back(go);
    return packs;
}

// Rack positions not yet spoken for by the rack or by a pack still full of this product.
int SoakPlayer::FreeFor(const std::string& product) const {
    store::ShelfStock* shelf = ShelfOf(product);
    if (!shelf) return 0;
    // May go negative: with 7 positions free and two packs of 4 items waiting, the result is -1
    // and CanOrder refuses.
    int free = RackFree(*shelf);
    for (GameObject* pack : PacksOf(product, true))
        free -= ItemsIn(*pack, shelf->params().itemTag);
    return free;
}

// Premium goods stay locked below their threshold at the day's start: their Buy does nothing.
static bool Locked(const std::string& product) {
    GameObject* buy = Find(RowPath(product, "Buy"));
    auto* button = buy ? buy->GetComponent<engine::Button>() : nullptr;
    // Only a button that exists and takes no input counts as locked; a missing row or button does
    // not.
    return button && !button->interactable;
}

// An order lands on the product's first delivery spots: it is worth placing when the rack has
// room for it and those spots are clear (a pack there, even an empty one, would be pushed about).
bool SoakPlayer::CanOrder(const std::string& product) const {
    // Room for one item is enough. What does not fit stays in the pack and keeps counting against
    // FreeFor.
    if (FreeFor(product) < 1) return false;
    if (Locked(product)) return false;
    const std::vector<Vector3> spots = SpotsOf(product);
    if (spots.empty()) return false;
    // Packs of all products are checked, as another product's pack can lie there too.
    for (GameObject* pack : AllPacks())
        if (Flat(pack->transform().position(), spots[0]) < kNearSpot) return false;
    return true;
}

// Packs lying at their delivery spots with items in them, whose shelves have room.
std::vector<GameObject*> SoakPlayer::PacksToStock() const {
    std::vector<GameObject*> packs;
    GameObject* carried = Carried();
    for (const std::string& product : Products()) {
        store::ShelfStock* shelf = ShelfOf(product);
        // RackFree and not FreeFor, which has already subtracted the waiting packs: with 4
        // positions free and one pack of 4, FreeFor is 0 although that pack is just the one to
        // stock.
        if (!shelf || RackFree(*shelf) < 1) continue;
        const std::vector<Vector3> spots = SpotsOf(product);
        for (GameObject* pack : PacksOf(product, true)) {
            if (pack == carried) continue;
            for (const Vector3& spot : spots)
                if (Flat(pack->transform().position(), spot) < kNearSpot) {
                    packs.push_back(pack);
                    // A pack near two spots is listed once, so it is not drawn more often than the
                    // others.
                    break;
                }
        }
    }
    return packs;
}

// Runs one action to its end, frames included. The counter view and the shop floor offer separate
// sets of options, because the floor's actions move the player about.
void SoakPlayer::Act() {
    struct Option {
        Action action;
        int weight;
    };
    std::vector<Option> options;
    if (InCounterView()) {
        if (GoodsOnCounter()) options.push_back({Action::Serve, 10});
        if (AgentWaiting()) options.push_back({Action::SendOn, 10});
        options.push_back({Action::LeaveCounter, 3});
        options.push_back({Action::Wait, 2});
    } else {
        if (GoodsOnCounter() || AgentWaiting()) options.push_back({Action::GoToCounter, 8});
        if (!ShopOpen()) options.push_back({Action::OpenShop, 6});
        if (!PacksToStock().empty()) options.push_back({Action::Stock, 5});
        bool orderable = false, tooDear = false;
        const float cash = store::Wallet::Read(0);
        for (const std::string& product : Products()) {
            float unit = 0;
            if (!engine::TryParseFloat(TextOf(RowPath(product, "UnitPrice")), unit) || unit <= 0)
                continue;
            if (CanOrder(product) && unit <= cash) orderable = true;
            // A rough test only. Order looks at the real number of spots and may find nothing: at
            // 30 a pack and 100 in Cash, 4 packs are too dear, but with 3 spots (90) none is, and
            // it just closes the board.
            if (unit * 4 > cash) tooDear = true;
        }
        if (orderable) options.push_back({Action::Order, 3});
        if (tooDear) options.push_back({Action::OrderTooDear, 1});
        options.push_back({Action::Wait, 1});
    }
    int total = 0;
    for (const Option& o : options)
        total += o.weight;
    // Wait is offered in both views, so total is at least 1 and the range is valid. With OpenShop
    // 6, Order 3 and Wait 1, a pick of 7 passes OpenShop, becomes 1 and lands on Order.
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    Action chosen = Action::Wait;
    for (const Option& o : options) {
        if (pick < o.weight) {
            chosen = o.action;
            break;
        }
        pick -= o.weight;
    }
    switch (chosen) {
    case Action::Serve:
        Serve();
        break;
    case Action::SendOn:
        SendOn();
        break;
    case Action::LeaveCounter:
        LeaveCounter();
        break;
    case Action::GoToCounter:
        GoToCounter();
        break;
    case Action::OpenShop:
        OpenShop();
        break;
    case Action::Order:
        Order(false);
        break;
    case Action::OrderTooDear:
        Order(true);
        break;
    case Action::Stock:
        Stock();
        break;
    case Action::Wait:
        Wait(std::uniform_real_distribution<double>(0.5, 3.0)(random_));
        break;
    }
}

void SoakPlayer::Wait(double seconds) { Seconds(seconds); }

// At the counter: tap the customer's goods, tap the card, type the amount due, OK.
void SoakPlayer::Serve() {
    Seconds(0.5); // both goods of the pair are down
    // Held as Refs because each Tap runs frames in which another good may go; the loop tests each
    // one again before tapping it.
    std::vector<engine::Ref<GameObject>> goods;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
        if (Alive(g)) goods.emplace_back(g);
    // One customer's pair at most; further goods wait for a later Serve.
    if (goods.size() > 2) goods.resize(2);
    for (auto& g : goods)
        if (g && !Tap(*g)) Fault("a good on the counter is not on the screen: " + g->name());
    Seconds(0.5); // the tap sounds end and the goods go
    if (!IsActive("Counter/ATMCard")) {
        // Only one good was down yet: the card comes with the second.
        if (GoodsOnCounter()) return;
        Fault("goods tapped, but the ATM card did not show");
        return;
    }
    const std::string due = TextOf("Counter/AmountDue");
    float amount = 0;
    if (!engine::TryParseFloat(due, amount) || amount <= 0) {
        Fault("the amount due reads \"" + due + "\"");
        return;
    }
    TapPath("Counter/ATMCard");
    if (!IsActive("Canvas/CounterPanel/Calculator")) {
        Fault("the ATM card did not open the calculator");
        return;
    }
    // Typed exactly as displayed: "12.50" taps Digit1, Digit2, Point, Digit5, Digit0.
    for (char ch : due)
        TapPath("Canvas/CounterPanel/Calculator/" +
                (ch == '.' ? std::string("Point") : std::string("Digit") + ch));
    const float before = store::Wallet::Read(0);
    TapPath("Canvas/CounterPanel/Calculator/OK");
    const float after = store::Wallet::Read(0);
    // The calculator must have closed and Cash must have risen by the amount, within half a cent
    // for float rounding.
    if (IsActive("Canvas/CounterPanel/Calculator") ||
        std::fabs(after - (before + amount)) > 0.005f) {
        Fault("the calculator did not take \"" + due + "\": Cash went from " +
              engine::FormatFixed(before, 2) + " to " + engine::FormatFixed(after, 2));
        return;
    }
    // Entered only once Cash was seen to rise, so the ledger holds confirmed sales.
    ledger_.Earn(amount);
    ++counts_.checkouts;
    if (AgentWaiting()) SendOn();
}

// sendOns counts taps that found the button, not customers seen leaving.
void SoakPlayer::SendOn() {
    if (TapPath("Canvas/CounterPanel/SendOn")) ++counts_.sendOns;
}

void SoakPlayer::LeaveCounter() {
    TapPath("Canvas/CounterPanel/Back");
    Frames(1);
    // Checks the view rather than the tap, so a Back button that could not be tapped is reported
    // too.
    if (InCounterView()) Fault("Back did not leave the counter view");
}

void SoakPlayer::GoToCounter() {
    // The button depends on what the player looks at, so the order matters: stand, look, run a
    // frame, then tap.
    Teleport({3.0f, kStandY, 2.3f});
    if (GameObject* hitbox = Find("Counter/Hitbox")) LookAt(hitbox->transform().position());
    Frames(1);
    // A customer's head in the look ray hides the counter button: try again later.
    if (!TapPath("Canvas/CounterButton")) return;
    if (!InCounterView()) {
        Fault("the counter button did not open the counter view");
        return;
    }
    ++counts_.counterVisits;
}

void SoakPlayer::OpenShop() {
    Teleport({1.6f, kStandY, -3.2f});
    if (GameObject* sign = Find("Shop/CloseSign")) LookAt(sign->transform().position());
    Frames(1);
    if (!TapPath("Canvas/ShopSwitch")) return; // something stands in the look ray
    // Both the shop's state and the sign the player sees must have changed.
    if (!ShopOpen() || !IsActive("Shop/OpenSign")) {
        Fault("the shop switch did not open the shop");
        return;
    }
    ++counts_.shopOpenings;
}

// The board is opened looking at the floor: the buttons that a look at the shop sign or the counter
// brings up are drawn over the board, so a tap on the board there would reach them instead.
bool SoakPlayer::OpenBoard() {
    // 1.6 down for 0.4 along z looks about 76 degrees below the horizon.
    if (engine::Camera* camera = engine::Camera::main())
        LookAt(camera->transform().position() + Vector3{0, -1.6f, 0.4f});
    // A board already open is left as it is, and the result is what is really open, not whether
    // the tap landed.
    if (!IsActive("Canvas/OrdersBoard")) TapPath("Canvas/OrdersButton");
    return IsActive("Canvas/OrdersBoard");
}

void SoakPlayer::CloseBoard() { TapPath("Canvas/OrdersBoard/Close"); }

// Reads the row again after each tap instead of counting taps: from 1 to 3 takes two Plus taps,
// and the third round sees 3. The 12 rounds end the loop when the amount stops moving; the last
// tap is not read back, so 11 steps is the furthest it can confirm.
bool SoakPlayer::SetAmount(const std::string& product, int amount) {
    for (int i = 0; i < 12; ++i) {
        int shown = -1;
        if (!engine::TryParseInt(TextOf(RowPath(product, "Amount")), shown)) return false;
        if (shown == amount) return true;
        TapPath(RowPath(product, shown < amount ? "Plus" : "Minus"));
    }
    return false;
}

// An order of a product the rack has room for, or (tooDear) one the balance does not cover.
void SoakPlayer::Order(bool tooDear) {
    if (!OpenBoard()) {
        Fault("the orders button did not open the board");
        return;
    }
    const float cash = store::Wallet::Read(0);
    struct Choice {
        std::string product;
        int amount;
        float unit;
    };
    std::vector<Choice> choices;
    for (const std::string& product : Products()) {
        float unit = 0;
        if (!engine::TryParseFloat(TextOf(RowPath(product, "UnitPrice")), unit) || unit <= 0)
            continue;
        const int spots = static_cast<int>(SpotsOf(product).size());
        if (tooDear) {
            if (Locked(product)) continue;
            // Every amount above the balance is a choice of its own: at 40 a pack, 100 in Cash and
            // 4 spots, these are 3 and 4.
            for (int amount = 1; amount <= spots; ++amount)
                if (unit * static_cast<float>(amount) > cash)
                    choices.push_back({product, amount, unit});
        } else if (CanOrder(product) && unit <= cash) {
            // Mostly one pack; two when the rack has room for more than one pack's worth.
            int amount = FreeFor(product) > 4 && unit * 2 <= cash ? 2 : 1;
            choices.push_back({product, amount, unit});
        }
    }
    // Must come before the draw: with no choices, size() - 1 would wrap round to a huge index.
    if (choices.empty()) {
        CloseBoard();
        return;
    }
    const Choice c =
        choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
    if (!SetAmount(c.product, c.amount)) {
        Fault("the " + c.product + " row does not reach amount " + std::to_string(c.amount) +
              ": it shows \"" + TextOf(RowPath(c.product, "Amount")) + "\"");
        CloseBoard();
        return;
    }
    const float total = c.unit * static_cast<float>(c.amount);
    // Compared as text, so the format counts too: 3 x 12.50 must read "37.50". A mismatch is
    // reported and the order still goes on.
    const std::string totalText = TextOf(RowPath(c.product, "Total"));
    if (totalText != engine::FormatFixed(total, 2))
        Fault("the " + c.product + " row shows total " + totalText + " for " +
              std::to_string(c.amount) + " x " + engine::FormatFixed(c.unit, 2));
    const std::size_t packsBefore = PacksOf(c.product, false).size();
    // Read again because the taps in SetAmount ran frames. This value, not tooDear or the earlier
    // cash, decides below whether the order should succeed or be refused.
    const float before = store::Wallet::Read(0);
    TapPath(RowPath(c.product, "Buy"));
    const float after = store::Wallet::Read(0);
    const std::size_t packsAfter = PacksOf(c.product, false).size();
    if (after < 0) Fault("Cash is " + engine::FormatFixed(after, 2) + " after a purchase");
    if (total <= before) {
        if (std::fabs(after - (before - total)) > 0.005f ||
            packsAfter != packsBefore + static_cast<std::size_t>(c.amount)) {
            Fault("an order of " + std::to_string(c.amount) + " " + c.product + " for " +
                  engine::FormatFixed(total, 2) + " took Cash from " +
                  engine::FormatFixed(before, 2) + " to " + engine::FormatFixed(after, 2) +
                  " and delivered " + std::to_string(packsAfter - packsBefore));
        } else {
            ledger_.Spend(total);
            ++counts_.orders;
        }
    } else {
        // Compared exactly, without a tolerance, because a refused order must leave Cash
        // untouched. The row must also show its NotEnough notice.
        if (after != before || packsAfter != packsBefore ||
            !IsActive(RowPath(c.product, "NotEnough")))
            Fault("an order of " + engine::FormatFixed(total, 2) + " with " +
                  engine::FormatFixed(before, 2) + " in Cash was not refused (Cash now " +
                  engine::FormatFixed(after, 2) + ")");
        else
            ++counts_.refusals;
    }
    CloseBoard();
}

// A pack from the bay carried into its shelf's volume and unpacked; the talkie's are unpacked
// where they are delivered, inside the talkie shelf's volume.
void SoakPlayer::Stock() {
    std::vector<GameObject*> packs = PacksToStock();
    if (packs.empty()) return;
    // A Ref, since the frames run below may destroy the pack; it is tested again before each use
    // after them.
    engine::Ref<GameObject> pack =
        packs[std::uniform_int_distribution<std::size_t>(0, packs.size() - 1)(random_)];
    std::string product = ProductOfPack(*pack);
    const bool carry = store::PickUpSystem::IsAcceptedTag(pack->tag());
    if (carry) {
        const Vector3 at = pack->transform().position();
        Teleport({at.x, kStandY, kBayStandZ});
        LookAt(at);
        Frames(1);
        PressKeyE();
        // The hands may have taken another pack than the one aimed at, so pack and product are
        // both set again from what is really held.
        pack = Carried();
        if (!pack) {
            ++counts_.missedPickups; // another pack or a customer was in the way
            return;
        }
        product = ProductOfPack(*pack);
    }
    store::ShelfStock* shelf = ShelfOf(product);
    if (!shelf) {
        Fault("no shelf for the pack " + pack->name());
        return;
    }
    const engine::Transform& frame = shelf->transform();
    // Forward points out of the shelf, so a shelf at z 5 facing -z puts the player at z 2.75. The
    // height is replaced by kStandY.
    const Vector3 stand = frame.position() + frame.forward() * kShelfStandOff;
    Teleport({stand.x, kStandY, stand.z});
    if (GameObject* pos = Find("Shelves/" + product + "Shelf/Rack/Pos1"))
        LookAt(pos->transform().position());
    const std::string button = "Canvas/PlaceButtons/" + product;
    // The carried pack reaches the volume on the next physics steps.
    for (int i = 0; i < 60 && !IsActive(button); ++i)
        Frames(1);
    if (!IsActive(button)) {
        Fault("the " + product + " shelf did not offer its place button for " +
              (pack ? pack->name() : std::string("a pack gone meanwhile")));
    } else {
        const char* itemTag = shelf->params().itemTag;
        // With 3 positions free and a pack of 4 items, 3 are placed and one stays in the pack. A
        // pack that is gone gives 0.
        const int want = std::min(RackFree(*shelf), pack ? ItemsIn(*pack, itemTag) : 0);
        int placed = 0;
        for (int i = 0; i < want && pack && IsActive(button); ++i) {
            const int before = ItemsIn(*pack, itemTag);
            TapPath(button);
            // A tap counts only when the pack is still there with exactly one item less.
            if (pack && ItemsIn(*pack, itemTag) == before - 1) ++placed;
        }
        counts_.itemsStocked += placed;
        if (placed > 0) ++counts_.packsStocked;
    }
    // Done even when the shelf offered no button, so the hands are free for the next pack.
    if (carry) DropAtCorner();
}

// Spent packs go to the corner behind the counter, out of the customers' way.
void SoakPlayer::DropAtCorner() {
    // E also picks packs up, so pressing it with empty hands could take one instead.
    if (!Carried()) return;
    std::uniform_real_distribution<float> jitter(-0.3f, 0.3f);
    Teleport({5.0f, kStandY, 2.4f});
    // The jitter spreads the packs over x 5.35 to 5.65 and z 3.3 to 3.9. Values in braces are
    // evaluated left to right, so x always takes the first draw and a repeated random sequence
    // gives the same spot.
    LookAt({5.5f + jitter(random_) * 0.5f, 0.1f, 3.6f + jitter(random_)});
    Seconds(0.3); // the pack catches up with the hands
    PressKeyE();
    if (Carried()) Fault("E did not drop the carried pack");
}

} // namespace corner::test
