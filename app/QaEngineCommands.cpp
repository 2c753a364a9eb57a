// QA commands and expectations on the engine itself: scenes, preferences, time, keys and axes,
// objects (teleport, destroy, call an operation by name) and what objects show (texts, values,
// colours, sounds), the log. Format in docs/qa-scripts.md.
#include <cmath>
#include <cstdio>

#include "app/PlayerActions.h"
#include "app/QaRunner.h"
#include "platform/app/PreferencesStore.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/TypeInfo.h"
#include "platform/object/World.h"
#include "platform/scene/SceneManager.h"

namespace corner {
namespace {

using namespace engine;

// Fills `error` and returns false so that a handler can leave in one statement. False with a
// message is for a line that cannot be carried out; an expectation that is merely not met goes
// through ctx.Check instead.
bool usage(std::string& error, const char* text) {
    error = std::string("usage: ") + text;
    return false;
}

// ---- commands -------------------------------------------------------------------------------

bool scene(QaContext& ctx, const QaLine& line, std::string& error) {
    // Word 0 is the command itself, so arguments start at 1. In the expectations below, word 0 is
    // "expect" and word 1 its name, so theirs start at 2.
    const auto& w = line.words;
    if (w.size() != 2) return usage(error, "scene NAME");
    if (SceneManager::BuildIndexOf(w[1]) < 0) return error = "no scene '" + w[1] + "' in the build list", false;
    SceneManager::LoadScene(w[1]);
    // The frame gives the requested load its chance to happen; the active scene's name then tells
    // whether it did.
    ctx.Frames(1);
    if (SceneManager::activeSceneName() != w[1]) return error = "scene '" + w[1] + "' did not load", false;
    return true;
}

bool prefs(QaContext&, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    // Setting and deleting act on the current store directly; only "prefs save" asks for a Save
    // here.
    auto& store = PreferencesStore::Current();
    if (w.size() == 3 && w[1] == "delete") {
        store.DeleteKey(w[2]);
        return true;
    }
    // Exactly five words are needed, so a string value with spaces has to reach this point as a
    // single word.
    if (w.size() == 5 && w[1] == "set") {
        if (w[3] == "string") {
            store.SetString(w[2], w[4]);
        } else if (w[3] == "int") {
            int v;
            // A value that does not parse ends the command before the store is touched, so the key
            // keeps what it had.
            if (!TryParseInt(w[4], v)) return error = "'" + w[4] + "' is not an int", false;
            store.SetInt(w[2], v);
        } else if (w[3] == "float") {
            float v;
            if (!TryParseFloat(w[4], v)) return error = "'" + w[4] + "' is not a float", false;
            store.SetFloat(w[2], v);
        } else {
            return error = "type must be int, float or string", false;
        }
        return true;
    }
    // When Save fails, the comma expression sets the message and yields false.
    if (w.size() == 2 && w[1] == "save") return store.Save() || (error = "save failed", false);
    return usage(error, "prefs set KEY int|float|string VALUE | prefs delete KEY | prefs save");
}

bool seed(QaContext&, const QaLine& line, std::string& error) {
    int n;
    if (line.words.size() != 2 || !TryParseInt(line.words[1], n)) return usage(error, "seed N");
    // A negative seed is accepted and wraps around: -1 becomes 4294967295.
    Random::InitState(static_cast<std::uint32_t>(n));
    return true;
}

bool wait(QaContext& ctx, const QaLine& line, std::string& error) {
    double s;
    // The order of the tests matters: `s` is read only after QaNumber has set it. The usage text
    // replaces whatever message QaNumber left.
    if (line.words.size() != 2 || !QaNumber(line, 1, s, error) || s < 0) return usage(error, "wait SECONDS");
    ctx.Wait(s);
    return true;
}

bool frames(QaContext& ctx, const QaLine& line, std::string& error) {
    int n;
    // Zero is allowed; only a negative count is refused.
    if (line.words.size() != 2 || !TryParseInt(line.words[1], n) || n < 0) return usage(error, "frames N");
    ctx.Frames(n);
    return true;
}

bool key(QaContext& ctx, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    if (w.size() != 3 || (w[1] != "press" && w[1] != "down" && w[1] != "up"))
        return usage(error, "key press|down|up KEY");
    auto code = KeyCodeFromName(w[2]);
    if (!code) return error = "unknown key '" + w[2] + "'", false;
    if (w[1] == "press") Input::QueueKeyPress(*code);
    else if (w[1] == "down") Input::QueueKeyDown(*code);
    else Input::QueueKeyUp(*code);
    // The calls above only queue the key event, so a frame has to run for the game to see it.
    ctx.Frames(1);
    return true;
}

bool axis(QaContext&, const QaLine& line, std::string& error) {
    double v;
    if (line.words.size() != 3 || !QaNumber(line, 2, v, error)) return usage(error, "axis NAME VALUE");
    if (!Input::IsKnownAxis(line.words[1])) return error = "unknown axis '" + line.words[1] + "'", false;
    // No frame runs here, unlike `key`, so a script can set several axes before the game reads
    // them.
    Input::SetAxisOverride(line.words[1], static_cast<float>(v));
    return true;
}

bool teleport(QaContext&, const QaLine& line, std::string& error) {
    if (line.words.size() != 5) return usage(error, "teleport PATH x y z");
    GameObject* go;
    double v[3];
    if (!QaObject(line, 1, go, error)) return false;
    // Words 2 to 4 are x, y and z. All three are parsed before the object moves, so a bad z leaves
    // it where it was.
    for (int i = 0; i < 3; ++i)
        if (!QaNumber(line, 2 + i, v[i], error)) return false;
    actions::Teleport(*go, Vector3{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])});
    return true;
}

