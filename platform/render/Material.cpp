/*
 * Stores a material's shader name, queue, keywords and named properties, and builds materials from
 * JSON files. Properties live in separate maps for floats, colours, vectors and textures; a getter
 * looks in its map first and otherwise returns a default. A static initialiser registers LoadFile
 * with Assets, and LoadFile passes the parsed document to MaterialReader, which fills the material
 * through the same setters that code uses. Any error in the file fails the whole load with a
 * message naming the path.
 */
#include "platform/render/Material.h"

#include <filesystem>

#include "platform/io/Json.h"
#include "platform/render/AssetType.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FieldCodec.h"

namespace engine {
namespace {

constexpr std::string_view kMainTexST = "_MainTex_ST"; // scale in xy, offset in zw

// Exists for its side effect: initialising it registers the loader during static initialisation.
// Nothing reads the value, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
    Assets::RegisterLoader(
        typeid(Material),
        [](const std::string& path, std::string& error) -> std::unique_ptr<Object> {
            return Material::LoadFile(path, error);
        });
    return true;
}();

// Standard properties count as present in HasProperty even when they were never set. The getters
// hold their default values, so a name added here may need a default there.
bool isStandardColor(std::string_view n) { return n == "_Color" || n == "_EmissionColor"; }
bool isStandardFloat(std::string_view n) {
    return n == "_Glossiness" || n == "_Metallic" || n == "_Cutoff";
}

// Searches with a string_view directly, without building a std::string for each lookup. That
// relies on the maps supporting lookup by other key types.
template <class M, class K> auto find(const M& map, const K& key) { return map.find(key); }

} // namespace

const TypeInfo& Material::StaticType() { return AssetTypeInfo<Material>("Material"); }

Material::Material(std::string name, std::string shaderName)
    : shader(std::move(shaderName)), name_(std::move(name)) {}

// Starts from a fresh Object base rather than copying the source's. The name is copied here
// because CopyPropertiesFromMaterial leaves it alone.
Material::Material(const Material& source) : Object(), name_(source.name_) {
    CopyPropertiesFromMaterial(source);
}

// Replaces the maps as a whole, so a property set only on this material is lost rather than
// merged. The target keeps its name, and both materials then refer to the same textures.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    if (&source == this) return;
    shader = source.shader;
    renderQueue = source.renderQueue;
    floats_ = source.floats_;
    colors_ = source.colors_;
    vectors_ = source.vectors_;
    textures_ = source.textures_;
    keywords_ = source.keywords_;
}

Material& Material::Default() {
    // Made on the first call and shared by all callers, so a change to it shows wherever it is
    // used.
    static Material* m = new Material("Default-Material"); // never freed, like the primitives
    return *m;
}

void Material::SetFloat(std::string_view n, float value) { floats_[std::string(n)] = value; }

float Material::GetFloat(std::string_view n) const {
    if (auto it = find(floats_, n); it != floats_.end()) return it->second;
    // Other unset floats, including _Metallic, read as 0.
    if (n == "_Glossiness" || n == "_Cutoff") return 0.5f;
    return 0.0f;
}

void Material::SetColor(std::string_view n, const Color& value) { colors_[std::string(n)] = value; }

Color Material::GetColor(std::string_view n) const {
    if (auto it = find(colors_, n); it != colors_.end()) return it->second;
    // White leaves a multiplied tint unchanged and black adds no emission. Other unset colours are
    // fully transparent.
    if (n == "_Color") return Color::white();
    if (n == "_EmissionColor") return Color::black();
    return Color::clear();
}

void Material::SetVector(std::string_view n, const Vector4& value) {
    vectors_[std::string(n)] = value;
}

Vector4 Material::GetVector(std::string_view n) const {
    if (auto it = find(vectors_, n); it != vectors_.end()) return it->second;
    // Unset tiling means scale 1 and offset 0. The scale and offset setters build on this default,
    // so setting one alone leaves the other neutral.
    if (n == kMainTexST) return {1, 1, 0, 0};
    return Vector4::zero();
}

