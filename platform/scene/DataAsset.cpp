/*
 * Builds typed records from JSON files whose "asset" key names a registered class. Register enters
 * the class in a registry and gives Assets a loader for it, so a reference to such a file arrives
 * at ReadFile and then Read. Read looks the class up, has its maker create an object and fills the
 * fields from the JSON by the class's shape. References inside the fields go back to Assets, so
 * reading one record may load others. ValidateAll sends the whole data folder down the same path
 * to collect errors.
 */
#include "platform/scene/DataAsset.h"

#include <filesystem>
#include <map>
#include <typeindex>

#include "platform/io/Json.h"
#include "platform/object/GameObject.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FieldCodec.h"

namespace engine {
namespace {

// `type` and `shape` are borrowed pointers: the shape given to Register has to outlive the
// registry.
struct Entry {
    const std::type_info* type;
    DataAssets::Maker make;
    const FieldShape* shape;
};

// Resolves "template:" and "asset:" references of a data file.
class DataAssetReferences final : public FieldReadContext {
public:
    Object* Resolve(std::string_view text, const TypeQuery& query, std::string& error) override;
};

// Built on first use, so classes can register while statics are still being set up.
std::map<std::string, Entry, std::less<>>& registry() {
    static std::map<std::string, Entry, std::less<>> r;
    return r;
}

// Data files are small authored records; a limit well above any of ours.
JsonLimits dataLimits() {
    JsonLimits l;
    l.maxBytes = 4 * 1024 * 1024;
    l.maxDepth = 32;
    return l;
}

// Turns a reference into an object by its prefix: "asset:audio/till.wav" asks Assets for
// "audio/till.wav". An asset must be wanted by an asset field. A template can give its root
// object, the root's transform or a component, depending on the field.
Object* DataAssetReferences::Resolve(std::string_view text, const TypeQuery& query,
                                             std::string& error) {
    if (text.starts_with("asset:")) {
        if (!query.isAsset) return error = "'" + std::string(text) + "' is an asset, not an object", nullptr;
        return Assets::Load(text.substr(6), query, error);
    }
    if (text.starts_with("template:")) {
        GameObject* tpl = Assets::Template(text.substr(9), error);
        if (!tpl) return nullptr;
        if (query.isGameObject) return tpl;
        if (query.isTransform) return &tpl->transform();
        // Looks at the components of the template's root and not at its children; the first one
        // accepted wins.
        if (query.isComponent)
            for (auto& c : tpl->components())
                if (query.accepts && query.accepts(c.get())) return c.get();
        error = "template '" + std::string(text.substr(9)) + "' has nothing of the type asked for";
        return nullptr;
    }
    error = "'" + std::string(text) + "': data files name templates (template:Name) and assets "
            "(asset:path) only";
    return nullptr;
}

std::unique_ptr<DataAsset> readFields(const Entry& entry, const JsonValue& json, std::string& error) {
    // The maker returns the new object and sets `record` to the address its fields are read into.
    // The object must stay alive while ReadValue writes there; on failure it is freed on return.
    void* record = nullptr;
    std::unique_ptr<DataAsset> asset = entry.make(record);
    // "asset" chooses the class and "comment" is for people; neither is a field of the record, so
    // both are left out of what ReadValue sees.
    JsonValue fieldsOnly = JsonValue::object();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "asset" && it.key() != "comment") fieldsOnly[it.key()] = it.value();
    DataAssetReferences context;
    if (!fields::ReadValue(fieldsOnly, *entry.shape, record, context, error)) return nullptr;
    return asset;
}

} // namespace

// Registering a name again replaces its entry. The loader captures the address of the type_info,
// which lives as long as the program.
bool DataAssets::Register(const char* typeName, const std::type_info& type, Maker make,
                          const FieldShape& shape) {
    registry()[typeName] = Entry{&type, make, &shape};
    const std::type_info* t = &type;
    Assets::RegisterLoader(type, [t](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
        std::unique_ptr<DataAsset> asset = ReadFile(path, error);
        const DataAsset* loaded = asset.get();
        // The file itself decides which class is made, so the result is compared with the class
        // asked for. Assets::Load casts to the requested type without a check, and a mismatch
        // would get through there. typeid compares the exact class, so a derived one is refused
        // too.
        if (loaded && typeid(*loaded) != *t) {
            error = path + ": holds a " + asset->GetType().name + ", not the asset asked for";
            return nullptr;
        }
        return asset;
    });
    return true;
}

// Makes one TypeInfo for each C++ type and returns the same one afterwards, so its address can be
// kept. The name given in the first call stays; later names for that type are ignored.
const TypeInfo& DataAssets::TypeFor(const char* typeName, const std::type_info& type) {
    static std::map<std::type_index, std::unique_ptr<TypeInfo>> infos;
    auto& slot = infos[std::type_index(type)];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        slot->name = typeName;
        slot->cppType = &type;
    }
    return *slot;
}

// `label` goes in front of each error, and its stem becomes the asset's name: "data/prices.json"
// gives "prices".
std::unique_ptr<DataAsset> DataAssets::Read(std::string_view text, const std::string& label,
                                            std::string& error) {
    JsonValue json;
    if (!Json::Parse(text, json, error, dataLimits())) {
        error = label + ": " + error;
        return nullptr;
    }
    if (!json.is_object()) return error = label + ": a data asset must be a JSON object", nullptr;
    auto kind = json.find("asset");
    if (kind == json.end() || !kind->is_string())
        return error = label + ": a data asset needs \"asset\": the name of its class", nullptr;
    // The class is looked up at read time, so it must have been registered by then.
    auto it = registry().find(kind->get<std::string>());
    if (it == registry().end())
        return error = label + ": unknown data asset class '" + kind->get<std::string>() + "'", nullptr;
    std::unique_ptr<DataAsset> asset = readFields(it->second, json, error);
    if (!asset) {
        error = label + ": " + error;
        return nullptr;
    }
    asset->SetName(std::filesystem::path(label).stem().string());
    return asset;
}

std::unique_ptr<DataAsset> DataAssets::ReadFile(const std::string& path, std::string& error) {
    JsonValue json;
    if (!Json::ParseFile(path, json, error, dataLimits())) return nullptr;
    // Written out as text again so that files and in-memory text go through the same checks in
    // Read, at the cost of parsing twice.
    return Read(Json::Dump(json), path, error);
}

// Carries on after a bad file, so one run reports the errors of all files. A missing data folder
// counts as valid.
bool DataAssets::ValidateAll(std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const fs::path folder = Assets::FullPath("data");
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return true;
    bool ok = true;
    std::vector<fs::path> files;
    for (auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Sorted so that errors come in the same order on each machine.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        JsonValue json;
        std::string error;
        if (!Json::ParseFile(f, json, error, dataLimits())) {
            errors.push_back(error);
            ok = false;
            continue;
        }
        // JSON without an "asset" key is not a data asset and is passed over without an error.
        if (!json.is_object() || !json.contains("asset")) continue;
        // Calls Read directly, so the record is dropped at once and not kept by Assets; assets and
        // templates that its references loaded do stay there.
        if (!Read(Json::Dump(json), f.string(), error)) {
            errors.push_back(error);
            ok = false;
        }
    }
    return ok;
}

} // namespace engine