bool echo(QaContext&, const QaLine& line, std::string&) {
    std::string text;
    // Words are joined by single spaces, whatever spacing the script line had between them.
    for (size_t i = 1; i < line.words.size(); ++i) text += (i > 1 ? " " : "") + line.words[i];
    std::printf("%s\n", text.c_str());
    // Flushed at once so that the text is not held back in the buffer when stdout is a pipe or a
    // file.
    std::fflush(stdout);
    return true;
}

// "destroy PATH": Destroy as game code calls it; one frame runs, at whose end the object goes.
bool destroy(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 2) return usage(error, "destroy PATH");
    GameObject* go;
    if (!QaObject(line, 1, go, error)) return false;
    Destroy(go);
    // `go` must not be used after this frame, since the object may be gone.
    ctx.Frames(1);
    return true;
}

// The argument word of a call, as the operation's reflection entry takes it.
bool callArgument(const MethodInfo& m, const QaLine& line, Variant& out, std::string& error) {
    // `call` has already made sure of three or four words, so this unsigned subtraction cannot
    // wrap and gives 0 or 1.
    const size_t given = line.words.size() - 3;
    const size_t wanted = m.arg == ArgKind::None ? 0 : 1;
    if (given != wanted)
        return error = m.name + " takes " + (wanted ? "one argument" : "no argument") + ", " +
                       std::to_string(given) + " given",
               false;
    // `out` stays a default Variant, which is what an operation without an argument is called
    // with.
    if (!wanted) return true;
    const std::string& word = line.words[3];
    switch (m.arg) {
    case ArgKind::Bool:
        if (word != "true" && word != "false") return error = "'" + word + "' is not true or false", false;
        out = Variant(word == "true");
        return true;
    case ArgKind::Int: {
        int v;
        if (!TryParseInt(word, v)) return error = "'" + word + "' is not an int", false;
        out = Variant(v);
        return true;
    }
    case ArgKind::Float: {
        double v;
        // Word 3 is the same word as `word`; QaNumber takes its index and parses it as a double,
        // which is narrowed to float below.
        if (!QaNumber(line, 3, v, error)) return false;
        out = Variant(static_cast<float>(v));
        return true;
    }
    case ArgKind::String:
        out = Variant(word);
        return true;
    case ArgKind::Object: {
        GameObject* target;
        if (!QaObject(line, 3, target, error)) return false;
        // An object argument is looked up by path, so it is a GameObject and not one of its
        // components. The cast makes the Variant hold it as the base type.
        out = Variant(static_cast<Object*>(target));
        return true;
    }
    // Already returned above, because no argument was wanted.
    case ArgKind::None: break;
    }
    return true;
}

