/*
 * Checks a running shop against a few invariants and reports the first break as text, with an
 * empty string meaning all is well. Sample must run often, since it keeps the per-customer visit
 * records that the customer check in CheckMinute later reads. CheckMinute itself changes nothing:
 * it reads the error tally filled by a log sink, then compares wallet, racks and visits with the
 * live scene. StoredObjects and ResidentMb are independent measurements that a caller can compare
 * across scene loads.
 */
#include "tests/hardening/SoakWatch.h"

#include <cmath>
#include <fstream>
#include <mutex>

#include <unistd.h>

#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/CustomerMovementController.h"
#include "store/customers/InfoManager.h"
#include "store/flow/Wallet.h"
#include "store/shelves/ShelfStock.h"

namespace corner::test {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kOnPosition = 0.01f; // an item stands where the rack position is
constexpr float kMoved = 0.05f;      // less than this is standing still

// One lock for all watches, kept outside the class so that the const CheckMinute can take it too.
// It guards errors_ and firstError_, which the sink may write from whichever thread logs.
std::mutex& errorLock() {
    static std::mutex lock;
    return lock;
}

// An object marked for destruction still exists for a while, so a null test alone would count it
// as present.
bool Alive(const GameObject* go) { return go && !go->pendingDestroy(); }

std::string Money(double value) { return engine::FormatFixed(value, 2); }

// Every customer in the shop: the spawner's list (a new one waits there inactive for a second)
// and every active object tagged as one.
std::vector<GameObject*> LiveCustomers() {
    // A customer can be in a spawner's list and carry the tag as well; the search in add keeps it
    // from being listed twice.
    std::vector<GameObject*> out;
    auto add = [&](GameObject* go) {
        if (Alive(go) && std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
    };
    for (auto* spawner : engine::FindObjectsOfType<store::InfoManager>())
        for (const auto& c : spawner->activeCustomers) add(c.get());
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Customer")) add(go);
    return out;
}

} // namespace

// The sink captures this, so the watch has to stay at one address until the destructor removes the
// sink. The tally is never reset: after one error each later CheckMinute fails, quoting the first
// text.
SoakWatch::SoakWatch() {
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
        if (line.type != engine::LogType::Error) return;
        std::lock_guard<std::mutex> guard(errorLock());
        if (errors_++ == 0) firstError_ = line.text;
    });
}

SoakWatch::~SoakWatch() { engine::Log::RemoveSink(sink_); }

// Ended visits are erased before live customers are looked up, because the map is keyed by address
// and a new customer could get the address of a destroyed one. A customer that comes and goes
// between two calls is not counted.
void SoakWatch::Sample(double now) {
    // Visits whose customer is gone ended at the exit.
    for (auto it = visits_.begin(); it != visits_.end();) {
        if (!Alive(it->second.customer.get())) {
            ++left_;
            it = visits_.erase(it);
        } else {
            ++it;
        }
    }
    for (GameObject* customer : LiveCustomers()) {
        const Vector3 at = customer->transform().position();
        const bool active = customer->activeInHierarchy();
        auto [it, fresh] = visits_.try_emplace(customer);
        Visit& v = it->second;
        if (fresh) {
            ++seen_;
            v = {customer, at, active, now};
            continue;
        }
        // Taken before since is reset, so a stop that ends in this very sample still counts at its
        // full length.
        longestStill_ = std::max(longestStill_, now - v.since);
        // The stored position moves only when this test passes, so slow drift adds up: at 0.02 per
        // sample the third sample is 0.06 away and counts as movement. A change of active state
        // also restarts the clock.
        if (Vector3::Distance(at, v.position) >= kMoved || active != v.active) {
            v.position = at;
            v.active = active;
            v.since = now;
        }
    }
}

// For use before a scene load: without it, the next Sample would count the customers removed by
// the load as having left. The seen and left totals stay.
void SoakWatch::ForgetCustomers() { visits_.clear(); }

// The checks run in a fixed order and stop at the first problem, so a logged error hides any
// mismatch in cash, shelves or customers.
std::string SoakWatch::CheckMinute(int minute, double now, const SoakLedger& ledger) const {
    std::string problem;
    {
        std::lock_guard<std::mutex> guard(errorLock());
        if (errors_ > 0)
            problem = std::to_string(errors_) + " errors logged; the first: " + firstError_;
    }
    if (problem.empty()) problem = CheckCash(ledger);
    if (problem.empty()) problem = CheckShelves();
    if (problem.empty()) problem = CheckCustomers(now);
    if (problem.empty()) return {};
    return "minute " + std::to_string(minute) + " (" + engine::FormatFixed(now, 1) +
           " s of game time): " + problem;
}

std::string SoakWatch::CheckCash(const SoakLedger& ledger) const {
    const double cash = store::Wallet::Read(0);
    if (cash < 0) return "Cash: " + Money(cash) + " is below zero";
    // Compared as whole cents, so float rounding cannot cause a mismatch. Start 50, earned 1235
    // and spent 2000 cents give 50 - 7.65 = 42.35, which must equal the wallet.
    if (store::Wallet::ToCents(cash) != store::Wallet::ToCents(ledger.exact()))
        return "Cash: " + Money(cash) + " but start " + Money(ledger.startCash) + " + earnings " +
               Money(static_cast<double>(ledger.earnedCents) / 100.0) + " - spending " +
               Money(static_cast<double>(ledger.spentCents) / 100.0) + " = " +
               Money(ledger.exact());
    return {};
}

