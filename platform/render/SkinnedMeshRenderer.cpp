/*
 * Keeps blend-shape weights in a vector that grows only when a weight is set. Both accessors go
 * through CheckIndex first, so a bad index never reaches the vector, which may be shorter than the
 * mesh's shape list.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/object/Reflect.h"

namespace engine {
namespace {
// Caps how far one index can grow the vector when the mesh gives no count of its own.
constexpr int kMaxUnnamedShapes = 256;
} // namespace

CORNER_REGISTER(SkinnedMeshRenderer) {
    t.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
}

int SkinnedMeshRenderer::blendShapeCount() const {
    int named = mesh()->blendShapeCount();
    return named > 0 ? named : static_cast<int>(blendShapeWeights.size());
}

bool SkinnedMeshRenderer::CheckIndex(int index, const char* what) const {
    int named = mesh()->blendShapeCount();
    int limit = named > 0 ? named : kMaxUnnamedShapes;
    if (index >= 0 && index < limit) return true;
    Log::Error("SkinnedMeshRenderer '" + name() + "': " + what + " blend shape " +
               std::to_string(index) + " is out of range (the mesh has " + std::to_string(named) +
               ")");
    return false;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (!CheckIndex(index, "SetBlendShapeWeight:")) return;
    if (!std::isfinite(weight)) {
        Log::Error("SkinnedMeshRenderer '" + name() + "': SetBlendShapeWeight: weight of shape " +
                   std::to_string(index) + " is not a number");
        return;
    }
    // Setting shape 5 on an empty vector makes six entries, 0 to 4 being zero; without named
    // shapes blendShapeCount() then returns 6. Weights are not clamped to 0-100.
    if (static_cast<int>(blendShapeWeights.size()) <= index) blendShapeWeights.resize(index + 1, 0);
    blendShapeWeights[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (!CheckIndex(index, "GetBlendShapeWeight:")) return 0;
    return index < static_cast<int>(blendShapeWeights.size()) ? blendShapeWeights[index] : 0.0f;
}

} // namespace engine
