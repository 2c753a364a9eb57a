/*
 * Keeps typed settings in memory and passes whole snapshots of them to PreferencesWriter. Setters
 * change values_ and raise dirty_; Save turns that into saveWanted_, and CommitFrame submits a
 * copy under a rising generation number. collect later reads the writer's result and updates
 * written_ or failing_, so that a failed save is tried again. Flush and WaitForWriter take the
 * same steps but block until the writer is idle. Load resets all this state and reads the file,
 * moving a damaged one aside. The process shares one current store through a static slot.
 */
#include "platform/app/PreferencesStore.h"

#include "platform/app/Application.h"
#include "platform/app/PreferencesWriter.h"
#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>

namespace engine {
namespace {

// Serialize writes this number and parse accepts no other, so raising it makes existing files
// count as damaged unless parse also learns to read them.
constexpr int kFormatVersion = 1;
// While saves fail, the next snapshot goes to the writer at most this often (the writer itself
// holds a failed file back as long).
constexpr auto kRetryEvery = PreferencesWriter::kRetryEvery;

// A double from the file that a float reader can take: finite and within the float range.
// Values a hair above FLT_MAX that still round to it (the shortest text of FLT_MAX is one) are
// accepted.
bool inFloatRange(double d) {
    if (!std::isfinite(d)) return false;
    // FLT_MAX is 2^128 - 2^104, and half a float step more, 2^128 - 2^103, is the first value that
    // rounds to infinity. So 3.4028235e38, just above FLT_MAX, passes and 3.5e38 does not.
    const double roundsToInfinity = static_cast<double>(FLT_MAX) + std::ldexp(1.0, 103);
    return std::fabs(d) < roundsToInfinity;
}

// Clamps before the cast, because converting a double beyond the float range is undefined. The
// values just above FLT_MAX that inFloatRange accepts come out as FLT_MAX.
float toFloat(double d) {
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(d);
}

// The double to keep for a float: the float's shortest decimal when that reads back to the very
// same float (62.3f is kept as 62.3), else the float's exact value (always exact, only longer).
double fromFloat(float f) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, f);
    double d = 0;
    auto read = std::from_chars(text, written.ptr, d);
    // The decimal is rounded twice on its way back, to double and then to float, so the round trip
    // is checked and not assumed. Comparing bits also tells -0 from 0.
    if (written.ec == std::errc() && read.ec == std::errc() && inFloatRange(d) &&
        std::bit_cast<std::uint32_t>(toFloat(d)) == std::bit_cast<std::uint32_t>(f))
        return d;
    return static_cast<double>(f);
}

bool sameValue(const PreferencesStore::Value& a, const PreferencesStore::Value& b) {
    // A change of type alone counts as a change: int 1 and float 1.0 differ.
    if (a.index() != b.index()) return false;
    // Bitwise for floats, so that 0 and -0 count as a change (they are written differently).
    if (auto* da = std::get_if<double>(&a))
        return std::bit_cast<std::uint64_t>(*da) ==
               std::bit_cast<std::uint64_t>(std::get<double>(b));
    return a == b;
}

// These words are the "type" field of the file, which parse matches literally, and also what find
// compares with, so they cannot be changed in one place. The cases follow the order of the
// variant's alternatives.
const char* typeName(const PreferencesStore::Value& v) {
    switch (v.index()) {
    case 0:
        return "int";
    case 1:
        return "float";
    default:
        return "string";
    }
}

// Precise to the second only, which is why moveAside may have to add a number.
std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// The slot owns the store. Open and SetCurrent replace it and destroy the old one, so a reference
// from Current must not be kept across those calls.
std::unique_ptr<PreferencesStore>& currentSlot() {
    static std::unique_ptr<PreferencesStore> current;
    return current;
}

void flushCurrent() {
    auto& slot = currentSlot();
    // unsaved covers changes that Save has already taken over but that have not reached the file;
    // dirty alone would miss them.
    if (slot && !slot->path().empty() && (slot->dirty() || slot->unsaved())) slot->Flush();
}

} // namespace

PreferencesStore::~PreferencesStore() = default;

// Looks a key up for the getters and warns about a type mismatch once per key, until set changes
// the type or Load clears the record. The value is returned even on a mismatch, so the getter
// decides whether to convert it or use the default.
const PreferencesStore::Value* PreferencesStore::find(const std::string& key,
                                                      const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    const char* held = typeName(it->second);
    if (std::string_view(held) != wanted && warnedType_.insert(key).second)
        Log::Warning("PreferencesStore: key \"" + key + "\" holds " + held + ", read as " +
                     wanted +
                     (std::string_view(wanted) == "float" && it->second.index() == 0
                          ? std::string("; converted")
                          : std::string("; the default is used")));
    return &it->second;
}

