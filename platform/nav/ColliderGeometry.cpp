// Nav mesh geometry from physics colliders: every enabled, solid collider of a walkable or static
// object gives its triangles. Built only where the physics layer is present.
#if __has_include("platform/physics/Collider.h")

#include <vector>

#include "platform/nav/NavMeshBuilder.h"
#include "platform/object/GameObject.h"
#include "platform/object/TypeInfo.h"
#include "platform/physics/Collider.h"

namespace engine {
namespace {

// Trigger volumes (pick-up, counter and exit zones) must not carve holes in the floor. The flag
// is read through the registered "isTrigger" field, the one scene files set.
bool IsTrigger(const Collider& collider) {
    const FieldInfo* field = collider.GetType().FindField("isTrigger");
    if (!field) return false;
    const FieldValue value = field->Get(static_cast<const Component*>(&collider));
    const bool* isTrigger = value.Get<bool>();
    return isTrigger && *isTrigger;
}

void AddColliders(GameObject& go, NavGeometry& geometry) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (Collider* collider : go.GetComponents<Collider>()) {
        if (!collider->enabled() || IsTrigger(*collider)) continue;
        vertices.clear();
        indices.clear();
        collider->AppendWorldTriangles(vertices, indices);
        geometry.AddTriangles(vertices, indices);
    }
}

[[maybe_unused]] const int colliderProvider = NavMeshBuilder::AddGeometryProvider(AddColliders);

} // namespace
} // namespace engine

#endif
