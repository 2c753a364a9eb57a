/*
 * Turns JSON text into game objects, either inside a scene or as a template tree outside one. A
 * Builder first walks the object entries, creating objects and attaching components, and queues
 * the component fields and the enabled and active flags. ReadFields then works through those
 * queues; the file's objects all exist by then, so Resolve can turn a path in a field into a
 * pointer. Problems go into the caller's error list while the walk continues, so one load can
 * report several. If the list has grown by the end, destroyAll removes what was built.
 */
#include "platform/scene/SceneLoader.h"

#include <map>
#include <set>

#include "platform/core/Log.h"
#include "platform/io/FileSystem.h"
#include "platform/io/Json.h"
#include "platform/object/GameObject.h"
#include "platform/object/World.h"
#include "platform/scene/Assets.h"
#include "platform/scene/FieldCodec.h"

namespace engine {
namespace {

// The keys accepted on an object entry. BuildObject reports others as errors, so a new key must be
// added here as well as handled there.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name", "tag", "layer", "active", "static", "walkable", "position", "rotation", "scale",
    "components", "children", "template", "comment"};

// A component whose fields wait for the second pass. json points into the parsed document, which
// must stay alive and unchanged until ReadFields has run.
struct PendingFields {
    Component* component;
    const JsonValue* json;
    std::string where; // "file: path: Type"
};

// Builds objects from JSON in two passes: structure first, then fields (so references can name
// any object of the file).
class Builder : public FieldReadContext {
public:
    // A null scene selects template building. errors is kept by reference and must outlive the
    // Builder.
    Builder(std::string label, Scene* scene, std::vector<std::string>& errors)
        : label_(std::move(label)), scene_(scene), errors_(errors) {}

    // Creates the object for one entry, then calls itself for the children. It returns null, with
    // an error recorded, if the entry is not a JSON object or its template can't be had. A wrong
    // value for another key is recorded too, but the object is still built so that later problems
    // show up in the same run.
    GameObject* BuildObject(const JsonValue& j, Transform* parent, const std::string& parentPath) {
        if (!j.is_object()) {
            Error(parentPath.empty() ? "(root)" : parentPath, "an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = "GameObject";
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) name = it->get<std::string>();
            else Error(parentPath, "'name' must be a string");
        }
        GameObject* go = nullptr;
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string()) {
                Error(Join(parentPath, name), "'template' must be a template name");
                return nullptr;
            }
            std::string error;
            GameObject* tpl = Assets::Template(t->get<std::string>(), error);
            if (!tpl) {
                Error(Join(parentPath, name), error);
                return nullptr;
            }
            if (j.find("name") == j.end()) name = tpl->name();
            go = World::Get().Clone(*tpl, parent, nullptr, nullptr, scene_, true);
            // An "active" key in the entry still overrides this, since activeFlags_ is applied at
            // the end of ReadFields.
            if (!scene_) go->SetActive(tpl->activeSelf());
            go->SetName(name);
        } else if (scene_) {
            go = World::Get().CreateObject(name, scene_);
            if (parent) go->transform().SetParent(parent, false);
        } else {
            go = World::Get().CreateTemplateObject(name);
            if (parent) {
                // Template trees are wired directly: they are not in a scene.
                go->transform().SetParent(parent, false);
            }
        }
        // Recorded before the remaining keys are read, so destroyAll finds the object whatever
        // fails further on.
        created_.push_back(go);
        const std::string path = Join(parentPath, name);
        // The first object with a path keeps it: with two children named Door under Room,
        // "Room/Door" means the earlier one. Objects that a template clone brings along below its
        // root aren't entered.
        if (!paths_.count(path)) paths_[path] = go;

        for (auto it = j.begin(); it != j.end(); ++it)
            if (!kObjectKeys.count(it.key())) Error(path, "unknown key '" + it.key() + "'");

