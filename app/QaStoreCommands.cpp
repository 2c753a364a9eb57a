// QA commands for the shop's customers and checkout:
//   store customers N            expect N live entries in the spawner's activeCustomers
//   store serve                  wait (up to 60 s) for goods on the counter, then serve as a
//                                player would: tap a customer's two goods, tap the ATM card,
//                                type the amount due on the calculator and press OK, and send an
//                                agent customer on (the counter view must be open)
//   store type-due               the same up to the typed amount; OK is left to the script
//   store keep SECONDS           keep the till that long: serve everyone who comes to the counter
//   store run SECONDS            wait, noting the most customers active at once
//   store most N                 expect at most N customers at once so far (run and serve)
//   store upright DEGREES        expect no customer to have leaned more than DEGREES from world
//                                up in any frame run and serve have watched so far
//   store wallet                 expect "Cash" to be its first value plus everything served
//   store rhythm                 expect every gap between two spawns since the first store
//                                command to be 11 s plus whole 10 s cycles
//   store served N               expect N checkouts paid through "store serve" so far
//   store at-least served|left|spawned N   at least N checkouts, exits, spawns so far
//   store fewer TAG N            expect fewer than N active objects tagged TAG
//   store line PATH N "TEXT"     expect line N (from 1) of the object's text to be TEXT
// Every action goes through Input, the event system and the cameras, as a player's taps do.
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "app/PlayerActions.h"
#include "app/QaRunner.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/object/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/ui/EventSystem.h"
#include "store/customers/AICharacterControl.h"
#include "store/customers/InfoManager.h"
#include "store/flow/Wallet.h"

namespace corner {
namespace {

using namespace engine;

struct SpawnWatch {
    std::mutex lock;
    std::vector<double> times;
    int sink = 0;
    int served = 0;
    double paid = 0;
    int most = 0;         // customers at once, sampled by store run and store serve
    float lean = 0;       // the most any customer leaned from world up, in degrees, same frames
    std::string leaner;   // and which one
    int left = 0;         // customers reported by an exit
    float startCash = -1; // the wallet when the first store command ran
};
SpawnWatch& watch() {
    static SpawnWatch w;
    return w;
}
void StartWatching() {
    SpawnWatch& w = watch();
    if (w.sink) return;
    w.startCash = store::Wallet::Read(0);
    w.sink = Log::AddSink([](const LogLine& line) {
        std::lock_guard<std::mutex> guard(watch().lock);
        if (line.text.rfind("Spawned Customer: ", 0) == 0)
            watch().times.push_back(Time::timeAsDouble());
        else if (line.text.rfind("Customer destroyed: ", 0) == 0)
            ++watch().left;
    });
}

int LiveCustomers() {
    int n = 0;
    for (auto* spawner : FindObjectsOfType<store::InfoManager>())
        for (const auto& c : spawner->activeCustomers)
            if (c && !c->pendingDestroy()) ++n;
    return n;
}

bool Tap(QaContext& ctx, GameObject& go, std::string& error) {
    Vector2 point;
    if (!actions::ScreenPointOf(go, point, error)) return false;
    EventSystem::QueueClick(point);
    ctx.Frames(2);
    return true;
}

bool TapPath(QaContext& ctx, const std::string& path, std::string& error) {
    GameObject* go = World::Get().FindPath(path, false);
    if (!go || !go->activeInHierarchy()) {
        error = "'" + path + "' is not there to tap";
        return false;
    }
    return Tap(ctx, *go, error);
}

// One frame, noting the most customers seen at once.
void Step(QaContext& ctx) {
    ctx.Frames(1);
    const std::vector<GameObject*> customers = GameObject::FindGameObjectsWithTag("Customer");
    int active = static_cast<int>(customers.size());
    watch().most = std::max({watch().most, active, LiveCustomers()});
    for (GameObject* c : customers) {
        const float lean = Vector3::Angle(c->transform().up(), Vector3::up());
        if (!(lean <= watch().lean)) { // a rotation that is not a number counts as the worst
            watch().lean = std::isnan(lean) ? 180.0f : lean;
            watch().leaner = c->name();
        }
    }
}

std::vector<Ref<GameObject>> Goods() {
    std::vector<Ref<GameObject>> goods;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
        if (!g->pendingDestroy()) goods.emplace_back(g);
    return goods;
}

std::string TextOf(const std::string& path) {
    GameObject* go = World::Get().FindPath(path, true);
    return go ? actions::TextOf(*go) : std::string();
}

// Waits (up to `patience` seconds) for goods on the counter, then serves one customer's pair.
// With `came`, a wait that ends with nobody at the counter is no failure and `came` is false.
bool Serve(QaContext& ctx, const QaLine& line, std::string& error, double patience = 60.0,
           bool* came = nullptr, bool pressOk = true) {
    double giveUp = Time::unscaledTimeAsDouble() + patience;
    while (Goods().empty() && Time::unscaledTimeAsDouble() < giveUp - 1e-9)
        Step(ctx);
    if (came) *came = !Goods().empty();
    if (Goods().empty()) {
        if (!came) ctx.Fail(line, "no goods came to the counter within 60 s");
        return true;
    }
    // Goods set down while the pair is tapped (an agent customer reaching its stop) hide the card
    // again; a player then taps those too. The card shows after every second good.
    GameObject* card = World::Get().FindPath("Counter/ATMCard", true);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 30; ++i)
            Step(ctx); // both goods of the pair are down
        std::vector<Ref<GameObject>> goods = Goods();
        if (goods.size() > 2) goods.resize(2);
        for (auto& g : goods) {
            if (!g) continue;
            if (!Tap(ctx, *g, error)) return false;
        }
        for (int i = 0; i < 30; ++i)
            Step(ctx); // the tap sounds end and the goods go
        if ((card && card->activeSelf()) || Goods().empty()) break;
    }
    const std::string due = TextOf("Counter/AmountDue");
    if (!TapPath(ctx, "Counter/ATMCard", error)) return false;
    for (char ch : due) {
        std::string key = ch == '.' ? "Point" : std::string("Digit") + ch;
        if (!TapPath(ctx, "Canvas/CounterPanel/Calculator/" + key, error)) return false;
    }
    if (!pressOk) {
        ctx.Pass();
        return true;
    }
    const float before = store::Wallet::Read(0);
    if (!TapPath(ctx, "Canvas/CounterPanel/Calculator/OK", error)) return false;
    GameObject* panel = World::Get().FindPath("Canvas/CounterPanel/Calculator", true);
    float amount = 0;
    TryParseFloat(due, amount);
    if (panel && !panel->activeSelf() &&
        std::fabs(store::Wallet::Read(0) - (before + amount)) < 0.005f) {
        ++watch().served;
        watch().paid += amount;
        ctx.Pass();
        std::printf("store serve: paid %s\n", due.c_str());
    } else {
        ctx.Fail(line, "the calculator did not take \"" + due + "\"");
    }
    // An agent customer waits for the counter's send-on button once its goods are gone.
    for (auto* agent : FindObjectsOfType<store::AICharacterControl>())
        if (agent->isIdle && agent->IsAtm) {
            if (!TapPath(ctx, "Canvas/CounterPanel/SendOn", error)) return false;
            break;
        }
    return true;
}