// "call PATH Component.Operation [ARG]": a public operation of a component (or of the object
// itself, as GameObject) through its reflection entry, as a button or a message would call it.
// Runs no frame.
bool call(QaContext&, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    if (w.size() < 3 || w.size() > 4) return usage(error, "call PATH Component.Operation [ARG]");
    GameObject* go;
    if (!QaObject(line, 1, go, error)) return false;
    const size_t dot = w[2].find('.');
    // Both sides of the dot must have text: "Door.Open" passes, while "Open", ".Open" and "Door."
    // get the usage message.
    if (dot == std::string::npos || dot == 0 || dot + 1 == w[2].size())
        return usage(error, "call PATH Component.Operation [ARG]");
    const std::string typeName = w[2].substr(0, dot), operation = w[2].substr(dot + 1);
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) return error = "no component type '" + typeName + "'", false;
    Object* target = nullptr;
    // The object is not in its own component list, so the type GameObject is matched here; a
    // target set now also skips the search below.
    if (type == &GameObject::StaticType()) target = go;
    // Takes the first component that is of the named type or derived from it, so a base type's
    // name works too.
    for (size_t i = 0; !target && i < go->components().size(); ++i)
        if (go->components()[i]->GetType().IsA(*type)) target = go->components()[i].get();
    if (!target) return error = "'" + w[1] + "' has no " + typeName, false;
    // Looked up on the target's actual type, so an operation declared by a derived class is found
    // even when the script named the base.
    const MethodInfo* m = target->GetType().FindMethod(operation);
    if (!m) return error = typeName + " has no operation '" + operation + "' callable by name", false;
    Variant arg;
    // The argument is converted before the call, so a wrong one means the operation does not run
    // at all.
    if (!callArgument(*m, line, arg, error)) return false;
    m->call(*target, arg);
    return true;
}

// ---- expectations ---------------------------------------------------------------------------

bool expectPref(QaContext& ctx, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    if (w.size() != 4) return usage(error, "expect pref KEY VALUE");
    const auto& values = PreferencesStore::Current().values();
    auto it = values.find(w[2]);
    // A key that is not stored is a failed check and not a script error, as the line itself is
    // well formed.
    if (it == values.end()) return ctx.Check(line, false, "key '" + w[2] + "' is not stored");
    // The stored type decides how VALUE is compared. Floats are held as double and may differ by
    // 1e-4: a stored 0.70001 matches 0.7, a stored 0.701 does not.
    if (auto* f = std::get_if<double>(&it->second)) {
        double want;
        if (!TryParseDouble(w[3], want)) return error = "'" + w[3] + "' is not a number", false;
        return ctx.Check(line, std::abs(*f - want) <= 1e-4, "stored float " + ToString(*f) + ", expected " + w[3]);
    }
    // Integers are compared as text, so a stored 7 matches "7" but neither "07" nor "7.0".
    if (auto* i = std::get_if<int>(&it->second))
        return ctx.Check(line, std::to_string(*i) == w[3], "stored int " + std::to_string(*i) + ", expected " + w[3]);
    // Whatever is left has to be a string, as std::get throws for any other alternative. A new
    // kind of stored value needs its own branch before this line.
    auto& s = std::get<std::string>(it->second);
    return ctx.Check(line, s == w[3], "stored string \"" + s + "\", expected \"" + w[3] + "\"");
}

// False when the word is absent or is neither literal; `out` is then not set, so callers must
// leave without reading it.
bool trueOrFalse(const QaLine& line, size_t index, bool& out) {
    if (line.words.size() <= index || (line.words[index] != "true" && line.words[index] != "false")) return false;
    out = line.words[index] == "true";
    return true;
}

bool expectActive(QaContext& ctx, const QaLine& line, std::string& error) {
    bool want;
    if (line.words.size() != 4 || !trueOrFalse(line, 3, want)) return usage(error, "expect active PATH true|false");
    GameObject* go;
    if (!QaObject(line, 2, go, error)) return false;
    return ctx.Check(line, go->activeInHierarchy() == want,
                     std::string("active in hierarchy is ") + (go->activeInHierarchy() ? "true" : "false"));
}

bool expectText(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 4) return usage(error, "expect text PATH \"TEXT\"");
    GameObject* go;
    if (!QaObject(line, 2, go, error)) return false;
    std::string shown;
    // An object without a text component is an error, while one showing an empty text is compared
    // like any other.
    if (!actions::ReadText(*go, shown)) return error = "'" + line.words[2] + "' has no text", false;
    return ctx.Check(line, shown == line.words[3], "shows \"" + shown + "\"");
}