int PreferencesStore::GetInt(const std::string& key, int defaultValue) const {
    const Value* v = find(key, "int");
    auto* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferencesStore::GetFloat(const std::string& key, float defaultValue) const {
    return toFloat(GetDouble(key, defaultValue));
}

double PreferencesStore::GetDouble(const std::string& key, double defaultValue) const {
    const Value* v = find(key, "float");
    if (!v) return defaultValue;
    if (auto* d = std::get_if<double>(v)) return *d;
    // An int fits a double exactly, so it is converted. The other way round GetInt returns its
    // default for a float entry.
    if (auto* i = std::get_if<int>(v)) return *i;
    return defaultValue;
}

std::string PreferencesStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
    const Value* v = find(key, "string");
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}

void PreferencesStore::SetInt(const std::string& key, int value) { set(key, value); }

void PreferencesStore::SetFloat(const std::string& key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("PreferencesStore: SetFloat(\"" + key +
                     "\") ignored a non-finite value; the previous value is kept");
        return;
    }
    set(key, fromFloat(value));
}

// Keeps the full double but holds it to the range that parse checks, so the entry is not dropped
// at the next load: 0.1 is stored as it is, 1e39 is refused.
void PreferencesStore::SetDouble(const std::string& key, double value) {
    if (!inFloatRange(value)) {
        Log::Warning("PreferencesStore: SetFloat(\"" + key +
                     "\") ignored a value that is not a finite float; the previous value is kept");
        return;
    }
    set(key, value);
}

void PreferencesStore::SetString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

void PreferencesStore::set(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Setting an equal value leaves dirty_ alone, so code that repeats its settings every
        // frame causes no writes.
        if (sameValue(it->second, value)) return;
        if (it->second.index() != value.index()) warnedType_.erase(key);
        it->second = std::move(value);
    } else {
        values_.emplace(key, std::move(value));
    }
    dirty_ = true;
}

bool PreferencesStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferencesStore::DeleteKey(const std::string& key) {
    // Deleting a key that is not there leaves the store clean.
    if (values_.erase(key) != 0) dirty_ = true;
}

void PreferencesStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

// True while a snapshot is wanted, on its way or last known to have failed: with submitted_ 5 and
// written_ 4, generation 5 is still outstanding. Changes not yet given to Save show only in
// dirty_.
bool PreferencesStore::unsaved() const {
    return saveWanted_ || submitted_ > written_ || failing_;
}

// Only notes that a snapshot is wanted, so several calls in one frame lead to one write. For a
// store with a usable file the result tells whether the last known write worked, not whether this
// change has been written.
bool PreferencesStore::Save() {
    if (path_.empty()) {
        if (dirty_) Log::Warning("PreferencesStore: nothing saved, this store is in memory only");
        return !dirty_;
    }
    if (saveBlocked_) {
        if (dirty_)
            Log::Error("PreferencesStore: not saving over '" + path_.string() +
                       "', a damaged file that could not be moved aside");
        return false;
    }
    if (dirty_) {
        saveWanted_ = true;
        dirty_ = false;
    }
    return !failing_;
}

// Works from its arguments alone, so the writer can run it on a snapshot while the store goes on
// changing. An int 3 becomes an entry with "type" "int" and "value" 3.
bool PreferencesStore::Serialize(const Values& values, std::string& bytes, std::string& error) {
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [key, value] : values) {
        nlohmann::json& entry = entries[key];
        entry["type"] = typeName(value);
        std::visit([&](const auto& v) { entry["value"] = v; }, value);
    }
    nlohmann::json root = nlohmann::json::object();
    root["version"] = kFormatVersion;
    root["values"] = std::move(entries);
    bytes = Json::Dump(root);
    bytes += '\n';
    // Load reads with the same limit, so a larger file would count as damaged at the next start
    // and be moved aside.
    if (bytes.size() > kMaxFileBytes) {
        error = "the file would be " + std::to_string(bytes.size()) +
                " bytes, more than the " + std::to_string(kMaxFileBytes) +
                " the game reads back; the previous file is kept";
        return false;
    }
    return true;
}

void PreferencesStore::submit() {
    saveWanted_ = false;
    const std::uint64_t generation = ++submitted_;
    // A copy, shared with the lambda, which holds no reference to this store: later changes to
    // values_ do not reach a snapshot already submitted.
    auto snapshot = std::make_shared<const Values>(values_);
    PreferencesWriter::Get().Submit(path_, generation,
                                    [snapshot](std::string& bytes, std::string& error) {
                                        return Serialize(*snapshot, bytes, error);
                                    });
}

