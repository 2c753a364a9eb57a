// The registry the backend reads, the backend hand-over in the frame, GPU-resource release, and
// post effects on cameras.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Blur.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Vignette.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Exercises the rendering layer without a GPU by installing a backend that records its calls
// instead of drawing. A test hands it over with RenderSystem::SetBackend, steps the engine with
// Frames or calls a method directly, then compares the recorded names and counts. The backend
// pointer is shared state that outlasts a test body, so the fixture clears it. Registry membership
// and post effects need no backend and are read straight from RenderRegistry and Camera.
class FakeBackend : public RenderBackend {
public:
    int frames = 0;
    std::vector<std::string> cameras; // cameras drawn at the last frame, in order
    // Entries are "kind:name" in call order and are not cleared, so a resource released twice
    // appears twice.
    std::vector<std::string> released;
    void RenderFrame() override {
        ++frames;
        cameras.clear();
        // The order is taken as allCameras gives it, so the recorded list also tests the engine's
        // sorting.
        for (Camera* c : Camera::allCameras())
            cameras.push_back(c->name());
    }
    // The "now:" prefix tells an on-demand draw from one made by RenderFrame. It is appended, so
    // it stays last until the next frame clears the list.
    void RenderCamera(Camera& camera) override { cameras.push_back("now:" + camera.name()); }
    bool Screenshot(const std::string& path, std::string& error) override {
        // The comma expression first stores the message, then yields false as the return value.
        if (path.empty()) return error = "no file name", false;
        return true;
    }
    void ReleaseTexture(Texture& t) override { released.push_back("texture:" + t.name()); }
    void ReleaseMesh(Mesh& m) override { released.push_back("mesh:" + m.name()); }
};

class RenderSystemTest : public corner::test::RenderFixture {
protected:
    void TearDown() override {
        // The backend is a local of the test body and is already destroyed here, so the pointer is
        // cleared before the base teardown can run engine code that might use it.
        RenderSystem::SetBackend(nullptr);
        RenderFixture::TearDown();
    }
};

// Compares addresses after converting each entry to Component, so one helper serves lists of
// different element types, and c is not dereferenced.
template <class T> bool Listed(const std::vector<T*>& list, const Component* c) {
    for (T* x : list)
        if (static_cast<const Component*>(x) == c) return true;
    return false;
}

// One row of the table below: how to add a component of this kind, and how to look it up in the
// registry list it belongs to. MeshRenderer and LineRenderer share one list.
struct Kind {
    const char* name;
    std::function<Component*(GameObject&)> add;
    std::function<bool(const Component*)> listed;
};

