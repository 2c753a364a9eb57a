#pragma once
// The soak's automatic player: it keeps the shop as a player would, by random valid actions
// (seeded), through the game's own input paths: clicks and taps through the event system, key E
// for the hands, and the QA runner's teleport and look for getting about (walking a route is not
// what the soak is for). It orders packs it can afford on the orders board, and now and then one
// it cannot; carries a delivered pack into its shelf's volume and unpacks it onto the rack; opens
// the shop at its sign; serves the customers that wait at the counter (goods, card, the amount due
// on the calculator, OK) and sends the agent customer on.
//
// It keeps a ledger of what it paid and was paid, and counts what it did. Any reaction of the game
// that a player would see as wrong (an accepted order that took another sum, a refused one that
// took coins, a checkout that was not paid) is kept as the first fault.
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"

namespace corner::test {

// The player's own account of the wallet. Prices and typed amounts have two decimals at most, so
// earnings and spending are kept exact in cents, as the wallet keeps them: the two must agree to
// the cent.
struct SoakLedger {
    float startCash = 0;
    std::int64_t earnedCents = 0; // amounts paid at OK
    std::int64_t spentCents = 0;  // totals of the orders the board accepted

    void Start(float cash) { startCash = cash; }
    void Earn(float amount) { earnedCents += Cents(amount); }
    void Spend(float total) { spentCents += Cents(total); }
    // start + earnings - spending, exactly.
    double exact() const {
        return static_cast<double>(startCash) +
               static_cast<double>(earnedCents - spentCents) / 100.0;
    }
    static std::int64_t Cents(float value) {
        return static_cast<std::int64_t>(std::llround(static_cast<double>(value) * 100.0));
    }
};

struct SoakCounts {
    int orders = 0;          // accepted
    int refusals = 0;        // orders it could not afford, refused
    int packsStocked = 0;    // visits to a shelf that placed at least one item
    int itemsStocked = 0;    // items placed on racks
    int checkouts = 0;       // paid at the calculator
    int sendOns = 0;         // agent customers sent on
    int shopOpenings = 0;
    int counterVisits = 0;
    int missedPickups = 0;   // the look ray met no pack: tried again later
};

class SoakPlayer {
public:
    explicit SoakPlayer(std::uint32_t seed) : random_(seed) {}

    // One action chosen at random among the valid ones; it plays the frames it takes.
    void Act();

    const SoakLedger& ledger() const { return ledger_; }
    SoakLedger& ledger() { return ledger_; }
    const SoakCounts& counts() const { return counts_; }
    // The first wrong reaction of the game, or empty.
    const std::string& fault() const { return fault_; }

    // The products of the shop, in the board's order; their objects are named after them.
    static const std::vector<std::string>& Products();

private:
    enum class Action { Serve, SendOn, LeaveCounter, GoToCounter, OpenShop, Order, OrderTooDear,
                        Stock, Wait };

    bool InCounterView() const;
    bool GoodsOnCounter() const;
    bool AgentWaiting() const;
    bool ShopOpen() const;
    int FreeFor(const std::string& product) const;
    std::vector<engine::GameObject*> PacksOf(const std::string& product, bool withItems) const;
    bool CanOrder(const std::string& product) const;
    std::vector<engine::GameObject*> PacksToStock() const;

    void Serve();
    void SendOn();
    void LeaveCounter();
    void GoToCounter();
    void OpenShop();
    void Order(bool tooDear);
    void Stock();
    void Wait(double seconds);

    bool OpenBoard();
    void CloseBoard();
    bool SetAmount(const std::string& product, int amount);
    void DropAtCorner();
    void Fault(const std::string& message);

    std::mt19937 random_;
    SoakLedger ledger_;
    SoakCounts counts_;
    std::string fault_;
};

// Ways of acting as a player, shared by the player and the soak test.
namespace play {
engine::GameObject* Find(const std::string& path);
bool IsActive(const std::string& path);
std::string TextOf(const std::string& path);
void Frames(int count);
void Seconds(double seconds);
// A tap on a UI element's centre, or on a world object through the main camera.
bool Tap(engine::GameObject& go);
bool TapPath(const std::string& path);
void Teleport(const engine::Vector3& position);
void LookAt(const engine::Vector3& target);
void PressKeyE();
} // namespace play

} // namespace corner::test
