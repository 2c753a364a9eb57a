#pragma once
// Reads scene and template files (JSON, format in docs/scene-format.md) into objects. Every problem
// is reported once with the file, object path, component and field; a file with errors builds
// nothing that stays.
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneLoader {
public:
    // Builds the scene's objects into `scene` (not yet live). False with errors on failure, in
    // which case everything built is destroyed again.
    static bool LoadScene(const std::string& file, Scene& scene, std::vector<std::string>& errors);
    static bool LoadSceneText(const std::string& text, const std::string& fileLabel, Scene& scene,
                              std::vector<std::string>& errors);
    // Builds a template tree outside every scene.
    static GameObject* LoadTemplate(const std::string& file, std::vector<std::string>& errors);
    static GameObject* LoadTemplateText(const std::string& text, const std::string& fileLabel,
                                        std::vector<std::string>& errors);
};

} // namespace engine
