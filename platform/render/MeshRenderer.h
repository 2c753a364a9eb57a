#pragma once
// MeshRenderer: draws a mesh with the renderer's materials at the object's transform. The mesh is
// a built-in primitive ("mesh": "Cube") or a mesh asset ("customMesh":
// "asset:meshes/Shelf.mesh.json"), which wins when set.
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
    CORNER_COMPONENT(MeshRenderer, Renderer)
public:
    PrimitiveType primitive = PrimitiveType::Cube;
    Ref<Mesh> customMesh;

    // The mesh drawn: the mesh asset when set, else the shared primitive.
    const Mesh* mesh() const;
    void SetMesh(Mesh* mesh) { customMesh = Ref<Mesh>(mesh); }
    void SetPrimitive(PrimitiveType type) {
        customMesh.Reset();
        primitive = type;
    }

    // The mesh's bounds in world space.
    Bounds bounds() const override;
};

} // namespace engine