bool expectCount(QaContext& ctx, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    double n;
    if (w.size() != 5 || w[2] != "tag") return usage(error, "expect count tag TAG N");
    if (!QaNumber(line, 4, n, error)) return false;
    size_t have = GameObject::FindGameObjectsWithTag(w[3]).size();
    // The comparison is exact, with no tolerance, so an N such as 2.5 can never match.
    return ctx.Check(line, static_cast<double>(have) == n, std::to_string(have) + " active objects tagged " + w[3]);
}

bool expectScene(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 3) return usage(error, "expect scene NAME");
    return ctx.Check(line, SceneManager::activeSceneName() == line.words[2],
                     "active scene is " + SceneManager::activeSceneName());
}

QaCommand expectExists(bool wanted) {
    // `wanted` is captured by value because the returned handler is kept and called long after
    // this function has returned.
    return [wanted](QaContext& ctx, const QaLine& line, std::string& error) {
        if (line.words.size() != 3) return usage(error, wanted ? "expect exists PATH" : "expect missing PATH");
        // The path is looked up directly because finding nothing is a valid answer here, and the
        // very one "missing" hopes for.
        bool exists = World::Get().FindPath(line.words[2], true) != nullptr;
        return ctx.Check(line, exists == wanted, exists ? "it exists" : "nothing has that path");
    };
}

// "expect log" and "expect no-log" look at the lines since the previous one of either.
QaCommand expectLog(bool wanted) {
    return [wanted](QaContext& ctx, const QaLine& line, std::string& error) {
        if (line.words.size() != 3) return usage(error, wanted ? "expect log \"TEXT\"" : "expect no-log \"TEXT\"");
        std::string seen;
        // `seen` is both the result and the stop signal: the loop ends at the first line that
        // contains the text.
        for (size_t i = ctx.logMark; i < ctx.log.size() && seen.empty(); ++i)
            if (ctx.log[i].find(line.words[2]) != std::string::npos) seen = ctx.log[i];
        ctx.logMark = ctx.log.size();
        if (wanted) return ctx.Check(line, !seen.empty(), "no log line contains \"" + line.words[2] + "\"");
        return ctx.Check(line, seen.empty(), "logged \"" + seen + "\"");
    };
}

bool expectNear(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 7) return usage(error, "expect near PATH x y z tolerance");
    GameObject* go;
    double v[4];
    if (!QaObject(line, 2, go, error)) return false;
    // Words 3 to 5 are the wanted position and word 6 the tolerance, which lands in v[3].
    for (int i = 0; i < 4; ++i)
        if (!QaNumber(line, 3 + i, v[i], error)) return false;
    Vector3 p = go->transform().position();
    Vector3 want{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    float d = Vector3::Distance(p, want);
    // The limit itself passes: an object at 3 4 0 is 5 away from 0 0 0, so a tolerance of 5 is
    // enough.
    return ctx.Check(line, d <= v[3],
                     "is at " + ToString(p.x) + " " + ToString(p.y) + " " + ToString(p.z) + " (" + ToString(d) + " away)");
}

bool expectFacing(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 5) return usage(error, "expect facing PATH TARGET DEGREES");
    GameObject *go, *target;
    double tol;
    if (!QaObject(line, 2, go, error) || !QaObject(line, 3, target, error) || !QaNumber(line, 4, tol, error))
        return false;
    // The direction keeps its height difference, so a target above or below adds to the angle even
    // when the object is turned straight at it. With forward 0 0 1 and a target offset of 1 0 1,
    // the angle is 45 degrees.
    Vector3 to = target->transform().position() - go->transform().position();
    float angle = Vector3::Angle(go->transform().forward(), to);
    return ctx.Check(line, angle <= tol, "forward is " + ToString(angle) + " degrees off");
}

// "expect value PATH N [TOL]": the number a UI element shows (a slider's value, an image's
// fill); PATH#Type.field names any numeric field of a component. TOL defaults to 1e-4.
bool expectValue(QaContext& ctx, const QaLine& line, std::string& error) {
    const auto& w = line.words;
    if (w.size() != 4 && w.size() != 5) return usage(error, "expect value PATH N [TOLERANCE]");
    double want, tol = 1e-4;
    // `tol` keeps its default unless a fifth word is given.
    if (!QaNumber(line, 3, want, error) || (w.size() == 5 && !QaNumber(line, 4, tol, error))) return false;
    std::string path = w[2], field;
    if (size_t hash = path.find('#'); hash != std::string::npos) {
        // "Lamp#Light.range" gives the field "Light.range" and the path "Lamp". The field must be
        // copied out before the path is cut at the hash.
        field = path.substr(hash + 1);
        path.resize(hash);
    }
    // Looked up by the shortened path, as word 2 may still carry the field's name. Without a hash,
    // `field` is empty and ReadValue falls back to a slider or an image.
    GameObject* go = World::Get().FindPath(path, true);
    if (!go) return error = "'" + path + "' names nothing", false;
    double shown;
    if (!actions::ReadValue(*go, field, shown, error)) return false;
    return ctx.Check(line, std::abs(shown - want) <= tol, "shows " + ToString(static_cast<float>(shown)));
}

