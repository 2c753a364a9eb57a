// The renderer against the limit: whole frames drawn offscreen at 1280x720 on whatever GL the
// machine has (Mesa's software rasteriser here), for two scenes:
//   - "stress": 2,000 mesh renderers of four shapes, four lights (the sun and the spot light
//     with shadows) and a HUD;
//   - "GamePlay": the game's shop scene as it loads, HUD included.
// The baseline is a hand-written GL loop that makes the same draws (the objects the renderer drew
// in that frame, in its order) with the same shader programs, uniform locations looked up once,
// and state changed only when it differs (vertex array, texture, blending). What the renderer
// does on top — walking the components, culling, sorting, building the UI lists — is the cost
// being measured. Both sides finish the GPU's work (glFinish) inside their time.
//
// The two are interleaved, one frame each in turn, and the figure is the median of the paired
// per-frame ratios. Draw calls per frame are printed for both scenes. The renderer's own CPU cost
// per object (the frame with submission switched off) is printed beside it.
//
// Run it pinned to one core for stable figures:
//     taskset -c 0 build/release/bench/bench_render_frame
#include <cstddef>
#include <cstring>
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/app/QualitySettings.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/render/gl/GlFrustum.h"
#include "platform/render/gl/GlInstanceBuffer.h"
#include "platform/render/gl/GlMesh.h"
#include "platform/render/gl/GlRenderTarget.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlShaderSources.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::gl;

