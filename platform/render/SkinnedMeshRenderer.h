#pragma once
// SkinnedMeshRenderer: a mesh renderer whose mesh carries blend shapes (faces, breathing). The
// weights (0-100, mainstream scale) are data: the backend draws the base mesh, and game code reads
// and eases them like any other value.
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace engine {

class SkinnedMeshRenderer : public MeshRenderer {
    CORNER_COMPONENT(SkinnedMeshRenderer, MeshRenderer)
public:
    // Scene data: the starting weights by blend-shape index.
    std::vector<float> blendShapeWeights;

    // Indices run over the mesh's blend shapes. A mesh that names none accepts any index up to
    // 255, so the weights still work as data. A bad index or a weight that is not a number is
    // logged and changes nothing.
    void SetBlendShapeWeight(int index, float weight);
    // 0 for shapes never set; a bad index is logged and gives 0.
    float GetBlendShapeWeight(int index) const;
    int blendShapeCount() const;

private:
    bool CheckIndex(int index, const char* what) const;
};

} // namespace engine
