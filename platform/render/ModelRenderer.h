#pragma once
// ModelRenderer: shows a model ("model": "asset:models/MilkCarton.gltf") at the object's
// transform. When the object wakes, each of the model's parts becomes a child object with the
// part's name, local pose and a MeshRenderer drawing the part's mesh and shared material, so
// game code finds the parts by name ("MilkCarton/Top") and animates them like any object. The
// parts take the object's layer and static flag. A copy of an object that already shows its
// model (a live object cloned) keeps the copied parts instead of making a second set.
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Model.h"

namespace engine {

class ModelRenderer : public Component {
    CORNER_COMPONENT(ModelRenderer, Component)
public:
    Ref<Model> model;
    bool castShadows = true;
    bool receiveShadows = true;

    void Awake() override;
    // The object that stands for the model's first root part, or null before the object woke
    // (or without a model).
    Transform* modelRoot() const;
};

} // namespace engine
