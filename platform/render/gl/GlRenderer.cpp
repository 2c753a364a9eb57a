/*
 * Turns a frame description into draw calls: it picks lights, renders shadow tiles, culls and
 * batches objects, runs post effects and lays the UI on top. Render and RenderViews share
 * renderViews, which hands each camera to renderView. Within a camera the order is fixed: the
 * light table feeds the shadow pass, and both feed the uniforms set in drawSceneItems. The index
 * lists, vertex vectors and light arrays are members overwritten camera by camera, so none of them
 * outlives the view being drawn. Init must succeed before either entry point draws, and GL state
 * such as the scissor test, depth mask and blending is passed from step to step rather than reset
 * everywhere.
 */
#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlFrustum.h"
#include "platform/render/gl/GlShaderSources.h"

namespace engine::gl {

namespace {

// A layer outside 0 to 31 is in no mask; the range test also comes first because shifting a 32-bit
// value by 32 or more is undefined. With mask 5 (binary 101), layer 2 passes and layer 1 does not.
bool inMask(std::uint32_t mask, int layer) {
    return layer >= 0 && layer < 32 && ((mask >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// The scissor box follows the viewport because glClear ignores the viewport but obeys the scissor.
// Without it a camera covering half the target would clear the other half too. It takes effect
// only while beginPass has the scissor test enabled.
void setViewport(int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

} // namespace

GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Stops at the first failure and leaves ready_ false, which makes Render and RenderViews return
// without drawing. Uniform locations are looked up only after the programs are built, since a
// location belongs to a linked program.
bool GlRenderer::Init(std::string& error) {
    using namespace shaders;
    if (!lit_.Build("lit", kLitVertex, kLitFragment, error)) return false;
    if (!sprite_.Build("sprite", kSpriteVertex, kSpriteFragment, error)) return false;
    if (!blur_.Build("blur", kFullscreenVertex, kBlurFragment, error)) return false;
    if (!grade_.Build("grade", kFullscreenVertex, kGradeFragment, error)) return false;
    if (!vignette_.Build("vignette", kFullscreenVertex, kVignetteFragment, error)) return false;
    if (!grain_.Build("grain", kFullscreenVertex, kGrainFragment, error)) return false;
    if (!chromatic_.Build("chromatic", kFullscreenVertex, kChromaticFragment, error)) return false;
    if (!mix_.Build("mix", kFullscreenVertex, kMixFragment, error)) return false;
    if (!copy_.Build("copy", kFullscreenVertex, kCopyFragment, error)) return false;
    const GlShader& l = lit_;
    litU_.viewProj = l.Find("uViewProj");
    litU_.cameraPos = l.Find("uCameraPos");
    litU_.ambient = l.Find("uAmbient");
    litU_.lightCount = l.Find("uLightCount");
    litU_.lightPos = l.Find("uLightPos");
    litU_.lightDir = l.Find("uLightDir");
    litU_.lightColor = l.Find("uLightColor");
    litU_.lightSpot = l.Find("uLightSpot");
    litU_.fog = l.Find("uFog");
    litU_.fogColor = l.Find("uFogColor");
    litU_.texture = l.Find("uTexture");
    litU_.useTexture = l.Find("uUseTexture");
    litU_.useNormalMap = l.Find("uUseNormalMap");
    litU_.normalMap = l.Find("uNormalMap");
    litU_.lightShadow = l.Find("uLightShadow");
    litU_.shadowMap = l.Find("uShadowMap");
    litU_.shadowMatrix = l.Find("uShadowMatrix");
    litU_.shadowRect = l.Find("uShadowRect");
    litU_.shadowOffset = l.Find("uShadowOffset");
    litU_.cascadeFar = l.Find("uCascadeFar");
    litU_.viewDepth = l.Find("uViewDepth");
    litU_.shadowTexel = l.Find("uShadowTexel");
    if (!shadows_.Init(error)) return false;
    // Shadow casters go through the same instance buffer as the lit draws.
    shadows_.ShareInstances(instances_);
    spriteU_ = {sprite_.Find("uTransform"), sprite_.Find("uMode"), sprite_.Find("uUseClip"),
                sprite_.Find("uTexture")};
    if (!overlay_.Init(error)) return false;
    // The arguments match the position components of the vertices uploaded later: UiVertex has a
    // 2D corner, while a particle vertex in worldVerts_ starts with three position floats.
    ui2d_.Init(2);
    world3d_.Init(3);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_.Upload(1, 1, GlTexture::Format::RGBA8, white, false);
    // Fullscreen passes draw three vertices without any vertex buffer, but a core profile context
    // still requires a bound vertex array, so this one stays without attributes.
    glGenVertexArrays(1, &emptyVao_);
    ready_ = true;
    return true;
}

// Clearing ready_ turns later Render calls into no-ops until Init runs again, and zeroing
// emptyVao_ keeps a second Release from deleting the same name twice.
void GlRenderer::Release() {
    lit_.Release();
    sprite_.Release();
    blur_.Release();
    grade_.Release();
    vignette_.Release();
    grain_.Release();
    chromatic_.Release();
    mix_.Release();
    copy_.Release();
    shadows_.Release();
    overlay_.Release();
    ui2d_.Release();
    world3d_.Release();
    instances_.Release();
    atlas_.Release();
    white_.Release();
    frameTarget_.Release();
    scratch_.clear();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    emptyVao_ = 0;
    ready_ = false;
}

// Targets are keyed by size and index, so two passes needing separate pictures of one size must
// use different indices: 0 is the ping-pong partner, 1 holds the unblurred original. They have no
// depth and a single sample. The result of Ensure is not returned, so callers check valid().
// Entries stay in the map until Release.
GlRenderTarget& GlRenderer::scratch(int width, int height, int index) {
    auto& slot = scratch_[{width, height, index}];
    if (!slot) slot = std::make_unique<GlRenderTarget>();
    slot->Ensure(width, height, false);
    return *slot;
}

// Every setViewport call relies on the scissor test enabled here; Render and RenderViews switch it
// off again before they return.
void GlRenderer::beginPass(int, int) {
    glEnable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW); // front faces wind clockwise seen from outside (left-handed world)
    glCullFace(GL_BACK);
}

void GlRenderer::renderViews(const FrameDesc& frame) {
    // Cameras that feed render textures first, so screen cameras see this frame's pictures.
    order_.clear();
    for (int i = 0; i < static_cast<int>(frame.views.size()); ++i)
        order_.push_back(i);
    // Views with equal depth keep their order in the frame because the sort is stable. For
    // example, a screen camera at depth 0, a texture camera at depth 5 and a screen camera at
    // depth -1 run as texture, -1, 0: the target test outranks depth.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        const ViewItem &va = frame.views[static_cast<size_t>(a)],
                       &vb = frame.views[static_cast<size_t>(b)];
        const bool ta = va.target != nullptr, tb = vb.target != nullptr;
        if (ta != tb) return ta;
        return va.depth < vb.depth;
    });
    // renderView reuses order_ for its draw lists, so walk a copy of the camera order.
    viewOrder_ = order_;
    for (int i : viewOrder_) {
        const ViewItem& view = frame.views[static_cast<size_t>(i)];
        // A view without its own target draws into the shared frame target. A view whose target
        // has no storage is skipped and not counted in the stats.
        GlRenderTarget& target = view.target ? *view.target : frameTarget_;
        if (!target.valid()) continue;
        renderView(frame, view, target);
        ++stats_.views;
    }
}

void GlRenderer::Render(const FrameDesc& frame, int width, int height, bool present) {
    // Stats are reset before the early returns, so a frame that could not be drawn reports zeros
    // instead of the previous frame's numbers.
    stats_ = {};
    ++frameCounter_;
    if (!ready_ || width <= 0 || height <= 0) return;
    if (!frameTarget_.Ensure(width, height, true, frame.msaa)) return;
    beginPass(width, height);
    // Nothing drawn yet: black, as a window with no camera shows.
    frameTarget_.Bind();
    setViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    renderViews(frame);
    // The last camera may have left a render texture bound, so the frame target is bound again.
    // The UI comes after all the cameras and their post passes, which keeps it out of their
    // effects.
    frameTarget_.Bind();
    drawUi(frame.ui, width, height);
    // Must follow drawUi: both the window copy and ReadFrame take the single-sample framebuffer,
    // which would lack the UI in a multisampled frame if it were resolved earlier.
    frameTarget_.Resolve(0, 0, width, height);
    if (present) {
        // A blit is clipped by the scissor box, and with an empty UI that box is still the last
        // camera's rectangle, so the test goes off before the copy to the window.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_.framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glDisable(GL_SCISSOR_TEST);
}

// Neither clears the frame target nor draws UI. It also leaves frameCounter_ alone, so grain in an
// on-demand camera uses the same seed as the latest Render call.
void GlRenderer::RenderViews(const FrameDesc& frame, int width, int height) {
    stats_ = {};
    if (!ready_ || width <= 0 || height <= 0) return;
    if (!frameTarget_.Ensure(width, height, true, frame.msaa)) return;
    beginPass(width, height);
    renderViews(frame);
    frameTarget_.Resolve(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
}

// Converts the normalised viewport to pixels, then runs the steps for one camera. Position and
// size are rounded separately, so the size is also capped by what is left of the target. On a 1281
// pixel wide target, a right half (x 0.5, width 0.5) starts at 641 and would be 641 wide; the cap
// makes it 640, meeting a left half of 641 pixels without gap or overlap.
void GlRenderer::renderView(const FrameDesc& frame, const ViewItem& view, GlRenderTarget& target) {
    const int tw = target.width(), th = target.height();
    const Rect vp = view.viewport;
    const int vx = static_cast<int>(std::lround(Mathf::Clamp01(vp.x) * static_cast<float>(tw)));
    const int vy = static_cast<int>(std::lround(Mathf::Clamp01(vp.y) * static_cast<float>(th)));
    const int vw =
        std::min(tw - vx, static_cast<int>(std::lround(vp.width * static_cast<float>(tw))));
    const int vh =
        std::min(th - vy, static_cast<int>(std::lround(vp.height * static_cast<float>(th))));
    if (vw <= 0 || vh <= 0) return;
    // The shadow pass takes the light table as input, so the lights are picked first. Its result
    // in lightShadow_ is uploaded later by drawSceneItems. The camera's target is bound only after
    // it, since shadow tiles are drawn somewhere else.
    pickLights(frame, view);
    const int shadowCalls =
        shadows_.Render(frame, view, lightTable_, lightCount_, lightShadow_, submit_);
    stats_.shadowDrawCalls += shadowCalls;
    stats_.shadowCasters += shadows_.casterCount();
    stats_.drawCalls += shadowCalls;
    stats_.shadowMaps += shadows_.tileCount();
    target.Bind();
    setViewport(vx, vy, vw, vh);
    // Depth clears obey the depth mask; with writes off, the clears below would keep the old depth
    // values.
    glDepthMask(GL_TRUE);
    // Any other clear mode falls through both branches and draws over the colour and depth already
    // in the target.
    if (view.clear == ViewClear::Color) {
        glClearColor(view.clearColor.r, view.clearColor.g, view.clearColor.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (view.clear == ViewClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    drawSceneItems(frame, view, static_cast<float>(vw) / static_cast<float>(vh));
    if (!view.post.empty() && submit_) {
        // Post passes read and write the single-sample picture; a multisampled target gets the
        // result drawn back into its samples, for the cameras that draw over this one.
        target.Resolve(vx, vy, vw, vh);
        postPasses(view, target, vx, vy, vw, vh);
        // Reading the resolved colour texture while drawing to the multisampled buffer is legal
        // because they are separate storage. The copy replaces the samples outright, relying on
        // postPasses having switched off depth test and blending.
        if (target.multisampled()) {
            target.Bind();
            setViewport(vx, vy, vw, vh);
            copy_.Use();
            copy_.Set("uSource", 0);
            target.BindColor(0);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
        }
    }
}

void GlRenderer::pickLights(const FrameDesc& frame, const ViewItem& view) {
    // Light table: directional lights first, then the nearest others, at most eight.
    struct Pick {
        const LightItem* light;
        float key;
    };
    // Only the first 64 lights in frame order are candidates; later ones are ignored even if they
    // are closer.
    Pick picks[64];
    int pickCount = 0;
    for (const LightItem& l : frame.lights) {
        if (pickCount == 64) break;
        // The key is squared distance divided by squared range, so closeness is measured in
        // ranges. A light of range 10 at distance 20 gets 400/100 = 4, while one of range 2 at
        // distance 3 gets 9/4 = 2.25 and wins. Directional lights get -1, below any squared ratio,
        // and the floor on the divisor prevents division by zero.
        float key = l.kind == LightKind::Directional ? -1.0f
                                                     : (l.position - view.position).sqrMagnitude() /
                                                           std::max(l.range * l.range, 1e-4f);
        picks[pickCount++] = {&l, key};
    }
    std::sort(picks, picks + pickCount, [](const Pick& a, const Pick& b) { return a.key < b.key; });
    lightCount_ = std::min(pickCount, shaders::kMaxLights);
    for (int i = 0; i < lightCount_; ++i) {
        const LightItem& l = *picks[i].light;
        lightTable_[i] = &l;
        // A zero direction cannot be normalised, so it falls back to forward. The spare fourth
        // components then carry the light's kind and its range.
        Vector3 d = l.direction.sqrMagnitude() > 0 ? l.direction.normalized() : Vector3::forward();
        lightPos_[i] = {l.position.x, l.position.y, l.position.z, static_cast<float>(l.kind)};
        lightDir_[i] = {d.x, d.y, d.z, std::max(l.range, 1e-3f)};
        // The colour as authored (the program decodes it), the intensity as a linear factor.
        lightColor_[i] = {l.color.r, l.color.g, l.color.b, std::max(l.intensity, 0.0f)};
        // The cone is stored as cosines of half angles. A 60 degree spot without an inner angle
        // gives half = 30 and inner = 22.5 degrees, so cosines of about 0.866 and 0.924. An inner
        // angle of 60 would be capped to 29.4 degrees, which keeps the two cosines from becoming
        // equal.
        const float half = Mathf::Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
        // A soft rim between the undimmed core and the cone's edge.
        float inner =
            l.innerSpotAngle > 0 ? l.innerSpotAngle * 0.5f * Mathf::Deg2Rad : half * 0.75f;
        inner = std::min(inner, half * 0.98f);
        lightSpot_[i] = {std::cos(half), std::cos(inner), 0, 0};
    }
}

// Culls, sorts and batches the view's objects, then draws particles and texts on top. With
// submission off the culling, sorting and record filling still run, and just the GL calls are
// skipped. The light arrays must already hold this view's lights.
void GlRenderer::drawSceneItems(const FrameDesc& frame, const ViewItem& view, float) {
    const Matrix4x4 viewProj = view.projection * view.view;
    const Frustum frustum(viewProj);
    const int lightCount = lightCount_;

    if (submit_) {
        lit_.Use();
        GlShader::Set(litU_.viewProj, viewProj);
        GlShader::Set(litU_.cameraPos, view.position);
        GlShader::Set(litU_.ambient, Vector3(frame.ambient.r, frame.ambient.g, frame.ambient.b));
        GlShader::Set(litU_.lightCount, lightCount);
        GlShader::SetArray(litU_.lightPos, lightPos_, lightCount);
        GlShader::SetArray(litU_.lightDir, lightDir_, lightCount);
        GlShader::SetArray(litU_.lightColor, lightColor_, lightCount);
        GlShader::SetArray(litU_.lightSpot, lightSpot_, lightCount);
        GlShader::SetArray(litU_.lightShadow, lightShadow_, lightCount);
        setShadowUniforms(view);
        const FogSettings& f = frame.fog;
        // The fog kind travels as a float in the first component, with 0 for disabled, so one
        // vector holds all the fog parameters except the colour.
        const float mode = !f.enabled                       ? 0.0f
                           : f.kind == FogKind::Linear      ? 1.0f
                           : f.kind == FogKind::Exponential ? 2.0f
                                                            : 3.0f;
        GlShader::Set(litU_.fog, Vector4(mode, f.density, f.start, f.end));
        GlShader::Set(litU_.fogColor, Vector3(f.color.r, f.color.g, f.color.b));
        GlShader::Set(litU_.texture, 0);
        // Unit 2, because unit 0 holds the surface texture and unit 1 the shadow atlas.
        GlShader::Set(litU_.normalMap, 2);
    }

    // Opaque: grouped by shape so the same vertex array stays bound.
    order_.clear();
    transparent_.clear();
    for (int i = 0; i < static_cast<int>(frame.draws.size()); ++i) {
        const DrawItem& d = frame.draws[static_cast<size_t>(i)];
        // Objects on hidden layers or without a mesh drop out silently; the culled count covers
        // only those rejected by the frustum.
        if (!inMask(view.cullingMask, d.layer)) continue;
        if (!d.mesh) continue;
        const Vector3 c = d.model.MultiplyPoint3x4(d.localCenter);
        if (!frustum.Visible(c, d.radius * MaxScale(d.model))) {
            ++stats_.culled;
            continue;
        }
        // Alpha just below one is enough to need blending, even when the item is not flagged
        // transparent; the small margin keeps rounding from moving solid objects into this list.
        // The stored key is depth along the camera's forward axis, so larger means farther.
        if (d.transparent || d.color.a < 0.999f) {
            const Vector3 v = view.view.MultiplyPoint3x4(c);
            transparent_.push_back({v.z, i});
        } else {
            order_.push_back(i);
        }
    }
    // Opaque draws sorted by mesh and texture: each run of equal ones is one instanced draw.
    auto runKey = [&](int i) {
        const DrawItem& d = frame.draws[static_cast<size_t>(i)];
        // The mesh pointer is compared as an integer because ordering unrelated pointers with <
        // gives no guaranteed result. These three fields must match the run test in drawRuns, or
        // equal items would not end up adjacent.
        return std::tuple(reinterpret_cast<std::uintptr_t>(d.mesh), d.texture, d.normalMap);
    };
    std::sort(order_.begin(), order_.end(), [&](int a, int b) { return runKey(a) < runKey(b); });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    // A sampler of the lit program: its switch uniform, its unit, and what is set now.
    struct Sampler {
        Uniform enabled;
        GLenum unit;
        unsigned bound = ~0u;
        int on = -1;
    } texture{litU_.useTexture, GL_TEXTURE0}, normalMap{litU_.useNormalMap, GL_TEXTURE2};
    // Name 0 means no texture: the switch goes off and the unit keeps its old binding, which is
    // still remembered correctly if that texture returns.
    auto use = [](Sampler& s, unsigned name) {
        const int want = name ? 1 : 0;
        if (want != s.on) GlShader::Set(s.enabled, s.on = want);
        if (name && name != s.bound) {
            glActiveTexture(s.unit);
            glBindTexture(GL_TEXTURE_2D, name);
            s.bound = name;
        }
    };
    // Draws `list` in runs; `at` reads an entry's index into the frame's draws.
    auto drawRuns = [&](const auto& list, auto at) {
        const size_t n = list.size();
        // Each pass consumes one run of neighbours sharing mesh and textures. The head matches
        // itself, so end moves at least one entry and the loop finishes. A list A A B A gives
        // three draws of 2, 1 and 1 instances; the sorted opaque list would have brought the three
        // A entries together.
        for (size_t k = 0; k < n;) {
            const DrawItem& head = frame.draws[static_cast<size_t>(at(list[k]))];
            records_.clear();
            size_t end = k;
            for (; end < n; ++end) {
                const int index = at(list[end]);
                const DrawItem& d = frame.draws[static_cast<size_t>(index)];
                if (d.mesh != head.mesh || d.texture != head.texture ||
                    d.normalMap != head.normalMap)
                    break;
                InstanceRecord r;
                // A skipped item does not end the run; the entries after it can still join the
                // same draw.
                if (!GlInstanceBuffer::Fill(d, r)) continue; // zero scale: nothing to see
                // Counting and logging come before the submission check, so both also work when
                // nothing is sent to the GPU.
                ++stats_.objects;
                if (drawLog_) drawLog_->push_back(index);
                if (submit_) records_.push_back(r);
            }
            k = end;
            if (!submit_ || records_.empty()) continue;
            use(texture, head.texture);
            use(normalMap, head.normalMap);
            instances_.Draw(*head.mesh, records_.data(), static_cast<int>(records_.size()));
            ++stats_.drawCalls;
            ++stats_.sceneDrawCalls;
        }
    };

    // The opaque state is set in full here, since a previous camera's post passes leave depth
    // testing and culling off.
    if (submit_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
    }
    drawRuns(order_, [](int i) { return i; });
    // Transparent surfaces are still hidden by opaque ones, as the depth test stays on, but they
    // write no depth and so cannot block particles or text drawn later.
    if (submit_) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    // Back to front: only neighbours in that order share a draw.
    drawRuns(transparent_, [](const std::pair<float, int>& t) { return t.second; });
    if (drawLog_) drawLog_->push_back(-1);

    // Both calls depend on the depth test left enabled above, which lets solid objects hide
    // particles and text.
    drawParticles(frame, view, viewProj);
    drawTexts(frame, view, viewProj);
    // Restores depth writes, which the transparent, particle and text steps turned off.
    if (submit_) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }
}

// The glUniform calls here act on the program in use, so this must run after lit_.Use() and after
// the view's shadow pass.
void GlRenderer::setShadowUniforms(const ViewItem& view) {
    // The shadow atlas sits on unit 1 for the whole view (unit 0 is the surface's texture).
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_.texture());
    glActiveTexture(GL_TEXTURE0);
    GlShader::Set(litU_.shadowMap, 1);
    const int tiles = shadows_.tileCount();
    // Without tiles there is nothing to upload, and the matrices, rectangles and offsets keep
    // their earlier values.
    if (tiles == 0) return;
    Matrix4x4 lookups[GlShadowMaps::kMaxTiles];
    Vector4 rects[GlShadowMaps::kMaxTiles];
    float offsets[GlShadowMaps::kMaxTiles];
    for (int t = 0; t < tiles; ++t) {
        lookups[t] = shadows_.tile(t).lookup;
        rects[t] = shadows_.tile(t).rect;
        offsets[t] = shadows_.tile(t).normalOffset;
    }
    // Uploads all the matrices from the address of the first, which requires Matrix4x4 to contain
    // nothing but its 16 floats. GL_FALSE means they are already in column-major order.
    glUniformMatrix4fv(litU_.shadowMatrix.location, tiles, GL_FALSE, lookups[0].m);
    GlShader::SetArray(litU_.shadowRect, rects, tiles);
    glUniform1fv(litU_.shadowOffset.location, tiles, offsets);
    GlShader::Set(litU_.cascadeFar, shadows_.cascadeFar());
    // View depth of a world point: the camera's forward (third row of the view matrix).
    GlShader::Set(litU_.viewDepth, view.view.GetRow(2));
    GlShader::Set(litU_.shadowTexel, shadows_.texel());
}

// Expands each particle into a camera-facing quad in world space and draws them all with one call.
// The quads are blended in list order; they are not sorted by depth here.
void GlRenderer::drawParticles(const FrameDesc& frame, const ViewItem& view,
                               const Matrix4x4& viewProj) {
    if (frame.particles.empty()) return;
    // Billboards face the camera: its right and up axes are the view matrix's first two rows.
    const Vector3 right(view.view(0, 0), view.view(0, 1), view.view(0, 2));
    const Vector3 up(view.view(1, 0), view.view(1, 1), view.view(1, 2));
    worldVerts_.clear();
    for (const ParticleItem& p : frame.particles) {
        if (!inMask(view.cullingMask, p.layer)) continue;
        // Size is the full edge length: a particle of size 2 reaches 1 unit from its centre along
        // both camera axes.
        const float h = p.size * 0.5f;
        const Vector3 corners[4] = {
            p.position - right * h - up * h, p.position + right * h - up * h,
            p.position + right * h + up * h, p.position - right * h + up * h};
        const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // Two triangles share the diagonal from corner 0 to corner 2. No index buffer is used, so
        // those corners are written twice.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            worldVerts_.insert(worldVerts_.end(),
                               {corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1],
                                p.color.r, p.color.g, p.color.b, p.color.a});
        }
    }
    // Checked after the vertices are built, so the preparation still counts when only CPU work is
    // measured.
    if (worldVerts_.empty() || !submit_) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    sprite_.Use();
    GlShader::Set(spriteU_.transform, viewProj);
    GlShader::Set(spriteU_.mode, 3);
    GlShader::Set(spriteU_.useClip, 0);
    world3d_.Upload(worldVerts_.data(), worldVerts_.size() * sizeof(float));
    // A vertex is 9 floats: 3 for position, 2 for texture coordinates and 4 for colour. One
    // particle therefore adds 6 vertices, or 54 floats.
    world3d_.Draw(0, static_cast<int>(worldVerts_.size() / 9));
    ++stats_.drawCalls;
}

void GlRenderer::drawTexts(const FrameDesc& frame, const ViewItem& view,
                           const Matrix4x4& viewProj) {
    // Unlike particles, texts skip even their vertex preparation when submission is off. They also
    // need a glyph atlas texture to exist.
    if (frame.texts.empty() || !submit_ || !atlas_.id()) return;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    sprite_.Use();
    GlShader::Set(spriteU_.mode, 2);
    GlShader::Set(spriteU_.useClip, 0);
    GlShader::Set(spriteU_.texture, 0);
    atlas_.Bind(0);
    // Each text has its own model matrix, so it gets its own upload and draw call; glyph quads
    // stay in the text's local plane and the transform places them in the world.
    for (const TextItem3D& t : frame.texts) {
        if (!inMask(view.cullingMask, t.layer) || t.glyphs.empty()) continue;
        textVerts_.clear();
        for (const GlyphQuad& g : t.glyphs) {
            const Vector2 c[4] = {{g.rect.xMin(), g.rect.yMin()},
                                  {g.rect.xMax(), g.rect.yMin()},
                                  {g.rect.xMax(), g.rect.yMax()},
                                  {g.rect.xMin(), g.rect.yMax()}};
            const Vector2 uv[4] = {{g.uv.xMin(), g.uv.yMin()},
                                   {g.uv.xMax(), g.uv.yMin()},
                                   {g.uv.xMax(), g.uv.yMax()},
                                   {g.uv.xMin(), g.uv.yMax()}};
            for (int k : {0, 1, 2, 0, 2, 3})
                textVerts_.push_back({c[k], uv[k], g.color});
        }
        GlShader::Set(spriteU_.transform, viewProj * t.model);
        ui2d_.Upload(textVerts_.data(), textVerts_.size() * sizeof(UiVertex));
        ui2d_.Draw(0, static_cast<int>(textVerts_.size()));
        ++stats_.drawCalls;
    }
}

// Draws one triangle over the viewport, with the scissor limiting writes to the current camera's
// rectangle. Source and dest must be different targets, because sampling a texture while rendering
// into it is undefined. Callers set a shader's own uniforms beforehand; they survive the Use()
// here because uniform values belong to the program.
void GlRenderer::fullscreen(const GlShader& shader, const GlRenderTarget& source,
                            GlRenderTarget& dest) {
    dest.BindResolved();
    shader.Use();
    shader.Set("uSource", 0);
    shader.Set("uTexel", Vector2(1.0f / static_cast<float>(source.width()),
                                 1.0f / static_cast<float>(source.height())));
    source.BindColor(0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Runs the view's effects in list order, each working on the result of the one before. The
// viewport stays on the camera's rectangle, so other cameras' pictures in the same target remain
// untouched. If no scratch target is available, the picture is left as it was.
void GlRenderer::postPasses(const ViewItem& view, GlRenderTarget& target, int vx, int vy, int vw,
                            int vh) {
    if (!submit_) return;
    GlRenderTarget& tmp = scratch(target.width(), target.height(), 0);
    if (!tmp.valid()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    setViewport(vx, vy, vw, vh);
    const Vector4 viewRect(static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vw),
                           static_cast<float>(vh));
    // Each pass reads the target and writes tmp, then tmp is copied back, so the next pass (or
    // the next camera drawing over this one) sees the result in place.
    auto apply = [&](const GlShader& shader) {
        fullscreen(shader, target, tmp);
        fullscreen(copy_, tmp, target);
    };
    for (const PostPass& p : view.post) {
        // Written as a negated test so that a NaN intensity is skipped along with zero and
        // negative ones.
        if (!(p.intensity > 0)) continue;
        switch (p.kind) {
        case PostKind::Blur: {
            GlRenderTarget* keep = nullptr;
            // A partial blur needs the unblurred picture for the final mix. It goes to slot 1
            // because the blur itself overwrites slot 0. If that target is not valid, the break
            // leaves the switch and this effect is skipped.
            if (p.intensity < 1) {
                keep = &scratch(target.width(), target.height(), 1);
                if (!keep->valid()) break;
                fullscreen(copy_, target, *keep);
            }
            // The radius is given for a 1080-line picture; smaller pictures blur less. Taps more
            // than two pixels apart leave a dotted pattern, so a wide blur is split into passes
            // with closer taps (spreads add up as the square root of their count).
            const float s = Mathf::Clamp(p.radius * static_cast<float>(vh) / 1080.0f, 0.0f, 64.0f);
            const int iterations = std::clamp(p.iterations, 1, 8);
            // For radius 8 in a 540-line view, s is 4, so split is 4*4/4 = 4 and step is 4/2 = 2
            // pixels; four rounds of 2 add up to 2*sqrt(4) = 4 again. Split stops at 16, so for s
            // above 8 the step grows past 2 pixels.
            const int split = std::clamp(static_cast<int>(std::ceil(s * s / 4.0f)), 1, 16);
            const float step = s / std::sqrt(static_cast<float>(split));
            // Each round blurs horizontally into tmp and vertically back into target, so the
            // result is already in place without an extra copy. A zero radius runs no rounds.
            for (int i = 0; i < iterations * split && s > 0; ++i) {
                blur_.Use();
                blur_.Set("uStep", Vector2(step / static_cast<float>(target.width()), 0));
                fullscreen(blur_, target, tmp);
                blur_.Use();
                blur_.Set("uStep", Vector2(0, step / static_cast<float>(target.height())));
                fullscreen(blur_, tmp, target);
            }
            // The blurred picture is read from unit 0 through fullscreen and the original from
            // unit 1. This displaces the shadow atlas from unit 1, which setShadowUniforms binds
            // again for each submitted view.
            if (keep) {
                mix_.Use();
                mix_.Set("uOriginal", 1);
                mix_.Set("uIntensity", p.intensity);
                keep->BindColor(1);
                apply(mix_);
                glActiveTexture(GL_TEXTURE0);
            }
            break;
        }
        case PostKind::ColorGrading:
            grade_.Use();
            grade_.Set("uIntensity", p.intensity);
            grade_.Set("uSaturation", std::max(p.saturation, 0.0f));
            grade_.Set("uContrast", std::max(p.contrast, 0.0f));
            grade_.Set("uBrightness", std::max(p.brightness, 0.0f));
            grade_.Set("uFilter", Vector3(p.filter.r, p.filter.g, p.filter.b));
            apply(grade_);
            break;
        case PostKind::Vignette:
            vignette_.Use();
            vignette_.Set("uView", viewRect);
            vignette_.Set("uIntensity", p.intensity);
            vignette_.Set("uSmoothness", p.smoothness);
            vignette_.Set("uRoundness", p.roundness);
            vignette_.Set("uCenter", p.center);
            vignette_.Set("uColor", Vector3(p.color.r, p.color.g, p.color.b));
            apply(vignette_);
            break;
        case PostKind::Grain:
            grain_.Use();
            grain_.Set("uIntensity", p.intensity);
            grain_.Set("uSize", p.size);
            grain_.Set("uColored", p.colored ? 1 : 0);
            // The seed changes with every Render call and repeats after 997 of them. The modulo
            // keeps it below about 616, where a float still has plenty of fractional precision; an
            // ever-growing counter would lose it.
            grain_.Set("uSeed", static_cast<float>(frameCounter_ % 997) * 0.6180339f);
            apply(grain_);
            break;
        case PostKind::ChromaticAberration:
            chromatic_.Use();
            chromatic_.Set("uView", viewRect);
            chromatic_.Set("uIntensity", p.intensity);
            apply(chromatic_);
            break;
        case PostKind::Overlay: {
            // The pass in the frame is const, so the view rectangle is filled into a copy before
            // the overlay prepares its shader.
            PostPass placed = p;
            placed.view = viewRect;
            apply(overlay_.Prepare(placed));
            break;
        }
        }
    }
    // The passes leave a single-sample framebuffer bound; this returns drawing to the target's own
    // buffer.
    target.Bind();
}

void GlRenderer::drawUi(const UiDrawList& ui, int width, int height) {
    if (ui.vertices.empty() || !submit_) return;
    setViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque picture stays opaque. Drawing alpha 0.5 over alpha 1
    // gives 0.5 + 1*0.5 = 1, whereas the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    sprite_.Use();
    // One UI unit is one pixel of the frame, with x from 0 to width and y from 0 to height.
    GlShader::Set(spriteU_.transform, Matrix4x4::Ortho(0, static_cast<float>(width), 0,
                                               static_cast<float>(height), -1, 1));
    GlShader::Set(spriteU_.texture, 0);
    GlShader::Set(spriteU_.useClip, 0);
    ui2d_.Upload(ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
    // Batches are vertex ranges in the single upload above. Depth testing is off, so their order
    // alone decides what covers what.
    for (const UiBatch& b : ui.batches) {
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
            // Mode 2 is the one drawTexts uses for the glyph atlas; it is chosen here for textures
            // marked as alpha only.
            GlShader::Set(spriteU_.mode, b.alphaTexture ? 2 : 1);
        } else {
            GlShader::Set(spriteU_.mode, 0);
        }
        ui2d_.Draw(static_cast<int>(b.first), static_cast<int>(b.count));
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
}

void GlRenderer::Finish() const { glFinish(); }

// Reads the single-sample framebuffer, so it sees the picture as of the last Resolve. Returns
// false and leaves out untouched when the frame target does not exist yet.
bool GlRenderer::ReadFrame(RgbaImage& out) const {
    if (!frameTarget_.valid()) return false;
    const int w = frameTarget_.width(), h = frameTarget_.height();
    // The sizes are widened before multiplying so that a large picture cannot overflow int.
    std::vector<std::uint8_t> raw(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frameTarget_.framebuffer());
    // Asks for rows without padding, matching the row length of w * 4 bytes used below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(w) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < h; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(h - 1 - y) * row, row,
                    out.rgba.data() + static_cast<size_t>(y) * row);
    // The frame is opaque; blending leaves partial alpha where UI was drawn.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

} // namespace engine::gl