void PreferencesStore::collect() {
    if (path_.empty()) return;
    PreferencesWriter::Result r = PreferencesWriter::Get().Finished(path_);
    // Skips a result already handled and one numbered beyond what this store submitted: with seen_
    // 3 and submitted_ 5, only 4 and 5 are taken.
    if (r.generation <= seen_ || r.generation > submitted_) return;
    seen_ = r.generation;
    if (r.ok) {
        written_ = std::max(written_, r.generation);
        if (failing_)
            Log::Info("PreferencesStore: saving '" + path_.string() + "' works again");
        failing_ = false;
        return;
    }
    // Only the first failure of a run is logged; later ones just move lastFailure_, from which
    // CommitFrame measures the next try.
    if (!failing_)
        Log::Error("PreferencesStore: could not save '" + path_.string() + "': " + r.error +
                   " (trying again at most once a second)");
    failing_ = true;
    lastFailure_ = std::chrono::steady_clock::now();
    // The newest state has not reached the file: it has to be written again.
    if (r.generation == submitted_) saveWanted_ = true;
}

// Collects before deciding, so a failure found now can raise saveWanted_ again in the same call.
// Saves asked for during the retry wait go out together, because submit copies values_ as they are
// then.
void PreferencesStore::CommitFrame() {
    collect();
    if (!saveWanted_ || path_.empty() || saveBlocked_) return;
    if (failing_ && std::chrono::steady_clock::now() - lastFailure_ < kRetryEvery) return;
    submit();
}

// Unlike Save, waits for the outcome. Without a usable file it succeeds only when there was
// nothing to write.
bool PreferencesStore::Flush() {
    if (path_.empty() || saveBlocked_) {
        Save(); // says why nothing is written
        return !dirty_ && !saveWanted_;
    }
    if (dirty_) {
        saveWanted_ = true;
        dirty_ = false;
    }
    return WaitForWriter();
}

// The first collect may find an old failure and ask for another write; submit then goes ahead
// without CommitFrame's retry wait, and the second collect reads the outcome. Changes made since
// the last Save do not cause a write by themselves here; Flush takes them in first.
bool PreferencesStore::WaitForWriter() {
    if (path_.empty() || saveBlocked_) return !saveWanted_;
    collect();
    if (saveWanted_) submit();
    PreferencesWriter::Get().WaitIdle();
    collect();
    return !unsaved();
}

// Waits first, so a write already handed over still finishes and is counted. Then the pending
// state is dropped: with submitted_ back at written_ and the flags down, flushCurrent finds
// nothing to write. The values stay in memory.
void PreferencesStore::Abandon() {
    PreferencesWriter::Get().WaitIdle();
    collect();
    saveWanted_ = false;
    dirty_ = false;
    failing_ = false;
    submitted_ = written_;
}

// Waits for the writer so that the read sees its last write. A missing file is a normal first
// start and returns true; false means a file was there but could not be used, and the store is
// then empty.
bool PreferencesStore::Load(const std::filesystem::path& path) {
    PreferencesWriter::Get().WaitIdle();
    values_.clear();
    warnedType_.clear();
    path_ = path;
    dirty_ = saveWanted_ = failing_ = saveBlocked_ = false;
    // Results of writes to this file before this load are not this store's.
    seen_ = written_ = submitted_ = PreferencesWriter::Get().Finished(path).generation;

    // A save killed part way left its temporary file; the target is whole either way.
    if (int n = FileSystem::RemoveAbandonedTemporaries(path); n > 0)
        Log::Info("PreferencesStore: removed " + std::to_string(n) +
                  " temporary file(s) of an interrupted save beside '" + path.string() + "'");

    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and is not taken
    // for a first start.
    auto status = std::filesystem::symlink_status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) return true;

    std::string text, error;
    bool refused = false;
    if (!FileSystem::ReadRegularFile(path, text, kMaxFileBytes, &error, &refused) ||
        !parse(text, error)) {
        values_.clear();
        moveAside(error);
        return false;
    }
    return true;
}

