#include "platform/object/MovedTransforms.h"

#include "platform/object/Transform.h"

namespace engine {

MovedTransforms& MovedTransforms::Get() {
    // Never destroyed: transforms that outlive the statics (the world's own, at exit) still
    // leave the list when they go.
    static MovedTransforms* moved = new MovedTransforms;
    return *moved;
}

void MovedTransforms::Watch(Transform& t) {
    ++t.watchers_;
    if (t.hasChanged) List(t);
}

void MovedTransforms::Unwatch(Transform& t) {
    if (t.watchers_ > 0) --t.watchers_;
}

void MovedTransforms::List(Transform& t) {
    if (t.listedAt_ >= 0) return;
    t.listedAt_ = static_cast<long>(list_.size());
    list_.push_back(&t);
}

void MovedTransforms::Drop(Transform& t) {
    const long i = t.listedAt_;
    if (i < 0) return;
    t.listedAt_ = -1;
    Transform* last = list_.back();
    list_.pop_back();
    if (last == &t) return;
    list_[static_cast<size_t>(i)] = last;
    last->listedAt_ = i;
}

void MovedTransforms::Take(std::vector<Transform*>& out) {
    out.clear();
    out.swap(list_);
    for (Transform* t : out)
        t->listedAt_ = -1;
}

} // namespace engine
