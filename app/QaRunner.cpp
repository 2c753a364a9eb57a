#include "app/QaRunner.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/PlayerActions.h"
#include "platform/app/PreferencesStore.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"

namespace corner {
using namespace engine;

namespace {

std::map<std::string, QaCommand>& commands() {
    static std::map<std::string, QaCommand> c;
    return c;
}

// Log lines since the run began, for "expect log".
struct LogTail {
    std::vector<std::string> lines;
    int sink = 0;
    LogTail() {
        sink = Log::AddSink([this](const LogLine& l) { lines.push_back(l.text); });
    }
    ~LogTail() { Log::RemoveSink(sink); }
};

GameObject* findPath(const std::string& path) { return World::Get().FindPath(path, true); }

bool needObject(const QaLine& line, size_t index, GameObject*& out, std::string& error) {
    if (line.words.size() <= index) {
        error = "missing object path";
        return false;
    }
    out = findPath(line.words[index]);
    if (!out) {
        error = "'" + line.words[index] + "' names nothing";
        return false;
    }
    return true;
}

bool number(const std::string& text, double& out) {
    float f;
    if (!TryParseFloat(text, f)) return false;
    out = f;
    return true;
}

// The text a UI text or 3D text shows: any component with a string field named "text".
bool readText(GameObject& go, std::string& out) {
    for (auto& c : go.components()) {
        const FieldInfo* f = c->GetType().FindField("text");
        if (!f || f->kind != "string") continue;
        struct NoCtx : FieldWriteContext {
            std::string Describe(Object*) override { return {}; }
        } ctx;
        JsonValue v;
        f->write(static_cast<Component*>(c.get()), v, ctx);
        out = v.get<std::string>();
        return true;
    }
    return false;
}

} // namespace

bool ParseQaScript(const std::string& source, std::vector<QaLine>& lines, std::string& error) {
    int number = 0;
    size_t pos = 0;
    while (pos <= source.size()) {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos) end = source.size();
        std::string raw = source.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        QaLine line;
        line.number = number;
        std::string word;
        bool inQuote = false, hasWord = false;
        size_t textEnd = raw.size();
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (inQuote) {
                if (c == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                    word += raw[++i];
                } else if (c == '"') {
                    inQuote = false;
                } else {
                    word += c;
                }
                continue;
            }
            if (c == '#') {
                textEnd = i;
                break;
            }
            if (c == '"') {
                inQuote = true;
                hasWord = true;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                if (hasWord) line.words.push_back(word);
                word.clear();
                hasWord = false;
            } else {
                word += c;
                hasWord = true;
            }
        }
        line.text = raw.substr(0, textEnd);
        while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.back()))) line.text.pop_back();
        while (!line.text.empty() && std::isspace(static_cast<unsigned char>(line.text.front()))) line.text.erase(0, 1);
        if (inQuote) {
            error = "line " + std::to_string(number) + ": unterminated quote";
            return false;
        }
        if (hasWord) line.words.push_back(word);
        if (!line.words.empty()) lines.push_back(std::move(line));
        if (end == source.size()) break;
    }
    return true;
}

void RegisterQaCommand(const std::string& name, QaCommand command) {
    commands()[name] = std::move(command);
}

void QaContext::Wait(double seconds) {
    double end = Time::unscaledTimeAsDouble() + seconds;
    Engine& engine = Engine::Get();
    while (!engine.quitRequested() && Time::unscaledTimeAsDouble() < end - 1e-9) engine.Frame();
}

void QaContext::Frames(int count) {
    for (int i = 0; i < count && !Engine::Get().quitRequested(); ++i) Engine::Get().Frame();
}

void QaContext::Pass() { ++passed; }

void QaContext::Fail(const QaLine& line, const std::string& message) {
    ++failed;
    std::printf("FAIL line %d: %s: %s\n", line.number, line.text.c_str(), message.c_str());
    std::fflush(stdout);
}

