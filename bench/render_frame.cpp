// One frame of 500 lit primitives, 4 lights and a full HUD, drawn offscreen at 1280x720 on
// whatever GL the machine has (Mesa's software rasteriser here), against the same frame with the
// renderer's draw calls removed. Prints milliseconds per frame for both, their ratio, and the
// renderer's CPU cost per object (main thread only, the GPU's work excluded).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/render/gl/FontAtlas.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/TextLayout.h"

using namespace engine;
using namespace engine::gl;

namespace {

TextRun MakeRun(std::string text, std::optional<Color> color = std::nullopt) {
    TextRun r;
    r.text = std::move(text);
    r.color = color;
    return r;
}

constexpr int kWidth = 1280, kHeight = 720, kObjects = 500;

struct Context {
    sdl::SdlWindow window;
    GlRenderer renderer;
    GlResourceCache meshes;
    FontAtlas atlas{1024};
    std::string error;
    bool ok = false;
};

Context& context() {
    static Context* c = [] {
        auto* ctx = new Context;
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (!std::getenv("DISPLAY")) sdl::SdlWindow::UseOffscreenDriver();
        sdl::WindowOptions o;
        o.width = kWidth;
        o.height = kHeight;
        o.hidden = true;
        o.vsync = false;
        ctx->ok = ctx->window.Open(o, ctx->error) && ctx->renderer.Init(ctx->error);
        const std::string font = FontAtlas::FindDefaultFont("");
        std::string fontError;
        if (ctx->ok && !font.empty() && ctx->atlas.Open(font, fontError)) {
        }
        return ctx;
    }();
    return *c;
}

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A shop-sized grid of shelves and goods in front of the camera.
FrameDesc buildFrame(Context& c, int objects) {
    FrameDesc f;
    ViewItem v;
    v.position = {0, 3, -12};
    v.view = Matrix4x4::LookAt(v.position, {0, 0, 10}, Vector3::up()).inverse();
    v.projection = Matrix4x4::Perspective(60, static_cast<float>(kWidth) / kHeight, 0.3f, 200);
    f.views.push_back(v);
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule};
    for (int i = 0; i < objects; ++i) {
        DrawItem d;
        const Mesh& mesh = *Mesh::Primitive(shapes[i % 4]);
        d.mesh = c.meshes.MeshFor(mesh);
        d.localCenter = mesh.bounds.center;
        d.radius = mesh.bounds.extents.magnitude();
        const float x = static_cast<float>(i % 25) - 12.0f, z = static_cast<float>(i / 25) * 1.2f;
        d.model = Matrix4x4::TRS({x, 0.3f * static_cast<float>(i % 3), z},
                                 Quaternion::Euler(0, static_cast<float>(i * 7), 0),
                                 Vector3::one() * 0.6f);
        d.color = Color(0.3f + 0.7f * static_cast<float>(i % 5) / 4.0f, 0.5f, 0.8f);
        f.draws.push_back(d);
    }
    LightItem sun;
    sun.direction = Vector3(0.3f, -1, 0.5f);
    sun.intensity = 0.6f;
    LightItem a, b, spot;
    a.kind = b.kind = LightKind::Point;
    a.position = {-6, 3, 5};
    b.position = {6, 3, 12};
    a.range = b.range = 12;
    spot.kind = LightKind::Spot;
    spot.position = {0, 2, -10};
    spot.direction = Vector3(0, -0.2f, 1);
    spot.range = 30;
    spot.spotAngle = 35;
    f.lights = {sun, a, b, spot};
    f.fog.enabled = true;