namespace {

// Times the engine's renderer against a raw GL replay of the same frame, in one process and one GL
// context. context() boots the game, window, backend and replay loop on first use; a benchmark
// then fills the world, and compare() captures one rendered frame and draws both sides in turn.
// The capture must come before the first replay, because the replay has no scene of its own.
// Results gather in g_figures, which main() prints after the benchmarks have run, before it
// releases the GL objects and shuts the game down.
constexpr int kWidth = 1280, kHeight = 720, kStressObjects = 2000;

// ---------------------------------------------------------------------------------------------
// The hand-written loop.

// One frame's draws captured from the renderer, replayed with raw GL calls.
class RawLoop {
public:
    // Needs a current GL context, so context() calls it last, after the window and the backend. It
    // stops at the first program that fails to build and leaves the reason in error.
    bool Init(std::string& error) {
        using namespace shaders;
        if (!lit_.Build("raw-lit", kLitVertex, kLitFragment, error)) return false;
        if (!sprite_.Build("raw-sprite", kSpriteVertex, kSpriteFragment, error)) return false;
        if (!caster_.Build("raw-shadow", kShadowVertex, kShadowFragment, error)) return false;
        // A name the linked program does not use gives location -1, and glUniform calls on -1 are
        // silently ignored, so a uniform the shader compiler dropped needs no special case when
        // drawing.
        casterViewProj_ = glGetUniformLocation(caster_.program(), "uViewProj");
        const unsigned l = lit_.program(), s = sprite_.program();
        auto at = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
        viewProj_ = at(l, "uViewProj"), cameraPos_ = at(l, "uCameraPos");
        ambient_ = at(l, "uAmbient"), lightCount_ = at(l, "uLightCount");
        lightPos_ = at(l, "uLightPos"), lightDir_ = at(l, "uLightDir");
        lightColor_ = at(l, "uLightColor"), lightSpot_ = at(l, "uLightSpot");
        fog_ = at(l, "uFog"), fogColor_ = at(l, "uFogColor"), litTexture_ = at(l, "uTexture");
        useTexture_ = at(l, "uUseTexture");
        useNormalMap_ = at(l, "uUseNormalMap"), normalMap_ = at(l, "uNormalMap");
        transform_ = at(s, "uTransform"), mode_ = at(s, "uMode"), useClip_ = at(s, "uUseClip");
        spriteTexture_ = at(s, "uTexture");
        lightShadow_ = at(l, "uLightShadow"), shadowMap_ = at(l, "uShadowMap");
        shadowMatrix_ = at(l, "uShadowMatrix"), shadowRect_ = at(l, "uShadowRect");
        shadowOffset_ = at(l, "uShadowOffset"), cascadeFarU_ = at(l, "uCascadeFar");
        viewDepth_ = at(l, "uViewDepth"), shadowTexelU_ = at(l, "uShadowTexel");
        // One vertex array serves both the world texts and the HUD. glVertexAttribPointer records
        // the buffer bound at the time of the call, so uiVbo_ has to be bound here first; later
        // uploads refill that same buffer and need no new pointers.
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        // The null offset relies on the position being the first member of UiVertex. Attribute 1
        // stays disabled, since the locations in use are 0, 2 and 3, and these must match the
        // sprite shader's inputs.
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, color)));
        glBindVertexArray(0);
        return target_.Ensure(kWidth, kHeight, true);
    }

    // Takes the frame the renderer just drew and the log of the objects it drew. False when the
    // frame uses something the loop does not replay (it then says what).
    bool Capture(const FrameDesc& frame, const std::vector<int>& log, unsigned atlas,
                 const GlShadowMaps& shadows, const Vector4* lightShadows, std::string& why) {
        // The copy still refers to meshes by pointer and to textures by GL id, so whatever the
        // captured frame used must stay alive until the last replay of it.
        frame_ = frame;
        atlas_ = atlas;
        // A negative log entry closes one camera's list and opens the next, so one empty list is
        // left over after the last marker and is dropped. For example 4, 7, -1, 2, -1 builds {4,
        // 7}, {2}, {} and keeps the first two.
        perView_.clear();
        perView_.emplace_back();
        for (int i : log) {
            if (i < 0)
                perView_.emplace_back();
            else
                perView_.back().push_back(i);
        }
        perView_.pop_back();
        // Camera order: render-texture cameras first, then by depth (as the renderer orders them).
        views_.clear();
        for (int i = 0; i < static_cast<int>(frame_.views.size()); ++i)
            views_.push_back(i);
        // The sort moves indexes and leaves frame_.views alone. It is stable, so cameras of equal
        // depth keep the order they have in the frame.
        std::stable_sort(views_.begin(), views_.end(), [&](int a, int b) {
            const ViewItem &va = frame_.views[static_cast<size_t>(a)],
                           &vb = frame_.views[static_cast<size_t>(b)];
            if ((va.target != nullptr) != (vb.target != nullptr)) return va.target != nullptr;
            return va.depth < vb.depth;
        });
        // Frame() pairs views_[k] with perView_[k] by position, so unequal counts would draw a
        // camera with another's objects or read past the end.
        if (perView_.size() != views_.size()) {
            why = "the log has " + std::to_string(perView_.size()) + " cameras, the frame " +
                  std::to_string(views_.size());
            return false;
        }
        // Frame() draws straight into one target of its own, so a frame that needs a second target
        // or a pass over the finished image is refused rather than compared with less work.
        for (const ViewItem& v : frame_.views)
            if (v.target || !v.post.empty()) {
                why = "a camera with a render texture or post passes";
                return false;
            }
        if (!frame_.particles.empty()) {
            why = "particles";
            return false;
        }
        // Lights as the renderer packs them (directional first, then nearest), for the one
        // screen camera the scenes have; a hand-written loop keeps its light table.
        lightCount_n = std::min(static_cast<int>(frame_.lights.size()), shaders::kMaxLights);
        std::vector<const LightItem*> picks;
        for (const LightItem& l : frame_.lights)
            picks.push_back(&l);
        const Vector3 eye = frame_.views.empty() ? Vector3() : frame_.views[0].position;
        // Directional lights get the key -1 and come before the others, whose keys are squared
        // distance over squared range and cannot be negative. From the stress camera at (0, 9,
        // -16) with range 15, the spot light scores 85/225 = 0.38 and the point lights 513/225 =
        // 2.28 and 856/225 = 3.80, so the spot light takes the slot after the sun. The floor of
        // 1e-4 keeps a zero range from dividing by zero.
        std::stable_sort(picks.begin(), picks.end(), [&](const LightItem* a, const LightItem* b) {
            auto key = [&](const LightItem* l) {
                return l->kind == LightKind::Directional
                           ? -1.0f
                           : (l->position - eye).sqrMagnitude() /
                                 std::max(l->range * l->range, 1e-4f);
            };
            return key(a) < key(b);
        });
        // Each light is spread over four vectors whose w parts carry the kind, the range and the
        // intensity. A light with no direction gets forward, since a zero vector cannot be
        // normalized.
        for (int i = 0; i < lightCount_n; ++i) {
            const LightItem& l = *picks[static_cast<size_t>(i)];
            const Vector3 d =
                l.direction.sqrMagnitude() > 0 ? l.direction.normalized() : Vector3::forward();
            pos_[i] = {l.position.x, l.position.y, l.position.z, static_cast<float>(l.kind)};
            dir_[i] = {d.x, d.y, d.z, std::max(l.range, 1e-3f)};
            col_[i] = {l.color.r, l.color.g, l.color.b, std::max(l.intensity, 0.0f)};
            // The cone is stored as cosines of half angles. A spot angle of 35 gives a half angle
            // of 17.5 degrees, and without an inner angle the inner cone takes three quarters of
            // that, 13.125 degrees.
            const float half = Mathf::Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
            float inner =
                l.innerSpotAngle > 0 ? l.innerSpotAngle * 0.5f * Mathf::Deg2Rad : half * 0.75f;
            // Keeps the inner cone strictly inside the outer one, so the two cosines differ and a
            // fade between them has a width above zero.
            inner = std::min(inner, half * 0.98f);
            spot_[i] = {std::cos(half), std::cos(inner), 0, 0};
        }
        // Shadow tiles as the renderer planned them, each with its casters (culled once: the
        // scene stands still).
        tiles_.clear();
        for (int t = 0; t < shadows.tileCount(); ++t) {
            RawTile tile;
            tile.tile = shadows.tile(t);
            // Culling against the tile's own matrix gives each tile the objects its light can see,
            // which may include some that lie outside the camera's view.
            const Frustum frustum(tile.tile.viewProj);
            for (int i = 0; i < static_cast<int>(frame_.draws.size()); ++i) {
                const DrawItem& d = frame_.draws[static_cast<size_t>(i)];
                // See-through and unlit objects cast nothing. The alpha limit of 0.999 is the one
                // drawView uses to decide on blending, so an object it blends is not a caster
                // here.
                if (!d.mesh || !d.castShadows || d.transparent || d.unlit || d.color.a < 0.999f)
                    continue;
                // The tile's mask has one bit per layer: an object on layer 3 is kept when bit 3
                // is set. The shift needs a layer from 0 to 31.
                if (((tile.tile.mask >> static_cast<unsigned>(d.layer)) & 1u) == 0) continue;
                // The test uses a bounding sphere: the local centre is moved into the world and
                // the radius grows by the largest scale, so an unevenly scaled object is still
                // enclosed.
                if (frustum.Visible(d.model.MultiplyPoint3x4(d.localCenter),
                                    d.radius * MaxScale(d.model)))
                    tile.casters.push_back(i);
            }
            // Puts casters of one mesh side by side, which lets drawShadows merge them into one
            // draw. std::less gives a total order even for pointers to unrelated objects, which a
            // plain < does not promise.
            std::stable_sort(tile.casters.begin(), tile.casters.end(), [&](int a, int b) {
                return std::less<const GlMesh*>()(frame_.draws[static_cast<size_t>(a)].mesh,
                                                  frame_.draws[static_cast<size_t>(b)].mesh);
            });
            // These arrays repeat parts of the tiles in packed form, because drawView uploads each
            // as one uniform array. They hold kMaxTiles entries, so the tile count must not go
            // above that.
            lookups_[t] = tile.tile.lookup;
            rects_[t] = tile.tile.rect;
            offsets_[t] = tile.tile.normalOffset;
            tiles_.push_back(std::move(tile));
        }
        // Copied by slot, so entry i has to describe the same light as pos_[i]. The sort above
        // must therefore give the order in which the renderer filled its own table; another order
        // would put shadows on the wrong lights.
        for (int i = 0; i < lightCount_n; ++i)
            shadow_[i] = lightShadows[i];
        cascadeFar_ = shadows.cascadeFar();
        shadowTexel_ = shadows.texel();
        if (!tiles_.empty()) {
            // The atlas size is recovered from the texel size, which is its inverse: a texel of
            // 1/2048 gives 2048. Rounding instead of truncating keeps a small float error from
            // losing a pixel.
            const int w = static_cast<int>(std::lround(1.0f / shadowTexel_.x));
            const int h = static_cast<int>(std::lround(1.0f / shadowTexel_.y));
            if (!ensureAtlas(w, h)) {
                why = "no shadow atlas";
                return false;
            }
        }
        // Text meshes as quads, built once (static texts).
        textVerts_.clear();
        textRanges_.clear();
        for (const TextItem3D& t : frame_.texts) {
            const int first = static_cast<int>(textVerts_.size());
            for (const GlyphQuad& g : t.glyphs) {
                const Vector2 c[4] = {{g.rect.xMin(), g.rect.yMin()},
                                      {g.rect.xMax(), g.rect.yMin()},
                                      {g.rect.xMax(), g.rect.yMax()},
                                      {g.rect.xMin(), g.rect.yMax()}};
                const Vector2 uv[4] = {{g.uv.xMin(), g.uv.yMin()},
                                       {g.uv.xMax(), g.uv.yMin()},
                                       {g.uv.xMax(), g.uv.yMax()},
                                       {g.uv.xMin(), g.uv.yMax()}};
                // Two triangles per glyph that share the diagonal from corner 0 to corner 2,
                // because the texts are drawn without an index buffer.
                for (int k : {0, 1, 2, 0, 2, 3})
                    textVerts_.push_back({c[k], uv[k], g.color});
            }
            // Stored as first vertex and vertex count. A text without glyphs still gets an entry,
            // with count 0, so that textRanges_[t] stays in step with frame_.texts[t].
            textRanges_.push_back({first, static_cast<int>(textVerts_.size()) - first});
        }
        return true;
    }

    // Needs a successful Capture first. It sets the GL state it depends on afresh in each call,
    // because the renderer draws in the same context between two replays.
    void Frame() {
        // glClear obeys the scissor box but not the viewport, so with this test on, a tile or a
        // camera can clear its own rectangle and leave its neighbours alone.
        glEnable(GL_SCISSOR_TEST);
        if (!tiles_.empty()) drawShadows();
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glScissor(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (size_t k = 0; k < views_.size(); ++k)
            drawView(frame_.views[static_cast<size_t>(views_[k])], perView_[k]);
        drawUi();
        glDisable(GL_SCISSOR_TEST);
        // Waits until the GPU's work is done. Without it the timer would stop once the commands
        // were queued, and part of the cost would fall into the other side's time.
        glFinish();
    }

    // The context must still be current here. Handles are zeroed after deletion, so a second call
    // skips them, and ensureAtlas would see that it has to create the depth texture again.
    void Release() {
        lit_.Release();
        sprite_.Release();
        caster_.Release();
        if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
        if (depth_) glDeleteTextures(1, &depth_);
        shadowFbo_ = depth_ = 0;
        target_.Release();
        if (uiVbo_) glDeleteBuffers(1, &uiVbo_);
        instances_.Release();
        if (uiVao_) glDeleteVertexArrays(1, &uiVao_);
        uiVbo_ = uiVao_ = 0;
    }

    // The shadow pass alone (the benchmark times it apart).
    void ShadowsOnly() {
        glEnable(GL_SCISSOR_TEST);
        // Without shadow tiles there may be no framebuffer to draw into, and the timed work is
        // then little more than the glFinish.
        if (!tiles_.empty()) drawShadows();
        glDisable(GL_SCISSOR_TEST);
        glFinish();
    }

private:
    // The casters are indexes into frame_.draws, so they hold only for the frame they were
    // captured with; Capture replaces both together.
    struct RawTile {
        GlShadowMaps::Tile tile;
        std::vector<int> casters;
    };

    // Keeps the depth texture while the size stays the same; otherwise it gives the same texture
    // name new storage. Returns false when the framebuffer is not complete, and Capture then
    // refuses the frame.
    bool ensureAtlas(int w, int h) {
        if (depth_ && w == atlasW_ && h == atlasH_) return true;
        if (!depth_) glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, w, h, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With compare mode on, a shadow sampler returns the result of the depth test instead of
        // the depth, and linear filtering can then blend neighbouring results into a softer edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        const GLenum none = GL_NONE;
        // The framebuffer has a depth image and no colour image, so drawing to and reading from
        // colour are both switched off.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        atlasW_ = w, atlasH_ = h;
        return ok;
    }

    // Draws the captured casters into their tiles of the atlas, depth only. Culling is off, so
    // both faces of a mesh write depth.
    void drawShadows() {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        // Pushes the stored depth slightly away from the light, more on steep surfaces, so that a
        // lit surface does not shadow itself. It must be off again before the cameras draw, or
        // their depths would shift too.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 4.0f);
        glUseProgram(caster_.program());
        for (const RawTile& t : tiles_) {
            glViewport(t.tile.x, t.tile.y, t.tile.size, t.tile.size);
            // Limits the clear below to this tile. With a larger box it would wipe the tiles drawn
            // just before.
            glScissor(t.tile.x, t.tile.y, t.tile.size, t.tile.size);
            glClear(GL_DEPTH_BUFFER_BIT);
            glUniformMatrix4fv(casterViewProj_, 1, GL_FALSE, t.tile.viewProj.m);
            // The casters were sorted by mesh at capture: one instanced draw per mesh.
            for (size_t k = 0; k < t.casters.size();) {
                const GlMesh* mesh = frame_.draws[static_cast<size_t>(t.casters[k])].mesh;
                batch_.clear();
                // Advances the outer loop's k. The first caster matches its own mesh, so each pass
                // consumes at least one and the outer loop ends. Meshes A, A, B give two draws,
                // with two instances and one. A caster that fill turns down is left out of the
                // batch but still consumed.
                for (; k < t.casters.size() &&
                       frame_.draws[static_cast<size_t>(t.casters[k])].mesh == mesh;
                     ++k) {
                    InstanceRecord r;
                    if (fill(frame_.draws[static_cast<size_t>(t.casters[k])], r))
                        batch_.push_back(r);
                }
                drawInstanced(*mesh);
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Replaces the whole buffer each time, so the driver may hand out fresh storage instead of
    // waiting for draws that still read the old one. Data starts at vertex 0, whatever its place
    // in the source.
    void upload(const void* data, size_t bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    }

    // Draws one camera: its clear, then its meshes in log order, then the world texts. It changes
    // GL state as it goes and puts depth writes, blending and culling back at the end.
    void drawView(const ViewItem& v, const std::vector<int>& draws) {
        // The viewport is given in fractions of the target. The size is cut at the target's edge:
        // x 0.75 with width 0.5 starts at pixel 960 and gets 320 pixels, not 640.
        const int vx = static_cast<int>(std::lround(v.viewport.x * kWidth));
        const int vy = static_cast<int>(std::lround(v.viewport.y * kHeight));
        const int vw = std::min(kWidth - vx, static_cast<int>(std::lround(v.viewport.width * kWidth)));
        const int vh =
            std::min(kHeight - vy, static_cast<int>(std::lround(v.viewport.height * kHeight)));
        // Besides having nothing to draw, a negative size would be a GL error and leave the
        // previous viewport in force.
        if (vw <= 0 || vh <= 0) return;
        glViewport(vx, vy, vw, vh);
        glScissor(vx, vy, vw, vh);
        // Has to come before the clears, because glClear does not touch the depth buffer while
        // depth writes are off.
        glDepthMask(GL_TRUE);
        if (v.clear == ViewClear::Color) {
            glClearColor(v.clearColor.r, v.clearColor.g, v.clearColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (v.clear == ViewClear::DepthOnly) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        const Matrix4x4 viewProj = v.projection * v.view;
        glUseProgram(lit_.program());
        glUniformMatrix4fv(viewProj_, 1, GL_FALSE, viewProj.m);
        glUniform3f(cameraPos_, v.position.x, v.position.y, v.position.z);
        glUniform3f(ambient_, frame_.ambient.r, frame_.ambient.g, frame_.ambient.b);
        glUniform1i(lightCount_, lightCount_n);
        if (lightCount_n > 0) {
            // Passing the address of the first x makes GL read straight on through the array, so
            // Vector4 must be exactly four packed floats. The matrix array further down relies on
            // the same layout.
            glUniform4fv(lightPos_, lightCount_n, &pos_[0].x);
            glUniform4fv(lightDir_, lightCount_n, &dir_[0].x);
            glUniform4fv(lightColor_, lightCount_n, &col_[0].x);
            glUniform4fv(lightSpot_, lightCount_n, &spot_[0].x);
        }
        const FogSettings& f = frame_.fog;
        // The fog kind travels as a number in x: 0 for off, 1 for linear, 2 for exponential and 3
        // for the remaining kind. The shader must use the same numbers.
        glUniform4f(fog_,
                    !f.enabled                       ? 0.0f
                    : f.kind == FogKind::Linear      ? 1.0f
                    : f.kind == FogKind::Exponential ? 2.0f
                                                     : 3.0f,
                    f.density, f.start, f.end);
        glUniform3f(fogColor_, f.color.r, f.color.g, f.color.b);
        glUniform1i(litTexture_, 0);
        // Texture units are fixed for the whole view: 0 for the colour texture, 1 for the shadow
        // atlas, 2 for the normal map. GL rejects a draw in which samplers of different types
        // share a unit, so the atlas keeps one of its own.
        glUniform1i(shadowMap_, 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, depth_);
        glActiveTexture(GL_TEXTURE0);
        if (lightCount_n > 0) glUniform4fv(lightShadow_, lightCount_n, &shadow_[0].x);
        const int tiles = static_cast<int>(tiles_.size());
        if (tiles > 0) {
            glUniformMatrix4fv(shadowMatrix_, tiles, GL_FALSE, lookups_[0].m);
            glUniform4fv(shadowRect_, tiles, &rects_[0].x);
            glUniform1fv(shadowOffset_, tiles, offsets_);
            glUniform4f(cascadeFarU_, cascadeFar_.x, cascadeFar_.y, cascadeFar_.z, cascadeFar_.w);
            // This row of the view matrix, multiplied with a world position, gives its depth along
            // the view axis, so the shader needs no full view matrix for it.
            const Vector4 row = v.view.GetRow(2);
            glUniform4f(viewDepth_, row.x, row.y, row.z, row.w);
            glUniform2f(shadowTexelU_, shadowTexel_.x, shadowTexel_.y);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        bool blending = false;
        // Start values that match no real choice, so the first batch sets its state whatever the
        // renderer or the previous camera left bound.
        unsigned texture = ~0u, bumps = ~0u;
        int usesTexture = -1, usesBumps = -1;
        glUniform1i(normalMap_, 2);
        // The renderer's draw order; neighbours with the same mesh, texture and blending are
        // one instanced draw, as a hand-written loop batching its static props would make them.
        auto see = [](const DrawItem& d) { return d.transparent || d.color.a < 0.999f; };
        for (size_t k = 0; k < draws.size();) {
            const DrawItem& head = frame_.draws[static_cast<size_t>(draws[k])];
            // Blending goes on at the first see-through batch and stays on until the meshes are
            // done. This relies on the draw order putting opaque objects first: an opaque batch
            // after this point would be blended and write no depth.
            if (see(head) && !blending) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                blending = true;
            }
            batch_.clear();
            for (; k < draws.size(); ++k) {
                const DrawItem& d = frame_.draws[static_cast<size_t>(draws[k])];
                // A batch ends when the mesh, the texture, the normal map or the need for blending
                // changes. Batches are not reordered, so meshes A, B, A make three draws. Colour
                // alone does not split one, unless it crosses the alpha limit.
                if (d.mesh != head.mesh || d.texture != head.texture ||
                    d.normalMap != head.normalMap || see(d) != see(head))
                    break;
                InstanceRecord r;
                if (fill(d, r)) batch_.push_back(r);
            }
            const int wants = head.texture ? 1 : 0;
            // The assignment inside the call records the new value as it is sent, so the cached
            // value and the uniform cannot drift apart.
            if (wants != usesTexture) glUniform1i(useTexture_, usesTexture = wants);
            if (head.texture && head.texture != texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, head.texture);
                texture = head.texture;
            }
            const int wantsBumps = head.normalMap ? 1 : 0;
            if (wantsBumps != usesBumps) glUniform1i(useNormalMap_, usesBumps = wantsBumps);
            if (head.normalMap && head.normalMap != bumps) {
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_2D, head.normalMap);
                bumps = head.normalMap;
            }
            // Dereferences the mesh without a check: objects in the draw log are expected to have
            // one.
            drawInstanced(*head.mesh);
        }
        // World texts come after the meshes. They are tested against the depth the meshes left but
        // write none, and culling is off, so a text can also be seen from behind.
        if (!frame_.texts.empty() && atlas_) {
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            glUseProgram(sprite_.program());
            glUniform1i(mode_, 2);
            glUniform1i(useClip_, 0);
            glUniform1i(spriteTexture_, 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, atlas_);
            glBindVertexArray(uiVao_);
            for (size_t t = 0; t < frame_.texts.size(); ++t) {
                const TextItem3D& text = frame_.texts[t];
                // Skips empty texts and those on a layer this camera does not show; a text on
                // layer 5 needs bit 5 of the culling mask.
                if (textRanges_[t].second == 0 ||
                    ((v.cullingMask >> static_cast<unsigned>(text.layer)) & 1u) == 0)
                    continue;
                const Matrix4x4 m = viewProj * text.model;
                glUniformMatrix4fv(transform_, 1, GL_FALSE, m.m);
                upload(textVerts_.data() + textRanges_[t].first,
                       static_cast<size_t>(textRanges_[t].second) * sizeof(UiVertex));
                glDrawArrays(GL_TRIANGLES, 0, textRanges_[t].second);
            }
        }
        // Depth writes must be back on before the next frame, whose first clear of the target
        // would otherwise leave the old depths in place.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
    }

    // Draws the HUD over the finished cameras. The whole vertex list is uploaded once, and the
    // batches are ranges in it, drawn in list order because later ones cover earlier ones.
    void drawUi() {
        const UiDrawList& ui = frame_.ui;
        if (ui.vertices.empty()) return;
        glViewport(0, 0, kWidth, kHeight);
        glScissor(0, 0, kWidth, kHeight);
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Alpha gets factors of its own so that the target stays opaque. Half-transparent colour
        // over alpha 1 gives 0.5 + 1 * 0.5 = 1; with the colour factors it would be 0.25 + 0.5 =
        // 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(sprite_.program());
        // Maps HUD units one to one to pixels, with the origin at the bottom left and y pointing
        // up.
        const Matrix4x4 ortho = Matrix4x4::Ortho(0, kWidth, 0, kHeight, -1, 1);
        glUniformMatrix4fv(transform_, 1, GL_FALSE, ortho.m);
        glUniform1i(spriteTexture_, 0);
        glUniform1i(useClip_, 0);
        glBindVertexArray(uiVao_);
        upload(ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
        int mode = -1;
        unsigned texture = ~0u;
        for (const UiBatch& b : ui.batches) {
            // Mode 0 is plain colour, 2 a texture that supplies alpha, as for the glyphs of the
            // world texts, and 1 an ordinary texture.
            const int want = !b.texture ? 0 : b.alphaTexture ? 2 : 1;
            if (want != mode) glUniform1i(mode_, mode = want);
            // A batch without a texture leaves the last one bound and remembered, so going back to
            // that texture costs no new bind.
            if (b.texture && b.texture != texture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, texture = b.texture);
            }
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        }
        glDisable(GL_BLEND);
    }

    // Instanced draws go through the renderer's own thin stream (a buffer, the attribute
    // pointers, glDrawElementsInstanced), an instance of the loop's own: the same GL calls, so
    // the figure measures how the renderer organises a frame, not two copies of that code.
    static bool fill(const DrawItem& d, InstanceRecord& r) { return GlInstanceBuffer::Fill(d, r); }
    // Draws what batch_ holds at the moment, so callers fill it first and clear it before the next
    // group.
    void drawInstanced(const GlMesh& mesh) {
        instances_.Draw(mesh, batch_.data(), static_cast<int>(batch_.size()));
    }

    GlShader lit_, sprite_, caster_;
    GlRenderTarget target_;
    int casterViewProj_ = -1;
    int lightShadow_ = -1, shadowMap_ = -1, shadowMatrix_ = -1, shadowRect_ = -1,
        shadowOffset_ = -1, cascadeFarU_ = -1, viewDepth_ = -1, shadowTexelU_ = -1;
    GlInstanceBuffer instances_;
    std::vector<InstanceRecord> batch_;
    // Owned by this class and deleted in Release, unlike atlas_, which is the renderer's glyph
    // texture and is only borrowed.
    unsigned shadowFbo_ = 0, depth_ = 0;
    int atlasW_ = 0, atlasH_ = 0;
    std::vector<RawTile> tiles_;
    // Entry t of these three belongs to tiles_[t]. Entries past the current tile count may be left
    // from an earlier capture and are not uploaded.
    Matrix4x4 lookups_[GlShadowMaps::kMaxTiles];
    Vector4 rects_[GlShadowMaps::kMaxTiles];
    float offsets_[GlShadowMaps::kMaxTiles] = {};
    Vector4 shadow_[shaders::kMaxLights], cascadeFar_;
    Vector2 shadowTexel_;
    // Uniform locations in the lit program. They belong to the program built in Init and would
    // have to be looked up again if it were rebuilt.
    int viewProj_ = -1, cameraPos_ = -1, ambient_ = -1, lightCount_ = -1, lightPos_ = -1,
        lightDir_ = -1, lightColor_ = -1, lightSpot_ = -1, fog_ = -1, fogColor_ = -1, litTexture_ = -1;
    int useTexture_ = -1, useNormalMap_ = -1, normalMap_ = -1;
    int transform_ = -1, mode_ = -1, useClip_ = -1, spriteTexture_ = -1;
    unsigned uiVao_ = 0, uiVbo_ = 0, atlas_ = 0;
    FrameDesc frame_;
    // Indexes into frame_.views in drawing order; perView_[k] lists the draws of camera views_[k].
    std::vector<int> views_;
    std::vector<std::vector<int>> perView_;
    // The number of lights in use, at most kMaxLights. The similarly named lightCount_ is the
    // location of the uniform that receives it.
    int lightCount_n = 0;
    Vector4 pos_[shaders::kMaxLights], dir_[shaders::kMaxLights], col_[shaders::kMaxLights],
        spot_[shaders::kMaxLights];
    std::vector<UiVertex> textVerts_;
    std::vector<std::pair<int, int>> textRanges_;
};

// ---------------------------------------------------------------------------------------------
// The scenes.

RectTransform& place(GameObject& go, GameObject& parent, Rect r) {
    go.transform().SetParent(&parent.transform(), false);
    RectTransform& rt = RectTransform::Of(go);
    // With the anchors and the pivot all at zero, the rectangle's position counts from the
    // parent's bottom left corner and its size is absolute.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = r.position();
    rt.sizeDelta = r.size();
    return rt;
}

// Borrowed pointers to the stress scene's objects. An empty list also means that the scene has
// still to be built, and compare() walks the list to switch the objects off and on.
std::vector<GameObject*> g_stressObjects;

// Needs a booted game, so it is called only once context() reports ok. The layout uses no random
// numbers, which makes runs comparable.
void buildStressScene() {
    Scene* scene = World::Get().CreateScene("Stress", 0, "");
    World::Get().SetActiveScene(scene);
    World::Get().ActivateScene(*scene);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 9, -16});
    cam->transform().SetLocalEulerAngles({28, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 200;

    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule};
    for (int i = 0; i < kStressObjects; ++i) {
        GameObject* go = GameObject::Create("Item");
        // A grid of 50 columns and 40 rows, 0.8 apart, with x from -20 to 19.2 and z from 0 to
        // 31.2. Object 123 is in column 23 of row 2, at x -1.6, y 0 and z 1.6.
        go->transform().SetPosition({static_cast<float>(i % 50) * 0.8f - 20.0f,
                                     0.3f * static_cast<float>(i % 3),
                                     static_cast<float>(i / 50) * 0.8f});
        go->transform().SetLocalEulerAngles({0, static_cast<float>(i * 7), 0});
        go->transform().SetLocalScale(Vector3::one() * 0.5f);
        auto* mr = go->AddComponent<MeshRenderer>();
        // Neighbours have different shapes, so creation order alone would give no instancing;
        // equal meshes have to be brought together by sorting.
        mr->SetPrimitive(shapes[i % 4]);
        mr->color = Color(0.3f + 0.7f * static_cast<float>(i % 5) / 4.0f, 0.5f, 0.8f);
        g_stressObjects.push_back(go);
    }
    // One row per light. A position left empty is the origin, which does not matter for the sun,
    // as only its rotation counts.
    const struct {
        LightType type;
        Vector3 position, euler;
    } lights[] = {{LightType::Directional, {}, {50, -30, 0}},
                  {LightType::Point, {-6, 3, 5}, {}},
                  {LightType::Point, {6, 3, 12}, {}},
                  {LightType::Spot, {0, 2, -10}, {10, 0, 0}}};
    for (const auto& l : lights) {
        GameObject* go = GameObject::Create("Light");
        go->transform().SetPosition(l.position);
        go->transform().SetLocalEulerAngles(l.euler);
        auto* light = go->AddComponent<Light>();
        light->type = l.type;
        light->range = 15;
        light->spotAngle = 35;
        // The sun and the spot light throw soft shadows, as the game's lights do.
        if (l.type != LightType::Point) light->shadows = LightShadows::Soft;
    }

    // The HUD.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* panel = GameObject::Create("Slot");
        // Twelve slots, 100 apart and 90 wide: the last one spans 1120 to 1210 and still fits into
        // the width of 1280.
        place(*panel, *canvas, Rect(20.0f + 100.0f * static_cast<float>(i), 20, 90, 40));
        panel->AddComponent<engine::Image>()->color = Color(0.1f, 0.1f, 0.1f, 0.7f);
    }
    for (int line = 0; line < 6; ++line) {
        GameObject* t = GameObject::Create("Line");
        place(*t, *canvas, Rect(20, 600.0f - 30.0f * static_cast<float>(line), 600, 30));
        auto* text = t->AddComponent<Text>();
        // The colour tag puts markup into each line, so the text cost includes more than plain
        // glyphs.
        text->text = "Cash: 1234.50  <color=yellow>Day 3</color>  Customers waiting: 4";
        text->fontSize = 18;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* b = GameObject::Create("Button");
        place(*b, *canvas, Rect(1000, 100.0f + 80.0f * static_cast<float>(i), 240, 60));
        b->AddComponent<engine::Image>();
        b->AddComponent<Button>();
    }
}

// ---------------------------------------------------------------------------------------------
// The context: a hidden window, the game booted, the backend drawing offscreen.

struct Context {
    // The window provides the GL context that backend and raw both draw in, so it has to open
    // before either is set up.
    sdl::SdlWindow window;
    GlBackend backend;
    RawLoop raw;
    std::string error;
    // A directory for this run alone, which main() deletes at the end.
    std::string dataDir;
    bool ok = false;
};

// The first call does the whole setup and later calls return the same object, failed or not, so
// callers must check ok. The object is not deleted, so no destructor makes GL calls at exit;
// main() releases the GL parts by hand.
Context& context() {
    static Context* c = [] {
        auto* ctx = new Context;
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // Has to be chosen before the window opens. Without a display, SDL would otherwise have
        // nothing to open it on.
        if (!std::getenv("DISPLAY")) sdl::SdlWindow::UseOffscreenDriver();
        corner::Options o;
        o.mute = true;
        // The process id in the name keeps two runs at the same time out of each other's files.
        ctx->dataDir =
            (std::filesystem::temp_directory_path() / ("corner-bench-render-" + std::to_string(::getpid())))
                .string();
        o.dataDir = ctx->dataDir;
        o.documentsDir = ctx->dataDir + "/Documents";
        if (!corner::Boot(o)) {
            ctx->error = "the game did not boot";
            return ctx;
        }
        sdl::WindowOptions w;
        w.width = kWidth;
        w.height = kHeight;
        w.hidden = true;
        w.vsync = false;
        // The order matters: the backend needs the window's context, and the raw loop needs GL to
        // be set up. The chain stops at the first failure, so error holds that step's message.
        ctx->ok = ctx->window.Open(w, ctx->error) && ctx->backend.Init("", ctx->error) &&
                  ctx->raw.Init(ctx->error);
        if (ctx->ok) {
            // Gives the renderer the same size as the raw loop's target, so that both sides fill
            // the same number of pixels.
            Screen::SetSize(kWidth, kHeight);
            ctx->backend.SetOutputSize(kWidth, kHeight);
            ctx->backend.SetPresent(false);
        }
        return ctx;
    }();
    return *c;
}

// A steady clock, so an adjustment of the system time cannot spoil a measurement. Only differences
// between two calls mean anything.
double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// CPU time of the whole process (the rasteriser's threads included): on a shared, loaded machine
// it shows what a frame costs without the time spent waiting for a core.
double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU time of the calling thread alone. Work on the rasteriser's own threads is not counted, which
// suits the measurement of the renderer's cost per object.
double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times are in seconds and are turned into milliseconds when printed; ownCpuPerObject is in
// microseconds. ok stays false until a comparison has run, and why then says what prevented it.
struct SceneFigures {
    std::string name;
    double ratio = 0, renderer = 0, raw = 0;
    size_t pairs = 0;
    double cpuRatio = 0; // the same pairs in process CPU time
    double collect = 0; // of the renderer's frame: gathering the scene and the UI (CPU)
    int drawCalls = 0, objects = 0, shadowDrawCalls = 0, shadowMaps = 0, shadowCasters = 0;
    double shadowCost = 0, rawShadowPass = 0;
    // Stays -1 where it was not measured; main() prints it only from 0 up.
    double ownCpuPerObject = -1;
    int sceneDrawCalls = 0; // of drawCalls: the instanced scene-pass draws
    bool ok = false;
    std::string why;
    // What the frame cost in calls when every object was its own draw: the same frame with
    // each instanced call split into one per object.
    int unbatchedDrawCalls() const {
        // Takes out the instanced calls and puts one call per object in their place; the rest,
        // such as the HUD, stays. With 100 calls, 20 of them shadows and 30 scene, and 2,000
        // objects and 1,500 casters, that is 50 + 3,500 = 3,550.
        return drawCalls - shadowDrawCalls - sceneDrawCalls + objects + shadowCasters;
    }
};
// Keyed by scene name, so a repeated benchmark replaces its earlier figures. The map's order puts
// GamePlay before stress in the printout.
std::map<std::string, SceneFigures> g_figures;

// Draws one frame through the renderer with the draw log on and hands it to the raw loop.
bool capture(Context& c, std::string& why) {
    std::vector<int> log;
    c.backend.renderer().SetDrawLog(&log);
    c.backend.RenderFrame();
    // The log is a local variable, so the renderer must let go of its address before this function
    // returns. It also keeps the timed frames free of logging.
    c.backend.renderer().SetDrawLog(nullptr);
    return c.raw.Capture(c.backend.frame(), log, c.backend.renderer().atlasTexture().id(),
                         c.backend.renderer().shadowMaps(), c.backend.renderer().lightShadows(),
                         why);
}

// Renderer and raw loop in turn, one frame each; the median of the paired ratios.
void compare(benchmark::State& state, const std::string& scene) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no display/GL for the renderer: " + c.error).c_str());
        return;
    }
    SceneFigures f;
    f.name = scene;
    // A frame that cannot be replayed is still stored, with ok false, so that main() can print the
    // reason.
    if (!capture(c, f.why)) {
        state.SkipWithError(("the raw loop cannot replay this frame: " + f.why).c_str());
        g_figures[scene] = f;
        return;
    }
    // Read before other frames are drawn, so the counts describe the very frame the raw loop
    // replays.
    f.drawCalls = c.backend.renderer().stats().drawCalls;
    f.objects = c.backend.renderer().stats().objects;
    f.shadowDrawCalls = c.backend.renderer().stats().shadowDrawCalls;
    f.shadowMaps = c.backend.renderer().stats().shadowMaps;
    f.shadowCasters = c.backend.renderer().stats().shadowCasters;
    f.sceneDrawCalls = c.backend.renderer().stats().sceneDrawCalls;
    std::vector<double> ratios, ours, theirs, collects, cpuRatios;
    bool flip = false;
    for (auto _ : state) {
        double a = 0, b = 0, cpuA = 0, cpuB = 0;
        for (int side = 0; side < 2; ++side) {
            // The two sides swap places from one pair to the next: with flip false the renderer
            // goes first, with flip true the raw loop does. Any gain from going second then falls
            // on both sides in turn.
            const bool renderer = (side == 0) != flip;
            const double c0 = processSeconds();
            const double t0 = seconds();
            if (renderer) {
                c.backend.RenderFrame();
                // Waits for the GPU inside the timed span, to match the glFinish at the end of the
                // raw loop's frame.
                c.backend.renderer().Finish();
                a = seconds() - t0;
                collects.push_back(c.backend.lastCollectSeconds());
                cpuA = processSeconds() - c0;
            } else {
                c.raw.Frame();
                b = seconds() - t0;
                cpuB = processSeconds() - c0;
            }
        }
        flip = !flip;
        ours.push_back(a);
        theirs.push_back(b);
        ratios.push_back(a / b);
        cpuRatios.push_back(cpuA / cpuB);
        // Reports the pair's total as the iteration's time, as UseManualTime expects; the ratio
        // goes out separately as a counter.
        state.SetIterationTime(a + b);
    }
    // Takes the list by value, so sorting leaves the caller's order alone. For 15 values it picks
    // the eighth; for an even count it takes the upper of the middle two, and for none it returns
    // 0.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    f.ratio = median(ratios);
    f.pairs = ratios.size();
    f.collect = median(collects);
    f.cpuRatio = median(cpuRatios);
    f.renderer = median(ours);
    f.raw = median(theirs);
    f.ok = true;
    state.counters["ratio"] = f.ratio;
    state.counters["draw_calls"] = f.drawCalls;
    // The shadow pass apart: the renderer's frame with shadows switched off (the difference is
    // what the shadow maps cost it), and the raw loop's shadow pass alone.
    {
        // Interleaved too: a frame with shadows, one without, the raw shadow pass.
        const auto kept = QualitySettings::shadows;
        std::vector<double> saved, rawShadows;
        for (int i = 0; i < 10; ++i) {
            double t0 = seconds();
            c.backend.RenderFrame();
            c.backend.renderer().Finish();
            const double on = seconds() - t0;
            QualitySettings::shadows = ShadowQuality::Disable;
            t0 = seconds();
            c.backend.RenderFrame();
            c.backend.renderer().Finish();
            // The difference within one round, where the load on the machine has had little time
            // to change. Noise can make a single value negative, which the median tolerates.
            saved.push_back(on - (seconds() - t0));
            QualitySettings::shadows = kept;
            t0 = seconds();
            c.raw.ShadowsOnly();
            rawShadows.push_back(seconds() - t0);
        }
        f.shadowCost = median(saved);
        f.rawShadowPass = median(rawShadows);
    }
    // The renderer's own CPU per object: the frame with submission off, less the same frame
    // without the objects (stress scene only; its objects can be switched off).
    if (scene == "stress") {
        // Returns the mean CPU time of 60 frames that send nothing to GL. Submission is switched
        // on again before returning, since later frames have to draw.
        auto cpuFrame = [&](bool withObjects) {
            for (GameObject* go : g_stressObjects)
                go->SetActive(withObjects);
            c.backend.renderer().SetSubmitEnabled(false);
            double total = 0;
            for (int i = 0; i < 60; ++i) {
                const double t0 = threadSeconds();
                c.backend.RenderFrame();
                total += threadSeconds() - t0;
            }
            c.backend.renderer().SetSubmitEnabled(true);
            return total / 60;
        };
        // What both runs share, such as the lights and the HUD, cancels out in the difference. The
        // objects must be switched on again afterwards, so the scene is whole if it is measured
        // once more.
        const double with = cpuFrame(true), without = cpuFrame(false);
        for (GameObject* go : g_stressObjects)
            go->SetActive(true);
        // Seconds become microseconds per object: a difference of 0.004 s over 2,000 objects is 2
        // us.
        f.ownCpuPerObject = (with - without) * 1e6 / kStressObjects;
    }
    g_figures[scene] = f;
}

