/*
 * Turns the live scene into a flat description of a frame: camera views with their post passes,
 * lights, mesh draws, particles, fog, ambient and quality settings. Collect gathers the views
 * first, then walks the registry's lists and ends with the global settings. Items are appended and
 * the output's lists are not cleared here, so a caller wanting a single frame passes an empty one.
 * Draws and passes hold mesh pointers and texture names owned by the resource cache, so its
 * entries must outlive the use of the frame.
 */
#include "platform/render/gl/GlSceneCollector.h"

#include <algorithm>
#include <typeinfo>

#include "platform/app/QualitySettings.h"
#include "platform/core/Log.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Blur.h"
#include "platform/render/Camera.h"
#include "platform/render/ChromaticAberration.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/Grain.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PostEffect.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenOverlay.h"
#include "platform/render/Vignette.h"

namespace engine::gl {

namespace {

// Tries each supported effect type in turn and fills the fields that kind uses. Returns false for
// any other type, in which case the caller drops the pass, although its intensity is already
// written.
bool postPass(PostEffect& e, PostPass& p, GlResourceCache& resources) {
    p.intensity = e.intensity;
    if (auto* o = dynamic_cast<ScreenOverlay*>(&e)) {
        p.kind = PostKind::Overlay;
        // Both strengths scale the overlay: intensity 0.5 with amount 0.4 gives 0.2. This replaces
        // the plain intensity set above.
        p.intensity = e.intensity * o->amount;
        p.distortion = o->distortion;
        p.texture = o->texture ? resources.TextureFor(*o->texture) : 0;
        p.normalMap = o->normalMap ? resources.TextureFor(*o->normalMap) : 0;
        return true;
    }
    if (auto* v = dynamic_cast<Vignette*>(&e)) {
        p.kind = PostKind::Vignette;
        p.smoothness = v->smoothness;
        p.roundness = v->roundness;
        p.color = v->color;
        p.center = v->center;
    } else if (auto* b = dynamic_cast<Blur*>(&e)) {
        p.kind = PostKind::Blur;
        p.radius = b->radius;
        p.iterations = b->iterations;
    } else if (auto* g = dynamic_cast<ColorGrading*>(&e)) {
        p.kind = PostKind::ColorGrading;
        p.saturation = g->saturation;
        p.contrast = g->contrast;
        p.brightness = g->brightness;
        p.filter = g->colorFilter;
    } else if (auto* n = dynamic_cast<Grain*>(&e)) {
        p.kind = PostKind::Grain;
        p.size = n->size;
        p.colored = n->colored;
    } else if (dynamic_cast<ChromaticAberration*>(&e)) {
        p.kind = PostKind::ChromaticAberration;
    } else {
        return false;
    }
    return true;
}

} // namespace

void GlSceneCollector::CollectView(Camera& cam, FrameDesc& out) {
    ViewItem v;
    v.view = cam.worldToCameraMatrix();
    v.projection = cam.projectionMatrix();
    v.position = cam.transform().position();
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
        // The skybox becomes a flat clear in one colour, so it differs from SolidColor just in
        // where the colour comes from.
        v.clear = ViewClear::Color;
        v.clearColor = RenderSettings::skyboxColor;
        break;
    case CameraClearFlags::SolidColor:
        v.clear = ViewClear::Color;
        v.clearColor = cam.backgroundColor;
        break;
    case CameraClearFlags::Depth:
        v.clear = ViewClear::DepthOnly;
        break;
    case CameraClearFlags::Nothing:
        v.clear = ViewClear::Nothing;
        break;
    }
    v.viewport = cam.rect;
    v.depth = cam.depth;
    v.cullingMask = cam.cullingMask.value;
    // A camera whose target cannot be made adds no view at all, and its post effects are not
    // looked at.
    if (RenderTexture* rt = cam.targetTexture.get()) {
        v.target = resources_.TargetFor(*rt);
        if (!v.target) return; // logged by the target
    }
    for (PostEffect* e : cam.postEffects()) {
        PostPass p;
        if (postPass(*e, p, resources_)) {
            v.post.push_back(p);
        } else if (warned_.insert(e).second) {
            Log::Warning("Camera '" + cam.gameObject().name() + "': the " + e->GetType().name +
                         " effect is not drawn by this renderer");
        }
    }
    out.views.push_back(std::move(v));
}