    // The HUD: panels, a filled bar, a radial timer, buttons and a few lines of text.
    for (int i = 0; i < 12; ++i)
        f.ui.AddQuad(Rect(20.0f + 100.0f * static_cast<float>(i), 20, 90, 40), Rect(0, 0, 1, 1),
                     Color(0.1f, 0.1f, 0.1f, 0.7f));
    f.ui.AddQuad(Rect(20, 680, 240, 20), Rect(0, 0, 1, 1), Color::green());
    if (c.atlas.valid()) {
        std::vector<GlyphQuad> glyphs;
        TextLayoutParams p;
        p.fontSize = 18;
        for (int line = 0; line < 6; ++line) {
            p.rect = Rect(20, 600.0f - 30.0f * static_cast<float>(line), 600, 30);
            LayoutText(c.atlas, {MakeRun("Cash: 1234.50  "), MakeRun("Day 3  ", Color::yellow()),
                                 MakeRun("Customers waiting: 4")},
                       p, glyphs);
        }
        c.renderer.atlasTexture().Upload(c.atlas.size(), c.atlas.size(), GlTexture::Format::R8,
                                         c.atlas.pixels().data());
        for (const auto& g : glyphs)
            f.ui.AddQuad(g.rect, g.uv, g.color, c.renderer.atlasTexture().id(), true);
    }
    return f;
}

void run(benchmark::State& state, bool submit, int objects) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no display/GL for the renderer: " + c.error).c_str());
        return;
    }
    const FrameDesc frame = buildFrame(c, objects);
    c.renderer.SetSubmitEnabled(submit);
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        c.renderer.Render(frame, kWidth, kHeight, false);
        cpu += threadSeconds() - t0;
        c.renderer.Finish();
    }
    c.renderer.SetSubmitEnabled(true);
    state.counters["cpu_us_per_frame"] = benchmark::Counter(
        cpu * 1e6 / static_cast<double>(state.iterations()));
    state.counters["objects_drawn"] = c.renderer.stats().objects;
}

} // namespace

// The whole frame: CPU work, draw calls and the software rasteriser finishing them.
static void BM_Frame(benchmark::State& state) { run(state, true, kObjects); }
// Baseline: the same frame with the renderer's draw calls removed (culling, sorting, matrices and
// light tables still done).
static void BM_FrameWithoutDrawCalls(benchmark::State& state) { run(state, false, kObjects); }
// The same scene without its 500 objects, so the per-object cost can be taken apart.
static void BM_EmptyFrame(benchmark::State& state) { run(state, true, 0); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithoutDrawCalls)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

namespace {

// Keeps each run's figures for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::BenchmarkReporter::Run> runs;
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const auto& r : reports) runs[r.benchmark_name()] = r;
    }
};

double counter(const benchmark::BenchmarkReporter::Run& r, const char* name) {
    auto it = r.counters.find(name);
    return it == r.counters.end() ? 0.0 : it->second.value;
}

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (!context().ok) {
        std::printf("render_frame skipped: no display/GL (%s)\n", context().error.c_str());
        return 0;
    }
    auto full = collector.runs.find("BM_Frame"), bare = collector.runs.find("BM_FrameWithoutDrawCalls"),
         empty = collector.runs.find("BM_EmptyFrame");
    if (full == collector.runs.end() || bare == collector.runs.end() || empty == collector.runs.end())
        return 0;
    const double fullMs = full->second.GetAdjustedRealTime(), bareMs = bare->second.GetAdjustedRealTime();
    const double perObjectSubmit =
        (counter(full->second, "cpu_us_per_frame") - counter(empty->second, "cpu_us_per_frame")) / kObjects;
    const double perObjectPrepare = counter(bare->second, "cpu_us_per_frame") / kObjects;
    std::printf("\nrender_frame (%d objects, 4 lights, HUD, %dx%d):\n", kObjects, kWidth, kHeight);
    std::printf("  frame: %.2f ms; without draw calls: %.3f ms; ratio %.1fx\n", fullMs, bareMs,
                bareMs > 0 ? fullMs / bareMs : 0.0);
    std::printf("  renderer CPU per object, main thread: %.2f us with draw calls (goal < 2 us), "
                "%.2f us preparing only\n", perObjectSubmit, perObjectPrepare);
    return 0;
}