// Keeps the till for SECONDS: every customer that comes to the counter is served.
bool Keep(QaContext& ctx, const QaLine& line, std::string& error) {
    float seconds = 0;
    if (line.words.size() != 3 || !TryParseFloat(line.words[2], seconds)) {
        error = "usage: store keep SECONDS";
        return false;
    }
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() < end - 1e-9) {
        bool came = false;
        if (!Serve(ctx, line, error, end - Time::unscaledTimeAsDouble(), &came)) return false;
    }
    return true;
}

bool RunWatching(QaContext& ctx, const QaLine& line, std::string& error) {
    float seconds = 0;
    if (line.words.size() != 3 || !TryParseFloat(line.words[2], seconds)) {
        error = "usage: store run SECONDS";
        return false;
    }
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() < end - 1e-9)
        Step(ctx);
    return true;
}

bool Rhythm(QaContext& ctx, const QaLine& line) {
    std::vector<double> times;
    {
        std::lock_guard<std::mutex> guard(watch().lock);
        times = watch().times;
    }
    std::string bad;
    for (size_t i = 1; i < times.size(); ++i) {
        double gap = times[i] - times[i - 1];
        double cycles = (gap - 11.0) / 10.0;
        if (gap < 11.0 - 0.05 || std::fabs(cycles - std::round(cycles)) > 0.01)
            bad += " " + FormatFixed(gap, 2);
    }
    if (times.size() < 2)
        ctx.Fail(line, "fewer than two spawns to time");
    else if (!bad.empty())
        ctx.Fail(line, "gaps off the rhythm:" + bad);
    else
        ctx.Pass();
    std::printf("store rhythm: %zu spawns\n", times.size());
    return true;
}

