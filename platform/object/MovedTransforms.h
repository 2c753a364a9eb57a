#pragma once
// MovedTransforms: the watched transforms that changed since the list was last taken, so that a
// system following moves (physics) visits what moved rather than everything it knows. A watched
// transform is listed once, on its first change (its own or a parent's) after the last take; a
// listed transform that is destroyed leaves the list.
#include <cstddef>
#include <vector>

namespace engine {

class Transform;

class MovedTransforms {
public:
    static MovedTransforms& Get();

    // Watching is counted: a transform is watched while anyone watches it. A transform that has
    // changed (hasChanged) when it becomes watched is listed at once.
    void Watch(Transform& t);
    void Unwatch(Transform& t);

    // Hands over the listed transforms (into `out`, which is cleared first) and empties the list.
    void Take(std::vector<Transform*>& out);
    std::size_t size() const { return list_.size(); }

private:
    friend class Transform;
    void List(Transform& t);
    void Drop(Transform& t);

    std::vector<Transform*> list_;
};

} // namespace engine
