/*
 * Holds a scene's data and offers read access to it. The name, path and build index are set on
 * construction, while World and Transform, as friends, can reach the loaded flag and the root
 * list.
 */
#pragma once
// A loaded scene: its name, build index and ordered root objects.
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, std::string path)
        : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class Transform;
    std::string name_;
    std::string path_;
    int buildIndex_;
    bool loaded_ = false;
    // Plain pointers: destroying the scene does not delete its roots.
    std::vector<GameObject*> roots_;
};

} // namespace engine