[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("store", [](QaContext& ctx, const QaLine& line, std::string& error) {
        StartWatching();
        const auto& w = line.words;
        int n = 0;
        if (w.size() == 3 && w[1] == "customers" && TryParseInt(w[2], n)) {
            int live = LiveCustomers();
            if (live == n)
                ctx.Pass();
            else
                ctx.Fail(line, "activeCustomers holds " + ToString(live));
            return true;
        }
        if (w.size() == 3 && w[1] == "served" && TryParseInt(w[2], n)) {
            if (watch().served == n)
                ctx.Pass();
            else
                ctx.Fail(line, ToString(watch().served) + " served");
            return true;
        }
        if (w.size() == 5 && w[1] == "line" && TryParseInt(w[3], n)) {
            GameObject* go = World::Get().FindPath(w[2], true);
            if (!go) {
                error = "'" + w[2] + "' names nothing";
                return false;
            }
            const std::string all = actions::TextOf(*go);
            std::vector<std::string> lines{""};
            for (char ch : all) {
                if (ch == '\n')
                    lines.emplace_back();
                else
                    lines.back() += ch;
            }
            std::string got = n >= 1 && n <= static_cast<int>(lines.size()) ? lines[n - 1] : "";
            if (got == w[4])
                ctx.Pass();
            else
                ctx.Fail(line, "line " + w[3] + " shows \"" + got + "\"");
            return true;
        }
        if (w.size() == 2 && w[1] == "serve") return Serve(ctx, line, error);
        if (w.size() == 2 && w[1] == "type-due")
            return Serve(ctx, line, error, 60.0, nullptr, false);
        if (w.size() >= 2 && w[1] == "keep") return Keep(ctx, line, error);
        if (w.size() == 3 && w[1] == "most" && TryParseInt(w[2], n)) {
            if (watch().most <= n)
                ctx.Pass();
            else
                ctx.Fail(line, ToString(watch().most) + " customers at once");
            std::printf("store most: %d customers at once\n", watch().most);
            return true;
        }
        float degrees = 0;
        if (w.size() == 3 && w[1] == "upright" && TryParseFloat(w[2], degrees)) {
            if (watch().lean <= degrees)
                ctx.Pass();
            else
                ctx.Fail(line, watch().leaner + " leaned " + FormatFixed(watch().lean, 2) +
                                   " degrees from upright");
            std::printf("store upright: the most any customer leaned is %s degrees\n",
                        FormatFixed(watch().lean, 3).c_str());
            return true;
        }
        if (w.size() == 4 && w[1] == "at-least" && TryParseInt(w[3], n)) {
            int value = -1;
            if (w[2] == "served")
                value = watch().served;
            else if (w[2] == "left")
                value = watch().left;
            else if (w[2] == "spawned") {
                std::lock_guard<std::mutex> guard(watch().lock);
                value = static_cast<int>(watch().times.size());
            } else {
                error = "store at-least served|left|spawned N";
                return false;
            }
            if (value >= n)
                ctx.Pass();
            else
                ctx.Fail(line, w[2] + " is " + ToString(value));
            std::printf("store %s: %d\n", w[2].c_str(), value);
            return true;
        }
        if (w.size() == 4 && w[1] == "fewer" && TryParseInt(w[3], n)) {
            int count = static_cast<int>(GameObject::FindGameObjectsWithTag(w[2]).size());
            if (count < n)
                ctx.Pass();
            else
                ctx.Fail(line, ToString(count) + " active objects tagged " + w[2]);
            return true;
        }
        if (w.size() == 2 && w[1] == "wallet") {
            float expected = watch().startCash + static_cast<float>(watch().paid);
            float cash = store::Wallet::Read(0);
            if (std::fabs(cash - expected) < 0.01f)
                ctx.Pass();
            else
                ctx.Fail(line, "Cash is " + FormatFixed(cash, 2) + ", paid in " +
                                   FormatFixed(expected, 2));
            std::printf("store wallet: %d served, %s paid\n", watch().served,
                        FormatFixed(watch().paid, 2).c_str());
            return true;
        }
        if (w.size() == 2 && w[1] == "rhythm") return Rhythm(ctx, line);
        if (w.size() >= 2 && w[1] == "run") return RunWatching(ctx, line, error);
        error = "usage: store customers N | store serve | store run SECONDS | store most N | "
                "store wallet | store rhythm | store served N | store line PATH N TEXT | "
                "store upright DEGREES";
        return false;
    });
    return true;
}();

} // namespace
} // namespace corner
