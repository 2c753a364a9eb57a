/*
 * Expands a model into child objects when the component wakes, one per part, linked in the model's
 * own hierarchy. Awake first asks modelRoot whether the parts are already there, then creates them
 * in part order.
 */
#include "platform/render/ModelRenderer.h"

#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/object/Reflect.h"

namespace engine {

CORNER_REGISTER(ModelRenderer) {
    t.Field("model", &ModelRenderer::model);
    t.Field("castShadows", &ModelRenderer::castShadows);
    t.Field("receiveShadows", &ModelRenderer::receiveShadows);
}

// Matches by name among direct children only, so renaming or reparenting the root part's object
// makes this return null, and a later Awake would build the parts again.
Transform* ModelRenderer::modelRoot() const {
    const Model* m = model.get();
    if (!m) return nullptr;
    for (const ModelPart& part : m->data().parts)
        if (part.parent < 0)
            for (Transform* child : transform().children())
                if (child->gameObject().name() == part.name) return child;
    return nullptr;
}

void ModelRenderer::Awake() {
    const Model* m = model.get();
    if (!m || modelRoot()) return;
    const GltfModel& data = m->data();
    GameObject& owner = gameObject();
    // Parts come parent first, so each parent exists by the time its children are made.
    std::vector<Transform*> made(data.parts.size(), nullptr);
    for (size_t i = 0; i < data.parts.size(); ++i) {
        const ModelPart& part = data.parts[i];
        GameObject* go = GameObject::Create(part.name, owner.scene());
        go->SetLayer(owner.layer());
        go->isStatic = owner.isStatic;
        Transform& t = go->transform();
        // A parent below 0 marks a root part, which hangs from this object. The pose is set after
        // parenting because it is relative to the parent.
        t.SetParent(part.parent < 0 ? &transform() : made[static_cast<size_t>(part.parent)], false);
        t.SetLocalPosition(part.position);
        t.SetLocalRotation(part.rotation);
        t.SetLocalScale(part.scale);
        made[i] = &t;
        // A part without a mesh still gets its object, since other parts may hang from it.
        if (part.mesh < 0) continue;
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetMesh(data.meshes[static_cast<size_t>(part.mesh)].get());
        r->SetSharedMaterial(m->partMaterial(i));
        // Copied once, here; later changes to this component's shadow flags do not reach the
        // parts.
        r->castShadows = castShadows;
        r->receiveShadows = receiveShadows;
    }
}

} // namespace engine
