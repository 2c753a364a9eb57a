#pragma once
// TagIndex: the objects that carry each tag, kept as tags are set and objects go, so that a
// count of the objects with a tag needs no walk over the scenes. "Untagged" is not kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;

class TagIndex {
public:
    static TagIndex& Get();

    void Retag(GameObject& go, std::string_view from, std::string_view to);
    void Remove(GameObject& go, std::string_view tag);
    // Every object (of any scene, active or not, templates too) carrying `tag`, in no order.
    const std::vector<GameObject*>& Tagged(std::string_view tag) const;
    // Changes whenever an object's tag changes or a tagged object goes, so a list worked out
    // from the tagged objects holds while it stays.
    std::uint64_t version() const { return version_; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, Hash, std::equal_to<>> byTag_;
    std::uint64_t version_ = 0;
};

} // namespace engine