std::string SoakWatch::CheckShelves() const {
    for (auto* shelf : engine::FindObjectsOfType<store::ShelfStock>()) {
        const std::string who = shelf->gameObject().name();
        if (!shelf->prefab) return who + ": no item template";
        const std::string itemTag = shelf->prefab->tag();
        std::vector<GameObject*> items;
        for (GameObject* go : GameObject::FindGameObjectsWithTag(itemTag))
            if (Alive(go)) items.push_back(go);
        // occupied is compared with the shelf's own count, onRack with the number of live items
        // bearing the tag; the second comparison finds items lying away from any rack position.
        int occupied = 0;
        std::size_t onRack = 0;
        for (std::size_t i = 0; i < shelf->prefabPositions.size(); ++i) {
            const engine::Transform* pos = shelf->prefabPositions[i].get();
            if (!pos) continue;
            int here = 0;
            for (GameObject* item : items)
                if (Vector3::Distance(item->transform().position(), pos->position()) < kOnPosition)
                    ++here;
            if (here > 1)
                return who + ": " + std::to_string(here) + " items on rack position " +
                       std::to_string(i);
            occupied += here;
            onRack += static_cast<std::size_t>(here);
        }
        if (shelf->prefabCount != occupied)
            return who + ": count " + std::to_string(shelf->prefabCount) + " but " +
                   std::to_string(occupied) + " occupied rack positions";
        if (items.size() != onRack)
            return who + ": " + std::to_string(items.size() - onRack) + " of its " +
                   std::to_string(items.size()) + " items (\"" + itemTag +
                   "\") stand off the rack";
        // A shelf without a key skips this test. A key not yet stored reads as 0, which agrees
        // with an empty shelf.
        if (const char* key = shelf->params().countKey) {
            const int stored = engine::PreferencesStore::Current().GetInt(key, 0);
            if (stored != shelf->prefabCount)
                return who + ": count " + std::to_string(shelf->prefabCount) + " but \"" + key +
                       "\" holds " + std::to_string(stored);
        }
    }
    return {};
}

// Where a customer stands and how long it has stood there, with the pause flags of a path
// customer, for the message of a stuck one.
std::string SoakWatch::Describe(const Visit& v, double now) {
    // Dereferences the customer, so callers test it with Alive first.
    const GameObject& c = *v.customer;
    const Vector3 at = c.transform().position();
    std::string text = c.name() + " at (" + engine::FormatFixed(at.x, 2) + ", " +
                       engine::FormatFixed(at.z, 2) + ")" + (c.activeInHierarchy() ? "" : " inactive") +
                       ", still " + engine::FormatFixed(now - v.since, 0) + " s";
    if (auto* walk = c.GetComponent<store::CustomerMovementController>())
        text += std::string(walk->enabled() ? "" : ", queue control off") +
                (walk->isPausedByRaycast ? ", paused by one in front" : "") +
                (walk->isPausedByTrigger ? ", paused at the counter" : "");
    if (auto* agent = c.GetComponent<store::AICharacterControl>())
        text += std::string(", agent") + (agent->isIdle ? " idle" : "") +
                (agent->IsAtm ? " paid-card" : "");
    return text;
}

std::string SoakWatch::CheckCustomers(double now) const {
    // The one still the longest: in a jam, the customer the others wait behind.
    const Visit* stuck = nullptr;
    // The smallest since is the longest wait: of 100 and 160, the visit from 100 is chosen.
    for (const auto& [key, v] : visits_)
        if (Alive(v.customer.get()) && now - v.since > StuckSeconds &&
            (!stuck || v.since < stuck->since))
            stuck = &v;
    if (stuck) {
        const Visit& v = *stuck;
        std::string others;
        for (const auto& [otherKey, o] : visits_)
            if (&o != &v && Alive(o.customer.get())) others += "; " + Describe(o, now);
        int goods = 0;
        for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
            if (Alive(g)) ++goods;
        return "a customer has not moved nor changed state for over " +
               engine::FormatFixed(StuckSeconds, 0) + " s: " + Describe(v, now) + " (" +
               std::to_string(goods) + " goods on the counter; the others: " +
               (others.empty() ? std::string("none") : others.substr(2)) + ")";
    }
    return {};
}

// Counts whole object trees, to match a world object count: an item with two child parts adds 3.
// Tags are walked once per shelf, so the sum holds only while shelves do not share them.
std::size_t SoakWatch::StoredObjects() {
    std::size_t n = 0;
    std::vector<std::string> packTags;
    for (auto* shelf : engine::FindObjectsOfType<store::ShelfStock>()) {
        // A rack item is its object and the parts of its look.
        if (shelf->prefab)
            for (GameObject* item : GameObject::FindGameObjectsWithTag(shelf->prefab->tag()))
                engine::World::VisitTree(*item, true, [&](GameObject&) { ++n; });
        packTags.emplace_back(shelf->params().packTag);
    }
    for (const std::string& tag : packTags)
        for (GameObject* pack : GameObject::FindGameObjectsWithTag(tag))
            engine::World::VisitTree(*pack, true, [&](GameObject&) { ++n; });
    return n;
}

// The second field of statm is the resident size in pages: 25600 pages of 4096 bytes give 100 MB.
// If the file cannot be read, the result is 0.
double SoakWatch::ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           1048576.0;
}

} // namespace corner::test