void GlSceneCollector::Collect(FrameDesc& out, Camera* only) {
    if (only)
        CollectView(*only, out);
    else
        for (Camera* cam : Camera::allCameras())
            CollectView(*cam, out);

    for (Light* l : RenderRegistry::lights()) {
        LightItem li;
        // Types other than directional and spot fall through to point; the shadow choice below
        // falls back to none in the same way.
        li.kind = l->type == LightType::Directional ? LightKind::Directional
                  : l->type == LightType::Spot      ? LightKind::Spot
                                                    : LightKind::Point;
        li.position = l->position();
        li.direction = l->direction();
        li.color = l->color;
        li.intensity = l->intensity;
        li.range = l->range;
        li.spotAngle = l->spotAngle;
        li.innerSpotAngle = l->innerSpotAngle;
        li.cullingMask = l->cullingMask.value;
        li.shadows = l->shadows == LightShadows::Soft   ? LightItem::Shadows::Soft
                     : l->shadows == LightShadows::Hard ? LightItem::Shadows::Hard
                                                        : LightItem::Shadows::None;
        li.shadowStrength = l->shadowStrength;
        out.lights.push_back(li);
    }

    for (Renderer* r : RenderRegistry::renderers()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr) continue; // line renderers are not drawn yet
        const Mesh* mesh = mr->mesh();
        if (!mesh) continue;
        DrawItem d;
        d.mesh = resources_.MeshFor(*mesh);
        if (!d.mesh) continue;
        // Taken from the mesh's own bounds, before the model matrix, so the object's scale is not
        // in them. The radius is the length of the extents vector: (1, 2, 2) gives 3.
        d.localCenter = mesh->bounds.center;
        d.radius = mesh->bounds.extents.magnitude();
        d.model = mr->transform().localToWorldMatrix();
        const Material& m = mr->drawMaterial(0);
        d.color = m.color() * mr->color;
        if (m.emissionEnabled()) d.emission = m.emissionColor();
        // The texture scale is read together with the main texture, so a normal map alone keeps
        // DrawItem's default scale.
        if (Texture* t = m.mainTexture()) {
            d.texture = resources_.TextureFor(*t);
            d.textureScale = m.mainTextureScale();
        }
        if (Texture* n = m.normalMap()) d.normalMap = resources_.TextureFor(*n);
        d.transparent = m.isTransparent();
        d.unlit = m.shader == "Unlit";
        d.layer = mr->gameObject().layer();
        d.castShadows = mr->castShadows;
        d.receiveShadows = mr->receiveShadows;
        out.draws.push_back(d);
    }

    for (ParticleSystem* ps : RenderRegistry::particleSystems()) {
        const int layer = ps->gameObject().layer();
        // Stays white without a material, so the particles' own colours are not tinted.
        Color tint = Color::white();
        if (Material* m = ps->material.get()) tint = m->color();
        for (const Particle& p : ps->particles())
            out.particles.push_back({ps->WorldPosition(p), p.size, p.color * tint, layer});
    }

    FogSettings& f = out.fog;
    f.enabled = RenderSettings::fog;
    // Any mode other than linear and exponential becomes exponential squared.
    f.kind = RenderSettings::fogMode == FogMode::Linear        ? FogKind::Linear
             : RenderSettings::fogMode == FogMode::Exponential ? FogKind::Exponential
                                                               : FogKind::ExponentialSquared;
    f.color = RenderSettings::fogColor;
    f.density = RenderSettings::fogDensity;
    f.start = RenderSettings::fogStartDistance;
    f.end = RenderSettings::fogEndDistance;
    out.ambient = RenderSettings::ambientLight * RenderSettings::ambientIntensity;

    out.msaa = QualitySettings::antiAliasing;

    TextureSampling sampling;
    // Disable gives 1, Enable gives 4 and any other setting 16.
    sampling.anisotropy = QualitySettings::anisotropicFiltering == AnisotropicFiltering::Disable ? 1
                          : QualitySettings::anisotropicFiltering == AnisotropicFiltering::Enable
                              ? 4
                              : 16;
    // A negative limit counts as 0: -1 skips no levels, 2 skips two.
    sampling.skipLevels = std::max(QualitySettings::masterTextureLimit, 0);
    // Runs after the draws were gathered, yet nothing is missed: textures uploaded above with the
    // old values are updated here, and later material uploads take the new ones. With unchanged
    // settings the call returns at once, so repeating it on each collection costs little.
    resources_.SetSampling(sampling);

    ShadowSettings& sh = out.shadows;
    // Any level but Disable turns shadows on; filtering needs All.
    sh.enabled = QualitySettings::shadows != ShadowQuality::Disable;
    sh.filtered = QualitySettings::shadows == ShadowQuality::All;
    sh.mapSize = QualitySettings::ShadowMapSize();
    // Keeps at least one cascade: a setting of 0 gives 1.
    sh.cascades = std::max(QualitySettings::shadowCascades, 1);
    sh.distance = QualitySettings::shadowDistance;
    sh.stableFit = QualitySettings::shadowProjection == ShadowProjection::StableFit;
}

} // namespace engine::gl
