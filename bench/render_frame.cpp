// One frame of a real scene — 500 mesh renderers, 4 lights, a camera with a vignette and a full
// HUD (panels, a filled bar, buttons, rich texts) — drawn offscreen at 1280x720 through the GL
// backend, as the game's Render phase draws it, on whatever GL the machine has (Mesa's software
// rasteriser here). The baseline is the same frame with the renderer's draw calls removed: the
// components are still collected, culled, sorted and prepared. Prints both, their ratio, and the
// renderer's own CPU cost per object.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/adapters/sdl2/SdlWindow.h"
#include "platform/app/Screen.h"
#include "platform/core/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Vignette.h"
#include "platform/render/gl/GlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720, kObjects = 500;

struct Context {
    sdl::SdlWindow window;
    gl::GlBackend backend;
    std::vector<GameObject*> objects;
    std::string error;
    bool ok = false;
};

RectTransform& place(GameObject& go, GameObject& parent, Rect r) {
    go.transform().SetParent(&parent.transform(), false);
    RectTransform& rt = RectTransform::Of(go);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = r.position();
    rt.sizeDelta = r.size();
    return rt;
}

void buildScene(Context& c) {
    Scene* scene = World::Get().CreateScene("Bench", 0, "");
    World::Get().SetActiveScene(scene);
    World::Get().ActivateScene(*scene);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetPosition({0, 3, -12});
    cam->transform().SetLocalEulerAngles({12, 0, 0});
    cam->AddComponent<Camera>()->farClipPlane = 200;
    cam->AddComponent<Vignette>();

    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere,
                                    PrimitiveType::Cylinder, PrimitiveType::Capsule};
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::Create("Item");
        go->transform().SetPosition({static_cast<float>(i % 25) - 12.0f,
                                     0.3f * static_cast<float>(i % 3),
                                     static_cast<float>(i / 25) * 1.2f});
        go->transform().SetLocalEulerAngles({0, static_cast<float>(i * 7), 0});
        go->transform().SetLocalScale(Vector3::one() * 0.6f);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->SetPrimitive(shapes[i % 4]);
        mr->color = Color(0.3f + 0.7f * static_cast<float>(i % 5) / 4.0f, 0.5f, 0.8f);
        c.objects.push_back(go);
    }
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
    }

    // The HUD.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        GameObject* panel = GameObject::Create("Slot");
        place(*panel, *canvas, Rect(20.0f + 100.0f * static_cast<float>(i), 20, 90, 40));
        panel->AddComponent<Image>()->color = Color(0.1f, 0.1f, 0.1f, 0.7f);
    }
    GameObject* bar = GameObject::Create("Bar");
    place(*bar, *canvas, Rect(20, 680, 400, 20));
    auto* fill = bar->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->SetFillAmount(0.6f);
    for (int line = 0; line < 6; ++line) {
        GameObject* t = GameObject::Create("Line");
        place(*t, *canvas, Rect(20, 600.0f - 30.0f * static_cast<float>(line), 600, 30));
        auto* text = t->AddComponent<Text>();
        text->text = "Cash: 1234.50  <color=yellow>Day 3</color>  Customers waiting: 4";
        text->fontSize = 18;
    }
    for (int i = 0; i < 2; ++i) {
        GameObject* b = GameObject::Create("Button");
        place(*b, *canvas, Rect(1000, 100.0f + 80.0f * static_cast<float>(i), 240, 60));
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* label = GameObject::Create("Label");
        place(*label, *b, Rect(0, 0, 240, 60));
        auto* text = label->AddComponent<Text>();
        text->text = i == 0 ? "Buy" : "Sell";
        text->alignment = TextAnchor::MiddleCenter;
        text->color = Color::black();
        text->fontSize = 28;
    }
}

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
        ctx->ok = ctx->window.Open(o, ctx->error) && ctx->backend.Init("", ctx->error);
        if (ctx->ok) {
            Screen::SetSize(kWidth, kHeight);
            ctx->backend.SetOutputSize(kWidth, kHeight);
            ctx->backend.SetPresent(false);
            buildScene(*ctx);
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

void run(benchmark::State& state, bool submit, bool withObjects) {
    Context& c = context();
    if (!c.ok) {
        state.SkipWithError(("no display/GL for the renderer: " + c.error).c_str());
        return;
    }
    for (GameObject* go : c.objects)
        go->SetActive(withObjects);
    c.backend.renderer().SetSubmitEnabled(submit);
    double cpu = 0;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        c.backend.RenderFrame();
        cpu += threadSeconds() - t0;
        c.backend.renderer().Finish();
    }
    c.backend.renderer().SetSubmitEnabled(true);
    state.counters["cpu_us"] =
        benchmark::Counter(cpu * 1e6 / static_cast<double>(state.iterations()));
    state.counters["objects"] = c.backend.renderer().stats().objects;
}

} // namespace

// The whole frame: collection, draw calls and the software rasteriser finishing them.
static void BM_Frame(benchmark::State& state) { run(state, true, true); }
// Baseline: the same frame with the renderer's draw calls removed.
static void BM_FrameWithoutDrawCalls(benchmark::State& state) { run(state, false, true); }
// The same again without the 500 objects, to take the per-object cost apart.
static void BM_EmptyFrameWithoutDrawCalls(benchmark::State& state) { run(state, false, false); }
static void BM_EmptyFrame(benchmark::State& state) { run(state, true, false); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameWithoutDrawCalls)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EmptyFrameWithoutDrawCalls)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

namespace {

// Keeps each run's figures for the summary.
class Collector : public benchmark::ConsoleReporter {
public:
    std::map<std::string, benchmark::BenchmarkReporter::Run> runs;
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const auto& r : reports) {
            std::string name = r.benchmark_name();
            name = name.substr(0, name.find('/'));
            runs[name] = r;
        }
    }
    const Run* Find(const char* name) const {
        auto it = runs.find(name);
        return it == runs.end() || it->second.error_occurred ? nullptr : &it->second;
    }
};

double cpuUs(const benchmark::BenchmarkReporter::Run& r) {
    auto it = r.counters.find("cpu_us");
    return it == r.counters.end() ? 0.0 : it->second.value;
}

} // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    if (!context().ok) {
        std::printf("render_frame skipped: no display/GL (%s)\n", context().error.c_str());
        return 0;
    }
    const auto *full = collector.Find("BM_Frame"),
               *bare = collector.Find("BM_FrameWithoutDrawCalls"),
               *emptyBare = collector.Find("BM_EmptyFrameWithoutDrawCalls"),
               *empty = collector.Find("BM_EmptyFrame");
    if (!full || !bare || !emptyBare || !empty) return 0;
    const double fullMs = full->GetAdjustedRealTime(), bareMs = bare->GetAdjustedRealTime();
    const double ownPerObject = (cpuUs(*bare) - cpuUs(*emptyBare)) / kObjects;
    const double mainThreadPerObject = (cpuUs(*full) - cpuUs(*empty)) / kObjects;
    std::printf("\nrender_frame: %d objects, 4 lights, HUD, %dx%d offscreen\n", kObjects, kWidth,
                kHeight);
    std::printf("  frame %.2f ms; without draw calls %.3f ms; ratio %.1fx\n", fullMs, bareMs,
                bareMs > 0 ? fullMs / bareMs : 0.0);
    std::printf("  renderer CPU per object (collect, cull, sort, prepare; GPU excluded): %.3f us "
                "(goal < 2 us)\n",
                ownPerObject);
    std::printf("  main-thread CPU per object with draw calls (includes the software GL driver's "
                "own vertex work): %.1f us\n",
                mainThreadPerObject);
    return 0;
}