void BM_StressRendererVsRawGl(benchmark::State& state) {
    // The library may call a benchmark function several times, so the scene is built only while
    // the list is empty.
    if (g_stressObjects.empty() && context().ok) buildStressScene();
    compare(state, "stress");
}

void BM_GamePlayRendererVsRawGl(benchmark::State& state) {
    Context& c = context();
    static bool loaded = false;
    if (c.ok && !loaded) {
        loaded = true;
        // Loading another scene can destroy the stress objects, so their pointers are dropped
        // first.
        g_stressObjects.clear();
        if (!SceneManager::LoadSceneNow("GamePlay")) {
            state.SkipWithError("GamePlay did not load");
            return;
        }
        // Lets the game run three frames before the capture. compare() itself calls no
        // Engine::Frame(), only the renderer, which suits a replay whose shadow casters were
        // culled once.
        for (int i = 0; i < 3; ++i)
            Engine::Get().Frame();
    }
    compare(state, "GamePlay");
}

// A frame takes a large part of a second on the software rasteriser: a fixed count of pairs.
BENCHMARK(BM_StressRendererVsRawGl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);
// Fifteen iterations make fifteen pairs, an odd number, so the median is a value that was really
// measured.
BENCHMARK(BM_GamePlayRendererVsRawGl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv) {
    // Keeps the game's log lines out of the printed figures.
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Context& c = context();
    // A machine without usable GL counts as skipped, not failed, hence exit code 0.
    if (!c.ok) {
        std::printf("render_frame skipped: no display/GL (%s)\n", c.error.c_str());
        return 0;
    }
    std::printf("\nrender_frame: %dx%d offscreen; renderer frame / hand-written GL loop making the "
                "same draws (median of paired ratios, target <= 1.20)\n",
                kWidth, kHeight);
    for (const auto& [name, f] : g_figures) {
        if (!f.ok) {
            std::printf("  %-9s not compared: %s\n", name.c_str(), f.why.c_str());
            continue;
        }
        std::printf("  %-9s ratio %.3f (renderer %.2f ms, raw GL %.2f ms); %d draw calls per "
                    "frame, %d objects drawn\n",
                    name.c_str(), f.ratio, f.renderer * 1e3, f.raw * 1e3, f.drawCalls, f.objects);
        std::printf("  %-9s shadow pass: %d maps, %d of the draw calls; shadows add %.2f ms to the "
                    "renderer's frame (median of on-off pairs); the raw loop's shadow pass alone "
                    "%.2f ms\n",
                    "", f.shadowMaps, f.shadowDrawCalls, f.shadowCost * 1e3,
                    f.rawShadowPass * 1e3);
        std::printf("  %-9s post passes: none in this scene's cameras\n", "");
        std::printf("  %-9s the same pairs in process CPU time (rasteriser threads included, "
                    "waiting for a core left out): ratio %.3f\n",
                    "", f.cpuRatio);
        // The row bench/run-all collects.
        std::printf("%s renderer frame / hand-written GL loop: %.3fx (target <= 1.2); %.1f ms vs "
                    "%.1f ms, median of %zu paired ratios; %d draw calls per frame (%d in %d "
                    "shadow maps; %d without instancing), %d objects and %d shadow casters; shadows "
                    "+%.1f ms (raw shadow pass %.1f ms); collecting the scene and UI %.2f ms\n",
                    name.c_str(), f.ratio, f.renderer * 1e3, f.raw * 1e3, f.pairs, f.drawCalls,
                    f.shadowDrawCalls, f.shadowMaps, f.unbatchedDrawCalls(), f.objects,
                    f.shadowCasters, f.shadowCost * 1e3, f.rawShadowPass * 1e3, f.collect * 1e3);
        // Holds for the stress scene only, where the objects could be switched off to find their
        // share.
        if (f.ownCpuPerObject >= 0)
            std::printf("renderer CPU per object: %.3f us (target < 2); collect, cull, sort, "
                        "prepare, no GL, in the %s scene\n",
                        f.ownCpuPerObject, name.c_str());
    }
    // GL objects go first, while the context still exists, and the game is shut down after them.
    c.raw.Release();
    c.backend.Release();
    corner::Shutdown();
    // With an error code the removal does not throw, so a leftover directory cannot turn a
    // finished run into a failure.
    std::error_code ignored;
    std::filesystem::remove_all(c.dataDir, ignored);
    return 0;
}