// "expect color PATH r g b a": the colour of the object's graphic or text, each channel 0..1
// within 1/255.
bool expectColor(QaContext& ctx, const QaLine& line, std::string& error) {
    if (line.words.size() != 7) return usage(error, "expect color PATH r g b a");
    GameObject* go;
    double c[4];
    if (!QaObject(line, 2, go, error)) return false;
    for (int i = 0; i < 4; ++i)
        if (!QaNumber(line, 3 + i, c[i], error)) return false;
    Color shown;
    if (!actions::ReadColor(*go, shown)) return error = "'" + line.words[2] + "' shows no colour", false;
    // One step of an 8-bit channel, plus a little for float rounding. A wanted 0.5 accepts
    // 128/255, about 0.502, but not 0.51.
    const float tol = 1.0f / 255.0f + 1e-6f;
    bool ok = std::abs(shown.r - c[0]) <= tol && std::abs(shown.g - c[1]) <= tol &&
              std::abs(shown.b - c[2]) <= tol && std::abs(shown.a - c[3]) <= tol;
    return ctx.Check(line, ok,
                     "shows " + ToString(shown.r) + " " + ToString(shown.g) + " " + ToString(shown.b) + " " +
                         ToString(shown.a));
}

// "expect playing PATH true|false": whether any audio source on the object plays.
bool expectPlaying(QaContext& ctx, const QaLine& line, std::string& error) {
    bool want;
    if (line.words.size() != 4 || !trueOrFalse(line, 3, want)) return usage(error, "expect playing PATH true|false");
    GameObject* go;
    if (!QaObject(line, 2, go, error)) return false;
    auto sources = go->GetComponents<AudioSource>();
    // Having no source is an error even when false is wanted, so a wrong path cannot pass as
    // silence.
    if (sources.empty()) return error = "'" + line.words[2] + "' has no audio source", false;
    bool playing = false;
    // One playing source is enough, however many others on the object are silent.
    for (AudioSource* s : sources) playing = playing || s->isPlaying();
    return ctx.Check(line, playing == want, playing ? "it plays" : "it does not play");
}

// The initializer runs the lambda during static initialization, so the handlers are registered
// without anyone calling into this code. The order between source files is not fixed then, so
// nothing here may rely on another file's registrations.
[[maybe_unused]] const bool registered = [] {
    RegisterQaCommand("scene", scene);
    RegisterQaCommand("prefs", prefs);
    RegisterQaCommand("seed", seed);
    RegisterQaCommand("wait", wait);
    RegisterQaCommand("frames", frames);
    RegisterQaCommand("key", key);
    RegisterQaCommand("axis", axis);
    RegisterQaCommand("teleport", teleport);
    RegisterQaCommand("echo", echo);
    RegisterQaCommand("destroy", destroy);
    RegisterQaCommand("call", call);
    RegisterQaExpectation("pref", expectPref);
    RegisterQaExpectation("active", expectActive);
    RegisterQaExpectation("text", expectText);
    RegisterQaExpectation("count", expectCount);
    // The name "scene" is used twice: as a command it loads a scene, after "expect" it checks
    // which one is active.
    RegisterQaExpectation("scene", expectScene);
    RegisterQaExpectation("exists", expectExists(true));
    RegisterQaExpectation("missing", expectExists(false));
    RegisterQaExpectation("log", expectLog(true));
    RegisterQaExpectation("no-log", expectLog(false));
    RegisterQaExpectation("near", expectNear);
    RegisterQaExpectation("facing", expectFacing);
    RegisterQaExpectation("value", expectValue);
    RegisterQaExpectation("color", expectColor);
    RegisterQaExpectation("playing", expectPlaying);
    return true;
}();

} // namespace
} // namespace corner