        if (auto it = j.find("tag"); it != j.end()) {
            if (it->is_string()) go->SetTag(it->get<std::string>());
            else Error(path, "'tag' must be a string");
        }
        if (auto it = j.find("layer"); it != j.end()) {
            if (it->is_string()) {
                int l = Layers::NameToLayer(it->get<std::string>());
                if (l < 0) Error(path, "unknown layer '" + it->get<std::string>() + "'");
                else go->SetLayer(l);
            } else if (it->is_number_integer() && it->get<int>() >= 0 && it->get<int>() < 32) {
                go->SetLayer(it->get<int>());
            } else {
                Error(path, "'layer' must be a layer name or 0-31");
            }
        }
        auto flag = [&](const char* key, auto set) {
            if (auto it = j.find(key); it != j.end()) {
                if (it->is_boolean()) set(it->template get<bool>());
                else Error(path, std::string("'") + key + "' must be true or false");
            }
        };
        // Unlike the two flags below, this one is queued, so SetActive runs after the component
        // fields have been read.
        flag("active", [&](bool v) { activeFlags_.emplace_back(go, v); });
        flag("static", [&](bool v) { go->isStatic = v; });
        flag("walkable", [&](bool v) { go->navWalkable = v; });

        std::string error;
        if (auto it = j.find("position"); it != j.end()) {
            Vector3 p;
            if (fields::Read(*it, p, *this, error)) go->transform().SetLocalPosition(p);
            else Error(path, "position: " + error);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            Quaternion q;
            if (fields::Read(*it, q, *this, error)) go->transform().SetLocalRotation(q);
            else Error(path, "rotation: " + error);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            Vector3 s;
            if (fields::Read(*it, s, *this, error)) go->transform().SetLocalScale(s);
            else Error(path, "scale: " + error);
        }

        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) Error(path, "'components' must be a list");
            else
                for (auto& cj : *it) BuildComponent(*go, cj, path);
        }
        // The path handed down becomes the child's prefix, so Door under Room is reported and
        // referenced as "Room/Door". A child that fails to build does not stop its siblings.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) Error(path, "'children' must be a list");
            else
                for (auto& child : *it) BuildObject(child, &go->transform(), path);
        }
        return go;
    }

    // Attaches one component and queues its fields instead of reading them, because a field may
    // refer to an object that comes later in the file.
    void BuildComponent(GameObject& go, const JsonValue& cj, const std::string& path) {
        if (!cj.is_object()) {
            Error(path, "a component entry must be a JSON object");
            return;
        }
        auto t = cj.find("type");
        if (t == cj.end() || !t->is_string()) {
            Error(path, "a component needs a \"type\"");
            return;
        }
        const std::string typeName = t->get<std::string>();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type) {
            Error(path, "unknown component type '" + typeName + "'");
            return;
        }
        Component* c = nullptr;
        // The object already has its Transform, so the entry sets fields on that one. Other types
        // are attached as new components, even on a template instance.
        if (typeName == "Transform") {
            c = &go.transform();
        } else if (!type->create) {
            Error(path, "component type '" + typeName + "' cannot be created from a scene");
            return;
        } else {
            c = World::Get().Attach(go, type->create(), *type);
        }
        if (auto e = cj.find("enabled"); e != cj.end()) {
            if (e->is_boolean()) enabledFlags_.emplace_back(Ref<Component>(c), e->get<bool>());
            else Error(path + ": " + typeName, "'enabled' must be true or false");
        }
        pending_.push_back({c, &cj, path + ": " + typeName});
    }

    // Second pass, to be run once after the last BuildObject call. Fields are filled first, then
    // the enabled flags are applied, then the active flags, so SetEnabled and SetActive act on
    // components that already have their values. A bad field is reported and the rest are still
    // read.
    void ReadFields() {
        for (auto& p : pending_) {
            const TypeInfo& type = p.component->GetType();
            for (auto it = p.json->begin(); it != p.json->end(); ++it) {
                const std::string& key = it.key();
                // BuildComponent has dealt with type and enabled, and comment is free text;
                // without this skip they would be looked up as fields.
                if (key == "type" || key == "enabled" || key == "comment") continue;
                const FieldInfo* f = type.FindField(key);
                if (!f) {
                    errors_.push_back(label_ + ": " + p.where + ": unknown field '" + key + "'");
                    continue;
                }
                std::string error;
                if (!fields::ReadField(*f, static_cast<Component*>(p.component), it.value(), *this, error))
                    errors_.push_back(label_ + ": " + p.where + ": field '" + key + "': " + error);
            }
        }
        for (auto& [c, on] : enabledFlags_)
            if (c) c->SetEnabled(on);
        for (auto& [go, on] : activeFlags_)
            if (go) go->SetActive(on);
    }

    // Looks up a textual reference and checks that the target suits the field. The prefix decides
    // where to look: "template:" and "asset:" go to Assets, while other text is an object path
    // with an optional component type after '#'. On failure it returns null with the reason in
    // error.
    Object* Resolve(std::string_view text, const TypeQuery& query, std::string& error) override {
        if (text.starts_with("template:")) {
            // The prefix has nine characters, so "template:Door" asks for "Door". No '#' is split
            // off here; the field's type alone decides what Pick returns.
            GameObject* tpl = Assets::Template(text.substr(9), error);
            if (!tpl) return nullptr;
            return Pick(*tpl, {}, query, text, error);
        }
        if (text.starts_with("asset:")) {
            if (!query.isAsset) {
                error = "'" + std::string(text) + "' is an asset, not a scene object";
                return nullptr;
            }
            return Assets::Load(text.substr(6), query, error);
        }
        // Comes after the prefix checks so that an asset field never falls through to the object
        // paths below.
        if (query.isAsset) {
            error = "an asset reference must start with 'asset:' (got '" + std::string(text) + "')";
            return nullptr;
        }
        std::string_view path = text;
        std::string_view typeName;
        // "Room/Door#Light" splits into the path "Room/Door" and the type "Light"; without '#' the
        // type stays empty and Pick goes by the query.
        if (auto hash = text.find('#'); hash != std::string_view::npos) {
            path = text.substr(0, hash);
            typeName = text.substr(hash + 1);
        }
        auto it = paths_.find(std::string(path));
        GameObject* go = it != paths_.end() ? it->second : nullptr;
        if (!go) {
            // Objects kept across scene loads may be named too.
            go = World::Get().FindPath(path, true);
            // FindPath may hit an object of the scene that is still running, which is unloaded
            // when the new one takes over, so a hit outside the persistent scene is dropped.
            if (go && go->scene() != &World::Get().persistentScene()) go = nullptr;
        }
        if (!go) {
            error = "reference '" + std::string(text) + "' names nothing";
            return nullptr;
        }
        return Pick(*go, typeName, query, text, error);
    }

    bool ok() const { return errors_.size() == errorsAtStart_; }
    void MarkStart() { errorsAtStart_ = errors_.size(); }
    const std::vector<GameObject*>& created() const { return created_; }

