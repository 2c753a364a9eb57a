#pragma once
// What the soak checks every simulated minute while the automatic player keeps the shop:
//   - "Cash" is not below zero and equals the player's ledger (start + earnings - spending);
//   - every shelf's count equals the rack positions that hold one of its items, with no item
//     twice on one position or off the rack, and the stored count (where the shelf keeps one)
//     says the same;
//   - every live customer has moved or changed state within the last five simulated minutes;
//   - no error was logged.
// Resident memory is sampled with the minutes; the test decides when it is warm.
#include <cstddef>
#include <map>
#include <string>

#include "platform/core/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "tests/hardening/SoakPlayer.h"

namespace corner::test {

class SoakWatch {
public:
    static constexpr double StuckSeconds = 300.0;

    SoakWatch();
    ~SoakWatch();
    SoakWatch(const SoakWatch&) = delete;
    SoakWatch& operator=(const SoakWatch&) = delete;

    // Notes where each live customer stands and how; call between the player's actions.
    void Sample(double now);
    // A scene load ends every visit: the customers then gone did not leave by the door.
    void ForgetCustomers();
    // The checks of one simulated minute: empty, or what was wrong, with the values.
    std::string CheckMinute(int minute, double now, const SoakLedger& ledger) const;

    int customersSeen() const { return seen_; }
    int customersLeft() const { return left_; }
    double longestStill() const { return longestStill_; }

    // Objects a scene load re-creates from the stored state: the items on the racks and the
    // delivered packs (with everything in them).
    static std::size_t StoredObjects();
    // Resident memory of this process in MB.
    static double ResidentMb();

private:
    struct Visit {
        engine::Ref<engine::GameObject> customer;
        engine::Vector3 position;
        bool active = false;
        double since = 0; // when it last moved or changed state
    };
    std::string CheckCash(const SoakLedger& ledger) const;
    std::string CheckShelves() const;
    std::string CheckCustomers(double now) const;
    static std::string Describe(const Visit& v, double now);

    std::map<const engine::GameObject*, Visit> visits_;
    int seen_ = 0;
    int left_ = 0;
    double longestStill_ = 0;
    int sink_ = 0;
    int errors_ = 0;
    std::string firstError_;
};

} // namespace corner::test
