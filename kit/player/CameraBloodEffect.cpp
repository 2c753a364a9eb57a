/*
 * Turns the public bloodAmount into what the camera's screen overlay draws. Awake finds or adds
 * the overlay, and LateUpdate then passes the fields through the material to it every frame. An
 * amount of 0 on the overlay is the off state used throughout.
 */
#include "kit/player/CameraBloodEffect.h"

#include "platform/object/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/object/Reflect.h"

namespace Corvane {

CORNER_REGISTER(CameraBloodEffect) {
    t.Field("bloodTexture", &CameraBloodEffect::bloodTexture);
    t.Field("bloodNormalMap", &CameraBloodEffect::bloodNormalMap);
    t.Field("bloodAmount", &CameraBloodEffect::bloodAmount);
    t.Field("distortion", &CameraBloodEffect::distortion);
    t.Field("bloodShader", &CameraBloodEffect::bloodShader);
}

// Defined here, where Material is a complete type, because the header only forward-declares it and
// the unique_ptr must be able to delete it.
CameraBloodEffect::CameraBloodEffect() = default;
CameraBloodEffect::~CameraBloodEffect() = default;

void CameraBloodEffect::Awake() {
    overlay_ = GetComponent<engine::ScreenOverlay>();
    if (!overlay_) overlay_ = gameObject().AddComponent<engine::ScreenOverlay>();
    overlay_->amount = 0;
}

void CameraBloodEffect::LateUpdate() {
    if (!overlay_) return;
    if (bloodShader.empty()) {
        overlay_->amount = 0; // the image passes unchanged
        return;
    }
    // The material is built once; a later change to another shader name does not rebuild it.
    if (!material) material = std::make_unique<engine::Material>("CameraBlood", bloodShader);
    if (bloodTexture) material->SetTexture("_BloodTex", bloodTexture.get());
    if (bloodNormalMap) material->SetTexture("_BloodBump", bloodNormalMap.get());
    material->SetFloat("_Distortion", distortion);
    material->SetFloat("_BloodAmount", bloodAmount);
    overlay_->texture = material->GetTexture("_BloodTex");
    overlay_->normalMap = material->GetTexture("_BloodBump");
    overlay_->distortion = material->GetFloat("_Distortion");
    overlay_->amount = material->GetFloat("_BloodAmount");
}

void CameraBloodEffect::OnDisable() {
    // LateUpdate stops while disabled, so the last amount would otherwise remain on the overlay.
    if (overlay_) overlay_->amount = 0;
}

} // namespace Corvane
