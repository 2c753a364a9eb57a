#pragma once
// What one frame draws, as plain data. The collectors fill it from the scene's cameras, lights,
// renderers and canvases; GlRenderer turns it into GL calls. Keeping the two apart lets tests and
// benchmarks build frames by hand and measure the GL side alone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/core/Vector4.h"

namespace engine::gl {

class GlMesh;
class GlRenderTarget;

enum class ViewClear { Color, DepthOnly, Nothing };
enum class LightKind { Directional, Point, Spot };
enum class FogKind { Linear, Exponential, ExponentialSquared };

enum class PostKind { Blur, ColorGrading, Vignette, Grain, ChromaticAberration, Overlay };

// One full-screen pass; the fields that matter depend on the kind. `intensity` 0 leaves the
// picture alone, 1 is the full effect.
struct PostPass {
    PostKind kind = PostKind::Vignette;
    float intensity = 1;
    float radius = 4; // blur: pixels of a 1080-line picture
    int iterations = 2;
    float saturation = 1, contrast = 1, brightness = 1;
    Color filter = Color::white();
    float smoothness = 0.4f, roundness = 1; // vignette
    Color color = Color::black();
    Vector2 center{0.5f, 0.5f};
    float size = 1; // grain
    bool colored = false;
    unsigned texture = 0, normalMap = 0; // overlay: GL texture names (0 = none)
    float distortion = 1;                // overlay: scale of the normal map's bend
    Vector4 view{};                      // overlay: the view's pixel rect, set by the renderer
};

struct ViewItem {
    Matrix4x4 view = Matrix4x4::identity(); // world → camera (left-handed, looks along +Z)
    Matrix4x4 projection = Matrix4x4::identity();
    Vector3 position;
    ViewClear clear = ViewClear::Color;
    Color clearColor{0.19f, 0.30f, 0.47f, 1};
    Rect viewport{0, 0, 1, 1}; // normalized
    float depth = 0;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    GlRenderTarget* target = nullptr; // null = the screen
    std::vector<PostPass> post;       // in order
};

struct LightItem {
    LightKind kind = LightKind::Directional;
    Vector3 position;
    Vector3 direction{0, 0, 1}; // where the light shines (its forward)
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;     // full cone angle, degrees
    float innerSpotAngle = 0; // full angle of the undimmed core; 0: 75% of the cone
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Directional and spot lights can throw shadows; point lights do not.
    enum class Shadows { None, Hard, Soft } shadows = Shadows::None;
    float shadowStrength = 1;
};

// The renderer's shadow switches for one frame (the quality settings fill them in the game).
struct ShadowSettings {
    bool enabled = true;
    bool filtered = true;  // off: every shadow hard-edged, as the lights' Hard setting draws them
    int mapSize = 1024;    // one light's map, pixels square
    int cascades = 1;      // the directional light's splits: 1, 2 or 4
    float distance = 40;   // the directional light's shadows end this far from the camera
    bool stableFit = true; // snap the directional map to whole texels (no crawling edges)
};

struct DrawItem {
    const GlMesh* mesh = nullptr;
    Vector3 localCenter; // bounding sphere in the mesh's own space, for culling
    float radius = 1;
    Matrix4x4 model = Matrix4x4::identity();
    Color color = Color::white();
    Color emission = Color::black();
    unsigned texture = 0;   // GL texture name, 0 = none
    unsigned normalMap = 0; // tangent-space normals (RGB), 0 = the mesh's normals
    Vector2 textureScale{1, 1};
    bool transparent = false;
    bool unlit = false;
    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;
};

struct GlyphQuad {
    Rect rect; // in the text's own pixel space (y up)
    Rect uv;
    Color color;
};

struct TextItem3D {
    Matrix4x4 model = Matrix4x4::identity(); // the text's pixel space already scaled into the world
    std::vector<GlyphQuad> glyphs;
    int layer = 0;
};

struct ParticleItem {
    Vector3 position;
    float size = 0.1f;
    Color color = Color::white();
    int layer = 0;
};

struct FogSettings {
    bool enabled = false;
    FogKind kind = FogKind::ExponentialSquared;
    Color color{0.5f, 0.5f, 0.5f, 1};
    float density = 0.01f;
    float start = 0;
    float end = 300;
};

// UI geometry in window pixels, origin bottom-left, drawn in list order.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiBatch {
    unsigned texture = 0;      // 0 = plain colour
    bool alphaTexture = false; // the glyph atlas: one coverage channel
    std::uint32_t first = 0;   // into UiDrawList::vertices, six per quad
    std::uint32_t count = 0;
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<UiBatch> batches;
    void Clear() {
        vertices.clear();
        batches.clear();
    }
    // Axis-aligned quad; consecutive quads with the same texture share one batch.
    void AddQuad(const Rect& rect, const Rect& uv, const Color& color, unsigned texture = 0,
                 bool alphaTexture = false);
    // Any four corners (bottom-left, bottom-right, top-right, top-left).
    void AddQuad(const Vector2 corners[4], const Rect& uv, const Color& color, unsigned texture,
                 bool alphaTexture);
    void AddTriangle(const UiVertex& a, const UiVertex& b, const UiVertex& c, unsigned texture);
};

struct FrameDesc {
    std::vector<ViewItem> views;
    std::vector<LightItem> lights;
    std::vector<DrawItem> draws;
    std::vector<TextItem3D> texts;
    std::vector<ParticleItem> particles;
    FogSettings fog;
    ShadowSettings shadows;
    int msaa = 0; // samples per pixel of the screen's picture (0 or 1: none)
    Color ambient{0.2f, 0.2f, 0.2f, 1};
    UiDrawList ui;
    void Clear() {
        views.clear();
        lights.clear();
        draws.clear();
        texts.clear();
        particles.clear();
        ui.Clear();
    }
};

} // namespace engine::gl
