// QA commands for the shop's customers and checkout:
//   store customers N            expect N live entries in the spawner's activeCustomers
//   store serve                  serve the customer at the counter as a player would: tap every
//                                good, tap the ATM card, type the amount due on the calculator
//                                and press OK (the counter view must be open)
//   store run SECONDS max N      wait, failing if more than N customers are ever active at once
//   store rhythm                 expect every gap between two spawns since the first store
//                                command to be 11 s plus whole 10 s cycles
//   store served N               expect N checkouts paid through "store serve" so far
//   store line PATH N "TEXT"     expect line N (from 1) of the object's text to be TEXT
// Every action goes through Input, the event system and the cameras, as a player's taps do.
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "app/QaRunner.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "store/customers/InfoManager.h"
#include "store/flow/TextRef.h"

namespace corner {
namespace {

using namespace engine;

struct SpawnWatch {
    std::mutex lock;
    std::vector<double> times;
    int sink = 0;
    int served = 0;
};
SpawnWatch& watch() {
    static SpawnWatch w;
    return w;
}
void StartWatching() {
    SpawnWatch& w = watch();
    if (w.sink) return;
    w.sink = Log::AddSink([](const LogLine& line) {
        if (line.text.rfind("Spawned Customer: ", 0) != 0) return;
        std::lock_guard<std::mutex> guard(watch().lock);
        watch().times.push_back(Time::timeAsDouble());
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
    if (!EventSystem::ScreenCenterOf(go, point)) {
        Camera* cam = Camera::main();
        if (!cam || !cam->ScreenPointOf(go.transform().position(), point)) {
            error = "'" + go.name() + "' is not on the screen";
            return false;
        }
    }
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

bool Serve(QaContext& ctx, const QaLine& line, std::string& error) {
    std::vector<Ref<GameObject>> goods;
    for (GameObject* g : GameObject::FindGameObjectsWithTag("ItemC"))
        goods.emplace_back(g);
    if (goods.empty()) {
        ctx.Fail(line, "no goods on the counter");
        return true;
    }
    for (auto& g : goods) {
        if (!g || g->pendingDestroy()) continue;
        if (!Tap(ctx, *g, error)) return false;
    }
    ctx.Wait(0.5); // the tap sounds end and the goods go
    GameObject* amount = World::Get().FindPath("Counter/AmountDue", false);
    std::string due;
    if (amount)
        for (auto& c : amount->components())
            if (auto* t = dynamic_cast<TextDisplay*>(c.get())) due = t->GetText();
    if (!TapPath(ctx, "Counter/ATMCard", error)) return false;
    for (char ch : due) {
        std::string key = ch == '.' ? "Point" : std::string("Digit") + ch;
        if (!TapPath(ctx, "Canvas/CounterPanel/Calculator/" + key, error)) return false;
    }
    if (!TapPath(ctx, "Canvas/CounterPanel/Calculator/OK", error)) return false;
    GameObject* panel = World::Get().FindPath("Canvas/CounterPanel/Calculator", true);
    if (panel && !panel->activeSelf()) {
        ++watch().served;
        ctx.Pass();
    } else {
        ctx.Fail(line, "the calculator did not take \"" + due + "\"");
    }
    return true;
}

bool RunWatching(QaContext& ctx, const QaLine& line, std::string& error) {
    float seconds = 0;
    int most = 0;
    if (line.words.size() != 5 || !TryParseFloat(line.words[2], seconds) ||
        line.words[3] != "max" || !TryParseInt(line.words[4], most)) {
        error = "usage: store run SECONDS max N";
        return false;
    }
    int seen = 0;
    double end = Time::unscaledTimeAsDouble() + seconds;
    while (Time::unscaledTimeAsDouble() < end - 1e-9) {
        ctx.Frames(1);
        int active = static_cast<int>(GameObject::FindGameObjectsWithTag("Customer").size());
        seen = std::max({seen, active, LiveCustomers()});
    }
    if (seen <= most)
        ctx.Pass();
    else
        ctx.Fail(line, ToString(seen) + " customers at once");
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
            std::string all;
            for (auto& c : go->components())
                if (auto* t = dynamic_cast<TextDisplay*>(c.get())) all = t->GetText();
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
        if (w.size() == 2 && w[1] == "rhythm") return Rhythm(ctx, line);
        if (w.size() >= 2 && w[1] == "run") return RunWatching(ctx, line, error);
        error = "usage: store customers N | store serve | store run SECONDS max N | "
                "store rhythm | store served N | store line PATH N TEXT";
        return false;
    });
    return true;
}();

} // namespace
} // namespace corner
