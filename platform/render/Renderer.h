#pragma once
// Renderer: the base of everything drawn in the world (MeshRenderer, SkinnedMeshRenderer,
// LineRenderer). It holds the materials, one per sub-mesh slot, the drawing order and a colour
// tint for scene authors; subclasses say what geometry is drawn and where.
//
// Materials: the scene names shared assets ("material" for the first slot, "materials" for every
// slot). material() gives the renderer its own copy of slot 0 on first use (mainstream
// `renderer.material`), so changing it touches this renderer only; sharedMaterial() changes every
// renderer using the asset. What the backend draws for slot i is drawMaterial(i).
#include <memory>
#include <vector>

#include "platform/core/Bounds.h"
#include "platform/core/Color.h"
#include "platform/object/Component.h"
#include "platform/render/Material.h"

namespace engine {

class Camera;

class Renderer : public Behaviour {
    CORNER_COMPONENT(Renderer, Behaviour)
public:
    ~Renderer() override;

    // Scene data. "material" fills slot 0 and wins over "materials"[0] when both are set.
    Ref<Material> materialAsset;
    std::vector<Ref<Material>> materialAssets;
    // Tint multiplied into every material's colour when drawn (a shortcut for scene authors: a
    // white cube with "color": "red" draws red without a material asset).
    Color color = Color::white();
    // Within one render queue, lower orders draw first.
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;

    // Number of material slots (at least 1: a renderer without materials draws the default).
    int materialCount() const;
    // The material drawn in slot i: this renderer's own copy if it made one, else the shared
    // asset, else Material::Default().
    Material& drawMaterial(int slot = 0) const;

    // Slot 0 as drawn, or null when it has no material of its own or shared.
    Material* sharedMaterial() const;
    // Draws `m` in slot 0 from now on (drops this renderer's own copy of slot 0).
    void SetSharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& list);
    // This renderer's own copy of slot 0, made on first call from the shared material (or the
    // default); named "NAME (Instance)".
    Material& material();
    // Own copies of every slot.
    std::vector<Material*> materials();

    // World-space axis-aligned bounds of what is drawn.
    virtual Bounds bounds() const = 0;
    // True when some enabled camera whose culling mask holds this layer has the bounds in view.
    bool isVisible() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderer() = default;

private:
    Material* SharedSlot(int slot) const;
    Material& Instance(int slot);
    std::vector<std::unique_ptr<Material>> instances_; // by slot; null where none was made
};

} // namespace engine
