/*
 * Decides which material each slot draws, and lists the renderer in RenderRegistry from OnEnable
 * until OnDisable or destruction. A slot resolves in layers: this renderer's own copy in
 * instances_, then the shared asset, then Material::Default(). Instance() fills the top layer on
 * demand, and the two setters empty it again so that a newly set asset shows.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Camera.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(Renderer) {
    t.Field("material", &Renderer::materialAsset);
    t.Field("materials", &Renderer::materialAssets);
    t.Field("color", &Renderer::color);
    t.Field("sortingOrder", &Renderer::sortingOrder);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
}

Renderer::~Renderer() { RenderRegistry::Remove(this); }

void Renderer::OnEnable() {
    RenderRegistry::Add(this);
}

void Renderer::OnDisable() { RenderRegistry::Remove(this); }

// Takes the longest of the lists, so a slot with only an own copy still counts; with both lists
// empty the result is 1.
int Renderer::materialCount() const {
    return std::max<int>(
        {1, static_cast<int>(materialAssets.size()), static_cast<int>(instances_.size())});
}

// An unset materialAsset falls through to materialAssets[0]; an index outside the list gives null.
Material* Renderer::SharedSlot(int slot) const {
    if (slot == 0 && materialAsset) return materialAsset.get();
    if (slot >= 0 && slot < static_cast<int>(materialAssets.size()))
        return materialAssets[slot].get();
    return nullptr;
}

Material& Renderer::drawMaterial(int slot) const {
    if (slot >= 0 && slot < static_cast<int>(instances_.size()) && instances_[slot])
        return *instances_[slot];
    if (Material* m = SharedSlot(slot)) return *m;
    return Material::Default();
}

Material* Renderer::sharedMaterial() const {
    if (!instances_.empty() && instances_[0]) return instances_[0].get();
    return SharedSlot(0);
}

void Renderer::SetSharedMaterial(Material* m) {
    materialAsset = Ref<Material>(m);
    // Both places for slot 0 must change: with a null `m`, SharedSlot(0) would otherwise fall back
    // to the old list entry.
    if (!materialAssets.empty()) materialAssets[0] = Ref<Material>(m);
    // Destroys the own copy, so references from material() end here.
    if (!instances_.empty()) instances_[0].reset();
}

std::vector<Material*> Renderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (int i = 0; i < materialCount(); ++i) {
        Material* own = i < static_cast<int>(instances_.size()) ? instances_[i].get() : nullptr;
        out.push_back(own ? own : SharedSlot(i));
    }
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& list) {
    materialAssets.clear();
    for (Material* m : list)
        materialAssets.emplace_back(m);
    materialAsset = list.empty() ? Ref<Material>() : Ref<Material>(list[0]);
    instances_.clear();
}

// `slot` must not be negative. Growing the vector moves only pointers, so references to earlier
// copies stay good.
Material& Renderer::Instance(int slot) {
    if (static_cast<int>(instances_.size()) <= slot) instances_.resize(slot + 1);
    if (!instances_[slot]) {
        Material* source = SharedSlot(slot);
        // Copies even the default, so edits never reach the material other renderers fall back to.
        instances_[slot] = std::make_unique<Material>(source ? *source : Material::Default());
        instances_[slot]->SetName((source ? source->name() : Material::Default().name()) +
                                  " (Instance)");
    }
    return *instances_[slot];
}

Material& Renderer::material() { return Instance(0); }

// Makes every missing copy, detaching all slots from their shared assets; sharedMaterials() looks
// without copying.
std::vector<Material*> Renderer::materials() {
    std::vector<Material*> out;
    const int n = materialCount();
    for (int i = 0; i < n; ++i)
        out.push_back(&Instance(i));
    return out;
}

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    const Bounds b = bounds();
    for (Camera* cam : RenderRegistry::cameras())
        if (cam->cullingMask.Contains(gameObject().layer()) && cam->IsVisible(b)) return true;
    return false;
}

} // namespace engine
