/*
 * Picks the mesh a renderer draws and derives its world bounds from it, and registers the fields
 * and enum names that scene data uses.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/object/Transform.h"
#include "platform/render/RenderBounds.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_ENUM(PrimitiveType, {"Sphere", PrimitiveType::Sphere}, {"Capsule", PrimitiveType::Capsule},
            {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
            {"Plane", PrimitiveType::Plane}, {"Quad", PrimitiveType::Quad});

// The key "mesh" sets the primitive; a mesh asset goes under "customMesh".
CORNER_REGISTER(MeshRenderer) {
    t.Field("mesh", &MeshRenderer::primitive);
    t.Field("customMesh", &MeshRenderer::customMesh);
}

const Mesh* MeshRenderer::mesh() const {
    return customMesh ? customMesh.get() : Mesh::Primitive(primitive);
}

// Computed on each call, so it follows the current transform.
Bounds MeshRenderer::bounds() const {
    return TransformBounds(mesh()->bounds, transform().localToWorldMatrix());
}

} // namespace engine
