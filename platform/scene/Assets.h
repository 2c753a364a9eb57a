#pragma once
// The assets folder: templates (prefab trees loaded from assets/templates/NAME.json) and other
// assets (audio clips, materials, textures, controllers) loaded by type-specific loaders that the
// subsystems register. Everything is loaded on first use and kept for the run.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/object/TypeInfo.h"

namespace engine {

class GameObject;

class Assets {
public:
    using Loader = std::function<std::unique_ptr<Object>(const std::string& fullPath,
                                                         std::string& error)>;

    static void SetRoot(std::string root);
    static const std::string& root();
    static std::string FullPath(std::string_view relative);

    // A loader for one asset class (the exact type asked for by a reference field).
    static void RegisterLoader(const std::type_info& type, Loader loader);
    // "audio/till.wav" → the loaded asset, or null with an error.
    static Object* Load(std::string_view relativePath, const TypeQuery& query, std::string& error);
    template <class T> static T* Load(std::string_view relativePath, std::string& error);

    // A template's root object (outside every scene); null with an error when it fails to load.
    static GameObject* Template(std::string_view name, std::string& error);
    static std::vector<std::string> TemplateNames();

    // Forgets loaded templates and assets (tests).
    static void Clear();
};

} // namespace engine

#include "platform/object/FieldTraits.h"

namespace engine {
template <class T> T* Assets::Load(std::string_view relativePath, std::string& error) {
    return static_cast<T*>(Load(relativePath, fields::QueryFor<T>(), error));
}
} // namespace engine
