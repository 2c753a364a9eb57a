/*
 * Stores each pose relative to the parent and works out world values on demand by walking up the
 * parents, with nothing cached. World setters convert into the parent's space and go through the
 * local setters, which end in MarkChanged to give the whole subtree new versions. The tree is held
 * twice, as parent_ and as the parent's children_, while an object without a parent is listed in
 * its scene's roots_; SetParent keeps these in step.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/object/GameObject.h"
#include "platform/object/MovedTransforms.h"
#include "platform/object/World.h"
#include "platform/object/Reflect.h"

namespace engine {

// Pose fields are set through the object's position/rotation/scale keys, not as fields.
CORNER_REGISTER(Transform) {}

Transform::~Transform() { MovedTransforms::Get().Drop(*this); }

// One counter serves all transforms and the first number given is 1, so zero is never a version.
std::uint64_t Transform::NextVersion() {
    static std::uint64_t last = 0;
    return ++last;
}

void Transform::MarkChanged() {
    hasChanged = true;
    version_ = NextVersion();
    // The listedAt_ test keeps a transform that moves repeatedly from being listed twice.
    if (watchers_ > 0 && listedAt_ < 0) MovedTransforms::Get().List(*this);
    // A child's world pose depends on this one, so every set costs a walk over the whole subtree.
    for (Transform* c : children_) c->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::SetLocalRotation(const Quaternion& r) {
    // Normalized here, so rounding errors from repeated Rotate calls don't build up.
    localRotation_ = Quaternion::Normalize(r);
    MarkChanged();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// child sits under a parent with unequal scales.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
    // Under an unrotated root at x = 10 with scale 2, a world x of 14 is stored as (14 - 10) / 2 =
    // 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& r) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

// Scales, rotates, then translates at each level, from this transform up to the root.
// InverseTransformPoint undoes the same steps from the root down.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
    // An axis scaled to zero can't be inverted; it yields 0 instead of infinity or NaN.
    auto safeDiv = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return Vector3(safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z));
}

Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}
// Subtracting the transformed origin cancels translation and leaves rotation and scale, whereas
// TransformDirection applies rotation only.
Vector3 Transform::TransformVector(const Vector3& v) const {
    return TransformPoint(v) - TransformPoint(Vector3::zero());
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return InverseTransformPoint(v) - InverseTransformPoint(Vector3::zero());
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
    // A Self delta is turned but not scaled, so a delta of length 1 moves one world unit whatever
    // the scale.
    SetPosition(position() + (relativeTo == Space::World ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (relativeTo == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point: with the point at the origin, (1, 0, 0) turned 180 degrees
    // about Y lands on (-1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation is left alone.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Read before parent_ changes, because these accessors go through it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject& go = gameObject();
    if (parent_) std::erase(parent_->children_, this);
    else if (go.scene()) std::erase(go.scene_->roots_, &go);

    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        Scene* s = newParent->gameObject().scene();
        // The whole subtree follows the new parent into its scene. With no new parent, the object
        // stays in its scene and becomes a root.
        if (s != go.scene()) World::VisitTree(go, true, [s](GameObject& g) { g.scene_ = s; });
    } else if (go.scene()) {
        go.scene_->roots_.push_back(&go);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent scale of 2 is stored as 3; under a parent scale of 0 the 6
        // is kept as it is.
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        localScale_ = Vector3(safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z));
    }
    // Needed even when the local pose is kept, since the world pose changes with the parent; it
    // also covers the direct write to localScale_.
    MarkChanged();
    // Comes last, so that the lists, scene and pose are already settled when it runs.
    World::Get().OnParentChanged(go);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// An empty path gives this transform, a missing part gives null. The first child with a matching
// name is taken without backtracking, so with two children named A, "A/B" looks only below the
// first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>{};
    if (!parent_) {
        GameObject& go = gameObject();
        if (!go.scene()) return 0;
        auto& roots = go.scene()->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), &go);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        GameObject& go = gameObject();
        if (!go.scene()) return;
        auto& roots = go.scene_->roots_;
        std::erase(roots, &go);
        index = std::clamp(index, 0, static_cast<int>(roots.size()));
        roots.insert(roots.begin() + index, &go);
        return;
    }
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the erase, so the index is a place among the others: in A, B, C, moving A to 2
    // gives B, C, A, and so does any larger index.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Larger than any real child count; the clamp brings it down to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::DetachChildren() {
    // Copied because each SetParent call erases from children_.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

std::string Transform::GetPath() const {
    std::string path = gameObject().name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
    return path;
}

} // namespace engine
