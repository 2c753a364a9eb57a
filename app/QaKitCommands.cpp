// QA commands for the horror kit: files in the data folder, the configuration table, data files,
// component fields, time scale, cursor, quality settings and the headless frame time.
#include <cmath>
#include <filesystem>

#include "app/QaRunner.h"
#include "kit/config/ConfigManager.h"
#include "kit/save/JsonManager.h"
#include "kit/save/SaveLoadScriptable.h"
#include "platform/app/Application.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/Screen.h"
#include "platform/core/Format.h"
#include "platform/core/Quaternion.h"
#include "platform/input/Cursor.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"
#include "platform/loop/Engine.h"
#include "platform/object/Time.h"
#include "platform/loop/WorkerTasks.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/FieldCodec.h"

namespace corner {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// A path inside the data folder; false for absolute paths and ".." parts.
bool dataPath(const std::string& relative, fs::path& out, std::string& error) {
    fs::path p(relative);
    // An empty path is refused as well, because joined to the data folder it would name the folder
    // itself.
    bool escapes = p.is_absolute() || relative.empty();
    // Parts are compared whole, so "a..b" is allowed, while "saves/../x" is refused although it
    // would stay inside the folder.
    for (auto& part : p)
        if (part == "..") escapes = true;
    // The comma operator fills in the error first and then yields false, the form these commands
    // use when a line cannot be carried out.
    if (escapes) return error = "'" + relative + "' must be a path inside the data folder", false;
    out = fs::path(Application::persistentDataPath()) / p;
    return true;
}

// "\n" in a script's text stands for a line break, "\\" for a backslash.
std::string unescape(const std::string& text) {
    // Reads from left to right and skips the second character of a recognised pair, so a doubled
    // backslash followed by n gives a backslash and an n, not a line break. A backslash before
    // another character, or at the very end, is kept as it is.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string shown(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

// Writes that are still on their way would make a check read an older file.
void settleWrites() { WorkerTasks::JoinAll(); }

// A JSON value against a script's text: numbers within 1e-4, booleans as true/false, texts exactly,
// anything else by its compact JSON form.
bool sameValue(const JsonValue& v, const std::string& want) {
    if (v.is_number()) {
        double w;
        // A wanted text that is no number is simply unequal; the parse comes first, so w is not
        // read before it is set. For a stored 0.5, "0.50005" matches and "0.501" does not.
        return TryParseDouble(want, w) && std::abs(v.get<double>() - w) <= 1e-4;
    }
    if (v.is_boolean()) return (v.get<bool>() ? "true" : "false") == want;
    if (v.is_string()) return v.get<std::string>() == want;
    return Json::Dump(v) == want;
}

std::string valueText(const JsonValue& v) { return v.is_string() ? v.get<std::string>() : Json::Dump(v); }

// Returns true whether or not the check held. A handler's false means the line itself could not be
// carried out and stops the script, while a failed check is only counted and the next line still
// runs.
bool check(QaContext& ctx, const QaLine& line, bool ok, const std::string& message) {
    if (ok) ctx.Pass();
    else ctx.Fail(line, message);
    return true;
}

// Brings settings of different types to one number so that a single comparison serves them: enums
// by their integer value, full screen as 1 or 0. After "quality shadows hard", for example,
// shadowQuality reads 1. For an unknown name out stays unset, so callers must test the result.
bool readQuality(const std::string& name, double& out) {
    if (name == "level") out = QualitySettings::GetQualityLevel();
    else if (name == "antiAliasing") out = QualitySettings::antiAliasing;
    else if (name == "anisotropicFiltering") out = static_cast<int>(QualitySettings::anisotropicFiltering);
    else if (name == "masterTextureLimit") out = QualitySettings::masterTextureLimit;
    else if (name == "vSyncCount") out = QualitySettings::vSyncCount;
    else if (name == "shadowDistance") out = QualitySettings::shadowDistance;
    else if (name == "blendWeights") out = QualitySettings::blendWeights;
    else if (name == "shadowResolution") out = static_cast<int>(QualitySettings::shadowResolution);
    else if (name == "shadowQuality") out = static_cast<int>(QualitySettings::shadows);
    else if (name == "shadowProjection") out = static_cast<int>(QualitySettings::shadowProjection);
    else if (name == "shadowCascades") out = QualitySettings::shadowCascades;
    else if (name == "fullScreen") out = Screen::fullScreen() ? 1 : 0;
    else if (name == "width") out = Screen::width();
    else if (name == "height") out = Screen::height();
    else return false;
    return true;
}

// Serves both "file" and "file-missing"; present says which outcome passes. Reading w[1] is
// allowed because runExpect has already made sure of two words.
bool expectFile(QaContext& ctx, const QaLine& line, std::string& error, bool present) {
    const auto& w = line.words;
    if (w.size() != 3) return error = "usage: expect " + w[1] + " PATH", false;
    fs::path p;
    if (!dataPath(w[2], p, error)) return false;
    // Without this a save just started could still be absent, and "file-missing" would pass too
    // early.
    settleWrites();
    bool exists = FileSystem::Exists(p);
    return check(ctx, line, exists == present, exists ? "the file exists" : "there is no such file");
}

// The initialiser runs with the program's static objects, so the handlers get into the tables
// without a call from elsewhere.
[[maybe_unused]] const bool registered = [] {
    RegisterQaExpectation("file", [](QaContext& ctx, const QaLine& line, std::string& error) {
        return expectFile(ctx, line, error, true);
    });
    RegisterQaExpectation("file-missing", [](QaContext& ctx, const QaLine& line, std::string& error) {
        return expectFile(ctx, line, error, false);
    });
    RegisterQaExpectation("file-text", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 4) return error = "usage: expect file-text PATH \"TEXT\"", false;
        fs::path p;
        if (!dataPath(w[2], p, error)) return false;
        settleWrites();
        std::string text;
        // An unreadable file is a failed check, not a script error, so the lines after it still
        // run.
        if (!FileSystem::ReadAllText(p, text, &error)) return check(ctx, line, false, error);
        // The whole text must match, final line break included. The script parser has already
        // halved doubled backslashes inside quotes, so one backslash in the file takes four in the
        // script: four become two there and one in unescape.
        return check(ctx, line, text == unescape(w[3]), "holds \"" + shown(text) + "\"");
    });
    RegisterQaCommand("file", [](QaContext&, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 4 || w[1] != "put") return error = "usage: file put PATH \"TEXT\"", false;
        fs::path p;
        if (!dataPath(w[2], p, error)) return false;
        // A write still under way could otherwise finish after this one and replace the text just
        // put there.
        settleWrites();
        if (!FileSystem::CreateDirectories(p.parent_path(), &error)) return false;
        return FileSystem::WriteAtomic(p, unescape(w[3]), &error);
    });
    RegisterQaExpectation("config", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 5) return error = "usage: expect config SECTION KEY \"VALUE\"", false;
        auto& table = Corvane::Configuration::ConfigManager::ConfigDictionary;
        const auto* section = table.Find(w[2]);
        // A missing section skips the key lookup, so a missing section and a missing key end in
        // the same message. The table in memory is read, not a file, so no writes need settling.
        const std::string* value = section ? Corvane::Configuration::ConfigTable::Find(*section, w[3]) : nullptr;
        if (!value) return check(ctx, line, false, "the configuration has no " + w[2] + "/" + w[3]);
        return check(ctx, line, *value == w[4], "holds \"" + *value + "\"");
    });
    RegisterQaExpectation("json", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 5) return error = "usage: expect json FILE /json/pointer VALUE", false;
        fs::path p;
        if (!dataPath(w[2], p, error)) return false;
        settleWrites();
        std::string text;
        if (!FileSystem::ReadAllText(p, text, &error)) return check(ctx, line, false, error);
        using Corvane::JsonManager::JsonManager;
        // The settings asset tells whether the file on disk is enciphered; if it cannot be loaded,
        // the text cannot be interpreted and the script stops.
        auto* settings = Assets::Load<Corvane::JsonManager::SaveLoadScriptable>("data/SaveSettings.json", error);
        if (!settings) return false;
        if (settings->enableEncryption) {
            JsonManager::SetCipherKey(settings->cipherKey);
            auto plain = JsonManager::DecryptString(text);
            if (!plain) return check(ctx, line, false, "the file does not decipher");
            text = *plain;
        }
        JsonValue doc;
        if (!Json::Parse(text, doc, error)) return check(ctx, line, false, "not JSON: " + error);
        try {
            // The constructor throws for a malformed pointer, such as a non-empty one without a
            // leading slash, and that lands in the catch below as a script error.
            JsonValue::json_pointer ptr(w[3]);
            // Asked before at, which throws for an absent value; an absent value is thus a failed
            // check and does not stop the script.
            if (!doc.contains(ptr)) return check(ctx, line, false, w[3] + " names nothing");
            const JsonValue& v = doc.at(ptr);
            return check(ctx, line, sameValue(v, w[4]), "holds " + valueText(v));
        } catch (const nlohmann::json::exception& e) {
            return error = "'" + w[3] + "' is not a JSON pointer", false;
        }
    });
    RegisterQaExpectation("field", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 6) return error = "usage: expect field PATH Component field VALUE", false;
        GameObject* go = World::Get().FindPath(w[2], true);
        // A path, component or field name that leads nowhere stops the script; only a different
        // value counts as a failed check.
        if (!go) return error = "'" + w[2] + "' names nothing", false;
        Component* c = go->GetComponent(w[3]);
        if (!c) return error = "'" + w[2] + "' has no " + w[3], false;
        const FieldInfo* f = c->GetType().FindField(w[4]);
        if (!f) return error = w[3] + " has no field '" + w[4] + "'", false;
        // Describes a referenced object by its name and null by an empty text, so the script can
        // write that name as VALUE.
        struct Paths : FieldWriteContext {
            std::string Describe(Object* target) override { return target ? target->name() : std::string(); }
        } paths;
        const JsonValue v = fields::WriteField(*f, c, paths);
        return check(ctx, line, sameValue(v, w[5]), "holds " + valueText(v));
    });
    RegisterQaExpectation("timescale", [](QaContext& ctx, const QaLine& line, std::string& error) {
        double want;
        if (line.words.size() != 3 || !TryParseDouble(line.words[2], want)) return error = "usage: expect timescale VALUE", false;
        return check(ctx, line, std::abs(Time::timeScale() - want) <= 1e-4, "time scale is " + ToString(Time::timeScale()));
    });
    RegisterQaExpectation("cursor", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        if (w.size() != 3 || (w[2] != "locked" && w[2] != "free")) return error = "usage: expect cursor locked|free", false;
        // Any mode other than Locked counts as free.
        bool locked = Cursor::lockState() == CursorLockMode::Locked;
        return check(ctx, line, locked == (w[2] == "locked"), locked ? "the cursor is locked" : "the cursor is free");
    });
    RegisterQaExpectation("quality", [](QaContext& ctx, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        double want, have;
        if (w.size() != 4 || !TryParseDouble(w[3], want)) return error = "usage: expect quality NAME VALUE", false;
        if (!readQuality(w[2], have)) return error = "unknown quality setting '" + w[2] + "'", false;
        return check(ctx, line, std::abs(have - want) <= 1e-4, w[2] + " is " + ToString(have));
    });
    // How far an object is turned from its parent (a landing's jolt, a camera's pitch).
    RegisterQaExpectation("tilt", [](QaContext& ctx, const QaLine& line, std::string& error) {
        GameObject* go;
        double want, tol;
        if (line.words.size() != 5) return error = "usage: expect tilt PATH DEGREES TOL", false;
        if (!QaObject(line, 2, go, error) || !QaNumber(line, 3, want, error) || !QaNumber(line, 4, tol, error))
            return false;
        // Measured on the local rotation, so a turn of the parent does not count. With DEGREES 12
        // and TOL 0.5, angles from 11.5 to 12.5 pass.
        const float angle = Quaternion::Angle(Quaternion::identity(), go->transform().localRotation());
        return check(ctx, line, std::abs(angle - want) <= tol, "it is turned " + ToString(angle) + " degrees");
    });
    RegisterQaCommand("frame", [](QaContext&, const QaLine& line, std::string& error) {
        const auto& w = line.words;
        double seconds;
        // The range is tested only once the parse has succeeded: 0.02 and 1 are accepted, 0 and
        // 1.5 are refused.
        if (w.size() != 3 || w[1] != "time" || !TryParseDouble(w[2], seconds) || seconds <= 0 || seconds > 1)
            return error = "usage: frame time SECONDS (above 0, at most 1)", false;
        Engine::Get().SetFixedFrameTime(static_cast<float>(seconds));
        return true;
    });
    return true;
}();

} // namespace
} // namespace corner