private:
    static std::string Join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // Gives messages the form "file: Room/Door: message", without the path part when it is empty.
    // A load fails as soon as the list grows, so this can't be used for mere warnings.
    void Error(const std::string& path, const std::string& message) {
        errors_.push_back(label_ + ": " + (path.empty() ? "" : path + ": ") + message);
    }

    // Chooses what the reference stands for on the object. A named type must be registered,
    // present and accepted by the query; without one the query decides between the object itself,
    // its Transform and a component.
    Object* Pick(GameObject& go, std::string_view typeName, const TypeQuery& query,
                 std::string_view text, std::string& error) {
        if (!typeName.empty()) {
            const TypeInfo* t = TypeRegistry::Get().Find(typeName);
            if (!t) {
                error = "unknown component type '" + std::string(typeName) + "' in '" + std::string(text) + "'";
                return nullptr;
            }
            Component* c = go.GetComponent(*t);
            if (!c) {
                error = "'" + go.name() + "' has no " + std::string(typeName) + " (" + std::string(text) + ")";
                return nullptr;
            }
            if (!query.accepts(c)) {
                error = "'" + std::string(text) + "' is not of the field's type";
                return nullptr;
            }
            return c;
        }
        if (query.isGameObject) return &go;
        if (query.isTransform) return &go.transform();
        if (query.isComponent) {
            // The first fitting component in the object's order wins; a '#' and type name in the
            // reference can pick another.
            for (auto& c : go.components())
                if (query.accepts(c.get())) return c.get();
            error = "'" + std::string(text) + "' has no component of the field's type";
            return nullptr;
        }
        if (query.accepts(&go)) return &go;
        error = "'" + std::string(text) + "' is not of the field's type";
        return nullptr;
    }

    std::string label_;
    Scene* scene_;
    std::vector<std::string>& errors_;
    size_t errorsAtStart_ = 0;
    std::map<std::string, GameObject*> paths_;
    std::vector<GameObject*> created_;
    std::vector<PendingFields> pending_;
    // Refs, not plain pointers: ReadFields tests them and skips a target that no longer exists.
    std::vector<std::pair<Ref<Component>, bool>> enabledFlags_;
    std::vector<std::pair<Ref<GameObject>, bool>> activeFlags_;
};

