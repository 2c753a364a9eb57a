/*
 * Keeps a list of objects per tag and a version that moves with each change to the lists. Retag
 * takes the object off its old list through Remove, then adds it to the new one.
 */
#include "platform/object/TagIndex.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::string_view kUntagged = "Untagged";
} // namespace

TagIndex& TagIndex::Get() {
    // Never destroyed: objects may still be freed while the program exits.
    static TagIndex* index = new TagIndex;
    return *index;
}

void TagIndex::Retag(GameObject& go, std::string_view from, std::string_view to) {
    if (from == to) return;
    Remove(go, from);
    // Remove has already raised the version if the object left a list.
    if (to == kUntagged) return;
    ++version_;
    auto it = byTag_.find(to);
    if (it == byTag_.end()) it = byTag_.emplace(std::string(to), std::vector<GameObject*>{}).first;
    it->second.push_back(&go);
}

void TagIndex::Remove(GameObject& go, std::string_view tag) {
    if (tag == kUntagged) return;
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    auto& list = it->second;
    // Order isn't kept, so the last object fills the gap: removing B from A, B, C, D leaves A, D,
    // C.
    auto at = std::find(list.begin(), list.end(), &go);
    if (at == list.end()) return;
    *at = list.back();
    list.pop_back();
    ++version_;
}

const std::vector<GameObject*>& TagIndex::Tagged(std::string_view tag) const {
    static const std::vector<GameObject*> none;
    auto it = byTag_.find(tag);
    return it == byTag_.end() ? none : it->second;
}

} // namespace engine