namespace {

// Expectations record a pass or a failure and go on; commands that cannot run stop the script.
bool runExpect(QaContext& ctx, const QaLine& line, LogTail& tail, std::string& error) {
    const auto& w = line.words;
    if (w.size() < 2) {
        error = "expect what?";
        return false;
    }
    const std::string& what = w[1];
    auto check = [&](bool ok, const std::string& message) {
        if (ok) ctx.Pass();
        else ctx.Fail(line, message);
        return true;
    };
    if (what == "pref") {
        if (w.size() != 4) return error = "usage: expect pref KEY VALUE", false;
        auto& prefs = PreferencesStore::Current();
        const auto& values = prefs.values();
        auto it = values.find(w[2]);
        if (it == values.end()) return check(false, "key '" + w[2] + "' is not stored");
        if (auto* f = std::get_if<double>(&it->second)) {
            double want;
            if (!TryParseDouble(w[3], want)) return error = "'" + w[3] + "' is not a number", false;
            return check(std::abs(*f - want) <= 1e-4,
                         "stored float " + ToString(*f) + ", expected " + w[3]);
        }
        if (auto* i = std::get_if<int>(&it->second))
            return check(std::to_string(*i) == w[3], "stored int " + std::to_string(*i) + ", expected " + w[3]);
        auto& s = std::get<std::string>(it->second);
        return check(s == w[3], "stored string \"" + s + "\", expected \"" + w[3] + "\"");
    }
    if (what == "active") {
        if (w.size() != 4 || (w[3] != "true" && w[3] != "false"))
            return error = "usage: expect active PATH true|false", false;
        GameObject* go;
        if (!needObject(line, 2, go, error)) return false;
        bool want = w[3] == "true";
        return check(go->activeInHierarchy() == want,
                     std::string("active in hierarchy is ") + (go->activeInHierarchy() ? "true" : "false"));
    }
    if (what == "text") {
        if (w.size() != 4) return error = "usage: expect text PATH \"TEXT\"", false;
        GameObject* go;
        if (!needObject(line, 2, go, error)) return false;
        std::string shown;
        if (!readText(*go, shown)) return error = "'" + w[2] + "' has no text", false;
        return check(shown == w[3], "shows \"" + shown + "\"");
    }
    if (what == "count") {
        if (w.size() != 5 || w[2] != "tag") return error = "usage: expect count tag TAG N", false;
        double n;
        if (!number(w[4], n)) return error = "'" + w[4] + "' is not a number", false;
        size_t have = GameObject::FindGameObjectsWithTag(w[3]).size();
        return check(static_cast<double>(have) == n, std::to_string(have) + " active objects tagged " + w[3]);
    }
    if (what == "scene") {
        if (w.size() != 3) return error = "usage: expect scene NAME", false;
        return check(SceneManager::activeSceneName() == w[2], "active scene is " + SceneManager::activeSceneName());
    }
    if (what == "exists" || what == "missing") {
        if (w.size() != 3) return error = "usage: expect " + what + " PATH", false;
        bool exists = findPath(w[2]) != nullptr;
        return check(exists == (what == "exists"), exists ? "it exists" : "nothing has that path");
    }
    if (what == "log") {
        if (w.size() != 3) return error = "usage: expect log \"TEXT\"", false;
        bool found = false;
        for (size_t i = ctx.logMark; i < tail.lines.size(); ++i)
            if (tail.lines[i].find(w[2]) != std::string::npos) found = true;
        ctx.logMark = tail.lines.size();
        return check(found, "no log line contains \"" + w[2] + "\"");
    }
    if (what == "near") {
        if (w.size() != 7) return error = "usage: expect near PATH x y z tolerance", false;
        GameObject* go;
        if (!needObject(line, 2, go, error)) return false;
        double v[4];
        for (int i = 0; i < 4; ++i)
            if (!number(w[3 + i], v[i])) return error = "'" + w[3 + i] + "' is not a number", false;
        Vector3 p = go->transform().position();
        Vector3 want{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        float d = Vector3::Distance(p, want);
        return check(d <= v[3], "is at " + ToString(p.x) + " " + ToString(p.y) + " " + ToString(p.z) +
                                    " (" + ToString(d) + " away)");
    }
    if (what == "facing") {
        if (w.size() != 5) return error = "usage: expect facing PATH TARGET DEGREES", false;
        GameObject *go, *target;
        if (!needObject(line, 2, go, error) || !needObject(line, 3, target, error)) return false;
        double tol;
        if (!number(w[4], tol)) return error = "'" + w[4] + "' is not a number", false;
        Vector3 to = target->transform().position() - go->transform().position();
        float angle = Vector3::Angle(go->transform().forward(), to);
        return check(angle <= tol, "forward is " + ToString(angle) + " degrees off");
    }
    error = "unknown expectation '" + what + "'";
    return false;
}

bool runLine(QaContext& ctx, const QaLine& line, LogTail& tail, std::string& error) {
    const auto& w = line.words;
    const std::string& cmd = w[0];
    if (cmd == "scene") {
        if (w.size() != 2) return error = "usage: scene NAME", false;
        if (SceneManager::BuildIndexOf(w[1]) < 0) return error = "no scene '" + w[1] + "' in the build list", false;
        SceneManager::LoadScene(w[1]);
        ctx.Frames(1);
        if (SceneManager::activeSceneName() != w[1]) return error = "scene '" + w[1] + "' did not load", false;
        return true;
    }
    if (cmd == "prefs") {
        auto& prefs = PreferencesStore::Current();
        if (w.size() == 3 && w[1] == "delete") {
            prefs.DeleteKey(w[2]);
            return true;
        }
        if (w.size() == 5 && w[1] == "set") {
            if (w[3] == "string") prefs.SetString(w[2], w[4]);
            else if (w[3] == "int") {
                int v;
                if (!TryParseInt(w[4], v)) return error = "'" + w[4] + "' is not an int", false;
                prefs.SetInt(w[2], v);
            } else if (w[3] == "float") {
                float v;
                if (!TryParseFloat(w[4], v)) return error = "'" + w[4] + "' is not a float", false;
                prefs.SetFloat(w[2], v);
            } else {
                return error = "type must be int, float or string", false;
            }
            return true;
        }
        if (w.size() == 2 && w[1] == "save") return PreferencesStore::Current().Save() || (error = "save failed", false);
        return error = "usage: prefs set KEY int|float|string VALUE | prefs delete KEY | prefs save", false;
    }
    if (cmd == "seed") {
        int seed;
        if (w.size() != 2 || !TryParseInt(w[1], seed)) return error = "usage: seed N", false;
        Random::InitState(static_cast<std::uint32_t>(seed));
        return true;
    }
    if (cmd == "wait") {
        double s;
        if (w.size() != 2 || !number(w[1], s) || s < 0) return error = "usage: wait SECONDS", false;
        ctx.Wait(s);
        return true;
    }
    if (cmd == "frames") {
        int n;
        if (w.size() != 2 || !TryParseInt(w[1], n) || n < 0) return error = "usage: frames N", false;
        ctx.Frames(n);
        return true;
    }
    if (cmd == "key") {
        if (w.size() != 3 || (w[1] != "press" && w[1] != "down" && w[1] != "up"))
            return error = "usage: key press|down|up KEY", false;
        auto key = KeyCodeFromName(w[2]);
        if (!key) return error = "unknown key '" + w[2] + "'", false;
        if (w[1] == "press") Input::QueueKeyPress(*key);
        else if (w[1] == "down") Input::QueueKeyDown(*key);
        else Input::QueueKeyUp(*key);
        ctx.Frames(1);
        return true;
    }
    if (cmd == "axis") {
        double v;
        if (w.size() != 3 || !number(w[2], v)) return error = "usage: axis NAME VALUE", false;
        if (!Input::IsKnownAxis(w[1])) return error = "unknown axis '" + w[1] + "'", false;
        Input::SetAxisOverride(w[1], static_cast<float>(v));
        return true;
    }
    if (cmd == "teleport") {
        double v[3];
        if (w.size() != 5) return error = "usage: teleport PATH x y z", false;
        GameObject* go;
        if (!needObject(line, 1, go, error)) return false;
        for (int i = 0; i < 3; ++i)
            if (!number(w[2 + i], v[i])) return error = "'" + w[2 + i] + "' is not a number", false;
        actions::Teleport(*go, Vector3{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                       static_cast<float>(v[2])});
        return true;
    }
    if (cmd == "echo") {
        std::string text;
        for (size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        return true;
    }
    if (cmd == "expect") return runExpect(ctx, line, tail, error);
    if (auto it = commands().find(cmd); it != commands().end()) return it->second(ctx, line, error);
    if (cmd == "screenshot") {
        error = "'screenshot' is not available in this build (no renderer)";
        return false;
    }
    error = "unknown command '" + cmd + "'";
    return false;
}

constexpr std::uint32_t kQaSeed = 1;

bool isKnown(const std::string& cmd) {
    static const char* builtins[] = {"scene", "prefs", "wait", "frames", "key", "axis",
                                     "teleport", "echo", "expect", "look", "pointer", "click",
                                     "screenshot", "seed"};
    for (const char* b : builtins)
        if (cmd == b) return true;
    return commands().count(cmd) != 0;
}

} // namespace

int RunQaSource(const std::string& source, const std::string& label, const Options&) {
    std::vector<QaLine> lines;
    std::string error;
    if (!ParseQaScript(source, lines, error)) {
        std::printf("%s: %s\n0 passed, 1 failed\n", label.c_str(), error.c_str());
        return 1;
    }
    // Unknown commands fail the script before anything runs.
    for (auto& l : lines)
        if (!isKnown(l.words[0])) {
            std::printf("%s: line %d: unknown command '%s'\n0 passed, 1 failed\n", label.c_str(),
                        l.number, l.words[0].c_str());
            return 1;
        }
    LogTail tail;
    QaContext ctx;
    // A script plays the same game every run: the random stream starts from a fixed seed
    // (`seed N` picks another).
    Random::InitState(kQaSeed);
    if (lines.empty() || lines.front().words[0] != "scene") {
        const auto& list = SceneManager::buildList();
        if (list.empty() || !SceneManager::LoadSceneNow(list.front())) {
            std::printf("%s: the first scene of the build list did not load\n0 passed, 1 failed\n", label.c_str());
            return 1;
        }
    }
    bool stopped = false;
    for (auto& l : lines) {
        std::string err;
        if (!runLine(ctx, l, tail, err)) {
            std::printf("%s: line %d: %s: %s\n", label.c_str(), l.number, l.text.c_str(), err.c_str());
            ++ctx.failed;
            stopped = true;
            break;
        }
        if (Engine::Get().quitRequested()) break;
    }
    std::printf("%d passed, %d failed%s\n", ctx.passed, ctx.failed, stopped ? " (script stopped)" : "");
    std::fflush(stdout);
    return ctx.failed == 0 ? 0 : 1;
}

int RunQaScript(const std::string& file, const Options& options) {
    std::string source, error;
    if (!FileSystem::ReadAllText(file, source, &error)) {
        std::printf("%s: cannot read the script: %s\n0 passed, 1 failed\n", file.c_str(), error.c_str());
        return 1;
    }
    return RunQaSource(source, file, options);
}

} // namespace corner