void Material::SetTexture(std::string_view n, Texture* value) {
    // A null texture is stored as an entry too, so HasProperty answers true for that name
    // afterwards while GetTexture returns null.
    textures_[std::string(n)] = Ref<Texture>(value);
}

Texture* Material::GetTexture(std::string_view n) const {
    if (auto it = find(textures_, n); it != textures_.end()) return it->second.get();
    return nullptr;
}

// True for a standard name or for a name found in any of the four maps, whatever its type.
bool Material::HasProperty(std::string_view n) const {
    return isStandardColor(n) || isStandardFloat(n) || n == "_MainTex" || n == kMainTexST ||
           floats_.contains(n) || colors_.contains(n) || vectors_.contains(n) ||
           textures_.contains(n);
}

Vector2 Material::mainTextureScale() const {
    Vector4 st = GetVector(kMainTexST);
    return {st.x, st.y};
}

Vector2 Material::mainTextureOffset() const {
    Vector4 st = GetVector(kMainTexST);
    return {st.z, st.w};
}

void Material::SetMainTextureScale(const Vector2& s) {
    // Scale and offset share one vector, so the half not being set is read back first. With offset
    // (0.5, 0), setting scale (2, 2) stores (2, 2, 0.5, 0).
    Vector4 st = GetVector(kMainTexST);
    SetVector(kMainTexST, {s.x, s.y, st.z, st.w});
}

void Material::SetMainTextureOffset(const Vector2& o) {
    Vector4 st = GetVector(kMainTexST);
    SetVector(kMainTexST, {st.x, st.y, o.x, o.y});
}

void Material::EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }

void Material::DisableKeyword(std::string_view keyword) {
    // Erases by iterator because erasing by a string_view key needs C++23. Disabling a keyword
    // that is not enabled does nothing.
    if (auto it = keywords_.find(keyword); it != keywords_.end()) keywords_.erase(it);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return keywords_.contains(keyword);
}

// ---- files ----------------------------------------------------------------------------------

namespace {

// Fills a material from a parsed document. Its methods return false once error is set, and callers
// pass that straight up. It only refers to path and error, so both must outlive it.
struct MaterialReader {
    const std::string& path;
    std::string& error;

    // Returns false so that a caller can report and leave in one statement. A bad float reads like
    // "PATH: 'floats._Cutoff': expected a finite number".
    bool Fail(const std::string& key, const std::string& what) {
        error = path + ": '" + key + "': " + what;
        return false;
    }

    bool TextureRef(const std::string& key, const JsonValue& j, Texture*& out) {
        out = nullptr;
        // JSON null is a valid way to say "no texture": it succeeds with a null result.
        if (j.is_null()) return true;
        // The type is tested first, so the string is read only from a string value.
        if (!j.is_string() || !j.get<std::string>().starts_with("asset:"))
            return Fail(key, "expected a texture reference \"asset:PATH\"");
        std::string inner;
        // Skips the 6 characters of "asset:", so "asset:textures/a.png" loads "textures/a.png".
        out = Assets::Load<Texture>(j.get<std::string>().substr(6), inner);
        return out ? true : Fail(key, inner);
    }

    // Calls each with the dotted path for messages, the bare name and the value. It stops at the
    // first entry that fails.
    template <class F> bool Map(const std::string& key, const JsonValue& j, F&& each) {
        if (!j.is_object()) return Fail(key, "expected an object of named values");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!each(key + "." + it.key(), it.key(), it.value())) return false;
        return true;
    }