// Just reads the file into text; parsing is left to LoadSceneText and LoadTemplateText.
bool parseFile(const std::string& file, std::string& text, std::vector<std::string>& errors) {
    std::string error;
    if (!FileSystem::ReadAllText(file, text, &error)) {
        errors.push_back(file + ": cannot read: " + error);
        return false;
    }
    return true;
}

void destroyAll(const std::vector<GameObject*>& created) {
    // Roots only: children go with them. The roots are picked before anything is destroyed,
    // since destroying a root frees its children, which are in the list too.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : created)
        if (!go->transform().parent()) roots.emplace_back(go);
    for (auto& root : roots)
        if (root) World::Get().DestroyImmediate(root.get());
}

} // namespace

// The early returns come before anything is built and need no cleanup. After a failed build the
// scene itself remains, and unloading it is up to the caller.
bool SceneLoader::LoadSceneText(const std::string& text, const std::string& label, Scene& scene,
                                std::vector<std::string>& errors) {
    // The list may already hold messages from other files, as in SceneManager::ValidateAll, so
    // success means that it has not grown, not that it is empty.
    size_t before = errors.size();
    JsonValue doc;
    std::string error;
    if (!Json::Parse(text, doc, error)) {
        errors.push_back(label + ": " + error);
        return false;
    }
    if (!doc.is_object()) {
        errors.push_back(label + ": a scene file must be a JSON object");
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "scene" && it.key() != "objects" && it.key() != "comment")
            errors.push_back(label + ": unknown key '" + it.key() + "'");
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        errors.push_back(label + ": missing \"objects\" list");
        return false;
    }
    Builder b(label, &scene, errors);
    // All objects are built before ReadFields runs, so a field of the first may name the last.
    for (auto& o : *objects) b.BuildObject(o, nullptr, "");
    b.ReadFields();
    if (errors.size() != before) {
        destroyAll(b.created());
        return false;
    }
    return true;
}

bool SceneLoader::LoadScene(const std::string& file, Scene& scene, std::vector<std::string>& errors) {
    std::string text;
    if (!parseFile(file, text, errors)) return false;
    return LoadSceneText(text, file, scene, errors);
}

// Takes the same steps as LoadSceneText, but for the single root under "object" and with a null
// scene, so the Builder works in template mode.
GameObject* SceneLoader::LoadTemplateText(const std::string& text, const std::string& label,
                                          std::vector<std::string>& errors) {
    size_t before = errors.size();
    JsonValue doc;
    std::string error;
    if (!Json::Parse(text, doc, error)) {
        errors.push_back(label + ": " + error);
        return nullptr;
    }
    if (!doc.is_object() || !doc.contains("object")) {
        errors.push_back(label + ": a template file is {\"template\": NAME, \"object\": {...}}");
        return nullptr;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "template" && it.key() != "object" && it.key() != "comment")
            errors.push_back(label + ": unknown key '" + it.key() + "'");
    Builder b(label, nullptr, errors);
    // The key is known to exist from the contains check above, so this lookup does not insert a
    // null entry.
    GameObject* root = b.BuildObject(doc["object"], nullptr, "");
    b.ReadFields();
    if (errors.size() != before || !root) {
        destroyAll(b.created());
        return nullptr;
    }
    return root;
}

GameObject* SceneLoader::LoadTemplate(const std::string& file, std::vector<std::string>& errors) {
    std::string text;
    if (!parseFile(file, text, errors)) return nullptr;
    return LoadTemplateText(text, file, errors);
}

} // namespace engine