// A fault in the outer structure fails the whole file, while a bad entry is dropped with a warning
// and the others are kept.
bool PreferencesStore::parse(std::string_view text, std::string& error) {
    nlohmann::json root;
    JsonLimits limits;
    limits.maxBytes = kMaxFileBytes;
    if (!Json::Parse(text, root, error, limits)) return false;
    if (!root.is_object()) {
        error = "the top level is not an object";
        return false;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) {
        error = "no \"version\" number";
        return false;
    }
    if (version->get<std::int64_t>() != kFormatVersion) {
        error = "unknown version " + version->dump();
        return false;
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        error = "no \"values\" object";
        return false;
    }

    // The keys come sorted, so each goes in at the end of the map.
    for (const auto& [key, entry] : values->items()) {
        std::string why;
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        // The order matters: type and value are looked into only once both are known to exist.
        if (!entry.is_object() || type == entry.end() || value == entry.end() ||
            !type->is_string()) {
            why = "not a {\"type\", \"value\"} pair";
        } else if (*type == "int") {
            // The parser holds non-negative integers as unsigned and negative ones as signed, so
            // each kind gets its own range check: 2147483647 passes here, -5 passes the next test
            // and 2147483648 fails both. A huge unsigned number read as signed could turn
            // negative.
            if (value->is_number_unsigned() &&
                value->get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<int>::max()))
                values_.emplace_hint(values_.end(), key,
                                     static_cast<int>(value->get<std::uint64_t>()));
            else if (value->is_number_integer() && !value->is_number_unsigned() &&
                     value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                     value->get<std::int64_t>() <= std::numeric_limits<int>::max())
                values_.emplace_hint(values_.end(), key,
                                     static_cast<int>(value->get<std::int64_t>()));
            else
                why = "int value " + value->dump() + " is not a 32-bit integer";
        } else if (*type == "float") {
            // A whole number is accepted too, so 3 is kept as 3.0.
            if (value->is_number() && inFloatRange(value->get<double>()))
                values_.emplace_hint(values_.end(), key, value->get<double>());
            else
                why = "float value " + value->dump() + " is not a finite number in the float range";
        } else if (*type == "string") {
            if (value->is_string())
                values_.emplace_hint(values_.end(), key, value->get<std::string>());
            else
                why = "string value " + value->dump() + " is not a string";
        } else {
            why = "unknown type " + type->dump();
        }
        // Dropping an entry does not raise dirty_, so the file keeps it until another change is
        // saved.
        if (!why.empty())
            Log::Warning("PreferencesStore: '" + path_.string() + "': dropped key \"" + key +
                         "\": " + why);
    }
    return true;
}

void PreferencesStore::moveAside(const std::string& reason) {
    // Never overwrite an earlier damaged file, even one from the same second.
    std::filesystem::path aside = path_;
    aside += ".corrupt-" + utcStamp();
    // is_symlink is asked as well, since a check that follows links reports a dangling one as
    // missing. The first name taken leads to the suffix "-2".
    for (int n = 2; FileSystem::Exists(aside) || std::filesystem::is_symlink(aside); ++n) {
        aside = path_;
        aside += ".corrupt-" + utcStamp() + "-" + std::to_string(n);
    }
    std::string error;
    if (FileSystem::Move(path_, aside, &error)) {
        Log::Error("PreferencesStore: '" + path_.string() + "' is damaged (" + reason +
                   "); moved it to '" + aside.string() + "' and starting from defaults");
        return;
    }
    // The damaged file is still in place, so this keeps Save, CommitFrame and Flush from replacing
    // it. Another Load lifts the block.
    saveBlocked_ = true;
    Log::Error("PreferencesStore: '" + path_.string() + "' is damaged (" + reason +
               ") and could not be moved to '" + aside.string() + "' (" + error +
               "); starting from defaults and leaving the file as it is");
}

// With nothing opened yet this makes a store without a path: settings work, but nothing is
// written.
PreferencesStore& PreferencesStore::Current() {
    auto& slot = currentSlot();
    if (!slot) slot = std::make_unique<PreferencesStore>();
    return *slot;
}

PreferencesStore& PreferencesStore::Open(const std::filesystem::path& path) {
    // Flush first: the new store may read the very file the old one still has changes for.
    flushCurrent();
    auto store = std::make_unique<PreferencesStore>();
    // The result is not needed here: after a damaged file the store is empty but usable, and the
    // getters return their defaults.
    store->Load(path);
    currentSlot() = std::move(store);
    return *currentSlot();
}

PreferencesStore& PreferencesStore::OpenDefault() {
    return Open(std::filesystem::path(Application::persistentDataPath()) / kFileName);
}

// Null installs a fresh in-memory store, so the slot is not left empty. The old store is flushed
// before it is destroyed.
void PreferencesStore::SetCurrent(std::unique_ptr<PreferencesStore> store) {
    flushCurrent();
    currentSlot() = store ? std::move(store) : std::make_unique<PreferencesStore>();
}

// Does nothing before a store exists and, unlike Current, does not create one.
void PreferencesStore::CommitCurrent() {
    if (auto& slot = currentSlot()) slot->CommitFrame();
}

} // namespace engine