TEST_F(RenderSystemTest, TheRegistryHoldsExactlyTheLiveComponents) {
    const std::vector<Kind> kinds = {
        {"Camera", [](GameObject& g) { return g.AddComponent<Camera>(); },
         [](const Component* c) { return Listed(RenderRegistry::cameras(), c); }},
        {"Light", [](GameObject& g) { return g.AddComponent<Light>(); },
         [](const Component* c) { return Listed(RenderRegistry::lights(), c); }},
        {"MeshRenderer", [](GameObject& g) { return g.AddComponent<MeshRenderer>(); },
         [](const Component* c) { return Listed(RenderRegistry::renderers(), c); }},
        {"LineRenderer", [](GameObject& g) { return g.AddComponent<LineRenderer>(); },
         [](const Component* c) { return Listed(RenderRegistry::renderers(), c); }},
        {"ParticleSystem", [](GameObject& g) { return g.AddComponent<ParticleSystem>(); },
         [](const Component* c) { return Listed(RenderRegistry::particleSystems(), c); }},
        {"Vignette", [](GameObject& g) { return g.AddComponent<Vignette>(); },
         [](const Component* c) { return Listed(RenderRegistry::postEffects(), c); }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        GameObject* parent = GameObject::Create("Parent");
        GameObject* go = GameObject::Create(k.name);
        // The component sits on a child so that switching off the parent tests inherited
        // inactivity, while the child's own flag and the component's enabled state stay set.
        go->transform().SetParent(&parent->transform());
        Component* c = k.add(*go);
        EXPECT_TRUE(k.listed(c));
        c->SetEnabled(false);
        EXPECT_FALSE(k.listed(c));
        c->SetEnabled(true);
        EXPECT_TRUE(k.listed(c));
        parent->SetActive(false);
        EXPECT_FALSE(k.listed(c)) << "a parent deactivated";
        parent->SetActive(true);
        EXPECT_TRUE(k.listed(c));
        Destroy(parent);
        Frames(1);
        // The child went with its parent, so c is dangling. That is fine here because Listed
        // compares the pointer value and does not follow it.
        EXPECT_FALSE(k.listed(c));
    }
    // A template (outside every scene) never counts.
    GameObject* tpl = World::Get().CreateTemplateObject("Template");
    tpl->AddComponent<Camera>();
    EXPECT_TRUE(RenderRegistry::cameras().empty());
    // No scene owns the template, so the test removes it by hand.
    World::Get().DestroyImmediate(tpl);
}

TEST_F(RenderSystemTest, TheBackendDrawsEachFrameAndHeadlessDrawsNothing) {
    // Creation order and depth order disagree on purpose: Back comes first but has depth 1, Front
    // has depth -1. The expected Front, Back can therefore only come from sorting by depth.
    GameObject::Create("Back")->AddComponent<Camera>()->depth = 1;
    GameObject::Create("Front")->AddComponent<Camera>()->depth = -1;
    Frames(2); // headless: nothing to call, nothing breaks

    FakeBackend backend;
    RenderSystem::SetBackend(&backend);
    Frames(3);
    EXPECT_EQ(backend.frames, 3);
    // Three frames leave two names, not six, because RenderFrame clears the list before filling
    // it.
    EXPECT_EQ(backend.cameras, (std::vector<std::string>{"Front", "Back"}));
    Camera* cctv = GameObject::Create("Cctv")->AddComponent<Camera>();
    // A disabled camera is left out of the frame's list, yet a direct Render must still reach the
    // backend.
    cctv->SetEnabled(false);
    cctv->Render();
    EXPECT_EQ(backend.cameras.back(), "now:Cctv");

    EXPECT_TRUE(RenderSystem::Screenshot("shot.png"));
    LogCapture log;
    // The fake refuses the empty path, and its error text has to come out in the log through
    // RenderSystem.
    EXPECT_FALSE(RenderSystem::Screenshot(""));
    EXPECT_TRUE(log.Contains(LogType::Error, "no file name"));

    RenderSystem::SetBackend(nullptr);
    Frames(2);
    EXPECT_EQ(backend.frames, 3);
    // The same path succeeded above, so the failure now comes from having no backend.
    EXPECT_FALSE(RenderSystem::Screenshot("shot.png"));
    EXPECT_TRUE(log.Contains(LogType::Error, "headless"));
}

TEST_F(RenderSystemTest, GpuSidesAreReleasedBeforeTexturesAndMeshesGo) {
    FakeBackend backend;
    RenderSystem::SetBackend(&backend);
    {
        // The inner scope makes the destructors run while the backend is still installed.
        RenderTexture feed(64, 64, 16, "Feed");
        // Its backendHandle stays zero, so its destruction must not reach the backend.
        RenderTexture unused(64, 64, 16, "Unused");
        auto mesh = Mesh::CreatePrimitive(PrimitiveType::Cube);
        feed.backendHandle = 7; // as if the backend had drawn into it
        mesh->backendHandle = 9;
        feed.Release();
        EXPECT_EQ(feed.backendHandle, 0u);
        EXPECT_FALSE(feed.IsCreated());
        // A new handle after Release stands for a second draw, so the destructor has to release
        // again. Locals go in reverse order: the mesh, then Unused, which is skipped, then Feed.
        // With the explicit Release first, that gives Feed, Cube, Feed.
        feed.backendHandle = 8;
    }
    EXPECT_EQ(backend.released,
              (std::vector<std::string>{"texture:Feed", "mesh:Cube", "texture:Feed"}))
        << "only what has a GPU side, once each time";
}

TEST_F(RenderSystemTest, RenderTextureSizesAreChecked) {
    LogCapture log;
    // Both the width and the depth are invalid. They are reported separately and replaced by 256
    // and 24.
    RenderTexture bad(0, 64, 12, "Bad");
    EXPECT_EQ(bad.width(), 256);
    EXPECT_EQ(bad.depth(), 24);
    EXPECT_TRUE(log.Contains(LogType::Error, "RenderTexture 'Bad': size 0x64"));
    EXPECT_TRUE(log.Contains(LogType::Error, "depth 12"));
    std::uint32_t v = bad.version();
    // A refused size must leave the version alone as well, or the backend would rebuild its target
    // for nothing.
    bad.SetSize(-1, 5);
    EXPECT_EQ(bad.width(), 256);
    EXPECT_EQ(bad.version(), v);
    bad.SetSize(512, 128);
    EXPECT_EQ(bad.height(), 128);
    EXPECT_GT(bad.version(), v) << "a new size makes the backend rebuild the target";
}

TEST_F(RenderSystemTest, PostEffectsOnACameraInComponentOrder) {
    // The order of the components in this JSON is the order expected from postEffects.
    WriteAsset("scenes/S.json", R"({"objects":[{"name":"Eyes","tag":"MainCamera","components":[
        {"type":"Camera"},
        {"type":"Blur","radius":6,"iterations":3},
        {"type":"Vignette","intensity":0.7,"smoothness":0.2,"color":"red"},
        {"type":"ColorGrading","saturation":0,"enabled":false}]}]})");
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    std::vector<PostEffect*> effects = cam->postEffects();
    ASSERT_EQ(effects.size(), 2u) << "the disabled grading is left out";
    auto* blur = dynamic_cast<Blur*>(effects[0]);
    auto* vignette = dynamic_cast<Vignette*>(effects[1]);
    ASSERT_TRUE(blur && vignette);
    EXPECT_FLOAT_EQ(blur->radius, 6);
    EXPECT_EQ(blur->iterations, 3);
    // The scene file gives no intensity for the blur, so this is the default.
    EXPECT_FLOAT_EQ(blur->intensity, 1);
    EXPECT_FLOAT_EQ(vignette->intensity, 0.7f);
    EXPECT_EQ(vignette->color, Color::red());
    EXPECT_EQ(vignette->camera(), cam);

    auto* grading = cam->GetComponent<ColorGrading>();
    grading->SetEnabled(true);
    // ColorGrading is last in the file, so once enabled it joins at the end of the list.
    EXPECT_EQ(cam->postEffects().back(), grading);
    EXPECT_FLOAT_EQ(grading->saturation, 0);
    EXPECT_FLOAT_EQ(grading->contrast, 1) << "unset parameters leave the picture alone";
}

} // namespace