    // Applies fields as it meets them, so a failure leaves the material partly filled and the
    // caller must drop it. "color" and an entry "_Color" under "colors" write the same property;
    // the one visited later wins.
    bool Read(const JsonValue& doc, Material& m) {
        if (!doc.is_object()) {
            error = path + ": expected an object";
            return false;
        }
        // Receives the helpers' own messages, which Fail then prefixes with the path and key.
        std::string inner;
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& key = it.key();
            const JsonValue& v = it.value();
            if (key == "shader") {
                if (!v.is_string()) return Fail(key, "expected a shader name");
                m.shader = v.get<std::string>();
            } else if (key == "color" || key == "emissionColor") {
                Color c;
                if (!fields::ReadColor(v, c, inner)) return Fail(key, inner);
                m.SetColor(key == "color" ? "_Color" : "_EmissionColor", c);
            } else if (key == "emission") {
                // Emission is switched by its keyword alone; giving "emissionColor" stores the
                // colour without enabling it.
                if (!v.is_boolean()) return Fail(key, "expected true or false");
                if (v.get<bool>())
                    m.EnableKeyword("_EMISSION");
                else
                    m.DisableKeyword("_EMISSION");
            } else if (key == "mainTexture") {
                Texture* t;
                if (!TextureRef(key, v, t)) return false;
                m.SetMainTexture(t);
            } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
                float xy[2];
                if (!fields::ReadVector(v, xy, 2, inner)) return Fail(key, inner);
                if (key == "mainTextureScale")
                    m.SetMainTextureScale({xy[0], xy[1]});
                else
                    m.SetMainTextureOffset({xy[0], xy[1]});
            } else if (key == "renderQueue") {
                // Rejects 3000.5 and also 3000.0, as a number written with a fraction is not an
                // integer in JSON parsing.
                if (!v.is_number_integer()) return Fail(key, "expected a whole number");
                m.renderQueue = v.get<int>();
            } else if (key == "transparent") {
                if (!v.is_boolean()) return Fail(key, "expected true or false");
                m.SetTransparent(v.get<bool>());
            } else if (key == "keywords") {
                if (!v.is_array()) return Fail(key, "expected a list of keywords");
                for (auto& k : v) {
                    if (!k.is_string()) return Fail(key, "keywords must be strings");
                    // Adds to the enabled keywords, so one switched on by "emission" is kept.
                    m.EnableKeyword(k.get<std::string>());
                }
            } else if (key == "floats") {
                if (!Map(key, v,
                         [&](const std::string& at, const std::string& n, const JsonValue& x) {
                             double d;
                             if (!fields::ReadFloat(x, d))
                                 return Fail(at, "expected a finite number");
                             // Read as a double, then narrowed to the float that the material
                             // stores.
                             m.SetFloat(n, static_cast<float>(d));
                             return true;
                         }))
                    return false;
            } else if (key == "colors") {
                if (!Map(key, v,
                         [&](const std::string& at, const std::string& n, const JsonValue& x) {
                             Color c;
                             if (!fields::ReadColor(x, c, inner)) return Fail(at, inner);
                             m.SetColor(n, c);
                             return true;
                         }))
                    return false;
            } else if (key == "vectors") {
                if (!Map(key, v,
                         [&](const std::string& at, const std::string& n, const JsonValue& x) {
                             float q[4];
                             // All four components are asked for, unlike the two of the texture
                             // scale and offset.
                             if (!fields::ReadVector(x, q, 4, inner)) return Fail(at, inner);
                             m.SetVector(n, {q[0], q[1], q[2], q[3]});
                             return true;
                         }))
                    return false;
            } else if (key == "textures") {
                if (!Map(key, v,
                         [&](const std::string& at, const std::string& n, const JsonValue& x) {
                             Texture* t;
                             if (!TextureRef(at, x, t)) return false;
                             m.SetTexture(n, t);
                             return true;
                         }))
                    return false;
            } else if (key != "comment") {
                // An unknown name is an error, so a misspelt field fails the load instead of being
                // ignored. "comment" is accepted with any value.
                error = path + ": unknown field '" + key + "'";
                return false;
            }
        }
        return true;
    }
};

} // namespace

// Returns null with error filled when parsing or reading fails.
std::unique_ptr<Material> Material::LoadFile(const std::string& path, std::string& error) {
    JsonValue doc;
    if (!Json::ParseFile(path, doc, error)) return nullptr;
    // "materials/Red.mat.json" is the material "Red".
    auto m = std::make_unique<Material>(std::filesystem::path(path).stem().stem().string());
    MaterialReader reader{path, error};
    // The unique_ptr frees the half-filled material here, so callers never see one.
    if (!reader.Read(doc, *m)) return nullptr;
    return m;
}

} // namespace engine
