/*
 * Finds assets and templates by name, loads them on the first request and hands out raw pointers
 * to objects it keeps. One static store holds the root folder, the loaders and the results, so
 * SetRoot and RegisterLoader must come before the loads that depend on them. Load picks a loader
 * by the type asked for, while Template goes through SceneLoader and also remembers failures.
 * Clear drops the loaded objects and the remembered failures but keeps the root and the loaders.
 */
#include "platform/scene/Assets.h"

#include <filesystem>
#include <typeindex>

#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneLoader.h"

namespace engine {
namespace {

// Assets are owned here and keyed by requested type and relative path. Templates are held by Ref
// and are destroyed through World in Clear. failedTemplates maps a name to the message that a
// repeated request gets back.
struct Store {
    std::string root = "assets";
    std::map<std::type_index, Assets::Loader> loaders;
    std::map<std::pair<std::type_index, std::string>, std::unique_ptr<Object>> assets;
    std::map<std::string, Ref<GameObject>, std::less<>> templates;
    std::map<std::string, std::string, std::less<>> failedTemplates;
};

// Built on the first call, so a loader registered while another file's statics are being set up
// finds it ready.
Store& store() {
    static Store s;
    return s;
}

// Compares whole path elements: "audio/till.wav" and "a..b" pass, while "a/../b" is refused even
// though it would end up inside the folder.
bool safeRelative(std::string_view p) {
    // Asset references come from data files: keep them inside the assets folder.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    std::filesystem::path path{std::string(p)};
    for (auto& part : path)
        if (part == "..") return false;
    return true;
}

} // namespace

void Assets::SetRoot(std::string root) { store().root = std::move(root); }
const std::string& Assets::root() { return store().root; }

// Does no checking of its own. An absolute argument would replace the root when joined, so Load
// and Template run safeRelative first.
std::string Assets::FullPath(std::string_view relative) {
    return (std::filesystem::path(store().root) / std::string(relative)).string();
}

void Assets::RegisterLoader(const std::type_info& type, Loader loader) {
    store().loaders[std::type_index(type)] = std::move(loader);
}

// The returned pointer belongs to the store and is valid until Clear. A failed load is not
// remembered, so the next request runs the loader again.
Object* Assets::Load(std::string_view relativePath, const TypeQuery& query, std::string& error) {
    auto& s = store();
    if (!safeRelative(relativePath)) {
        error = "asset path '" + std::string(relativePath) + "' must stay inside the assets folder";
        return nullptr;
    }
    std::type_index type(*query.type);
    auto key = std::make_pair(type, std::string(relativePath));
    if (auto it = s.assets.find(key); it != s.assets.end()) return it->second.get();
    // One file is one asset: a render texture named as a Texture by a material and as a
    // RenderTexture by a camera must be the same object.
    if (query.accepts)
        for (auto& [k, obj] : s.assets)
            if (k.second == relativePath && obj && query.accepts(obj.get())) return obj.get();
    auto loader = s.loaders.find(type);
    if (loader == s.loaders.end()) {
        error = "no loader for assets of this type (" + std::string(relativePath) + ")";
        return nullptr;
    }
    std::string full = FullPath(relativePath);
    std::unique_ptr<Object> asset = loader->second(full, error);
    if (!asset) {
        if (error.empty()) error = "could not load " + full;
        return nullptr;
    }
    Object* raw = asset.get();
    // Stored after the loader has returned, and `raw` is taken first because the move empties
    // `asset`.
    s.assets[key] = std::move(asset);
    return raw;
}

GameObject* Assets::Template(std::string_view name, std::string& error) {
    auto& s = store();
    // An entry whose Ref tests false is passed over; the template is loaded again and the entry
    // replaced at the end.
    if (auto it = s.templates.find(name); it != s.templates.end() && it->second) return it->second.get();
    if (auto f = s.failedTemplates.find(name); f != s.failedTemplates.end()) {
        error = f->second;
        return nullptr;
    }
    if (!safeRelative(name) || name.find('/') != std::string_view::npos) {
        error = "template name '" + std::string(name) + "' is not a plain name";
        return nullptr;
    }
    std::string file = FullPath("templates/" + std::string(name) + ".json");
    if (!std::filesystem::exists(file)) {
        error = "template '" + std::string(name) + "' not found (" + file + ")";
        return nullptr;
    }
    // Mark it as loading so a template that names itself fails instead of recursing.
    s.failedTemplates[std::string(name)] = "template '" + std::string(name) + "' refers to itself";
    std::vector<std::string> errors;
    GameObject* root = SceneLoader::LoadTemplate(file, errors);
    // The loading mark must go before the result is known: left in place, it would stand as a
    // failure for a template that loaded well.
    s.failedTemplates.erase(std::string(name));
    if (!root) {
        error = "template '" + std::string(name) + "' has errors";
        for (auto& e : errors) Log::Error(e);
        // Later requests return this message at once, without reading the file or logging its
        // errors again, until Clear.
        s.failedTemplates[std::string(name)] = error;
        return nullptr;
    }
    s.templates[std::string(name)] = Ref<GameObject>(root);
    return root;
}

// Lists the top level of the folder, in line with Template, which refuses names with a slash. A
// missing folder gives an empty list through `ec`. Sorting is needed because directory order is
// unspecified.
std::vector<std::string> Assets::TemplateNames() {
    std::vector<std::string> names;
    std::error_code ec;
    auto dir = std::filesystem::path(store().root) / "templates";
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Pointers handed out by Load dangle after this.
void Assets::Clear() {
    auto& s = store();
    s.assets.clear();
    for (auto& [n, t] : s.templates)
        if (t) World::Get().DestroyImmediate(t.get());
    s.templates.clear();
    s.failedTemplates.clear();
}

} // namespace engine
