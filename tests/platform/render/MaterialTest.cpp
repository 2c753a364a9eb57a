// Material properties and keywords, per-renderer copies against shared assets, and material files.
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Assets.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Checks materials from three sides: values set in code, copies made by renderers, and assets read
// from JSON. The first tests work on a bare Material, the renderer test compares addresses to tell
// a private copy from the shared object, and the file tests write assets and load a scene that
// refers to them. The scene is loaded through the helper below, so a material error shows up as a
// failed scene load plus logged errors.
class MaterialTest : public corner::test::RenderFixture {
protected:
    // Takes the comma-separated object list without its brackets and wraps it into scene S, then
    // writes a build list naming that scene. The build list has to load before the scene can be
    // looked up by name, and the && skips the scene load when it fails. Both files are overwritten
    // on each call, so a test can call this repeatedly.
    bool LoadScene(const std::string& objects) {
        WriteAsset("scenes/S.json", R"({"objects":[)" + objects + "]}");
        WriteAsset("build.json", R"({"scenes":["S"]})");
        return SceneManager::LoadBuildList() && SceneManager::LoadSceneNow("S");
    }
};

TEST_F(MaterialTest, NamedPropertiesAndStandardDefaults) {
    Material m("Lamp");
    EXPECT_EQ(m.color(), Color::white());
    EXPECT_EQ(m.emissionColor(), Color::black());
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Flicker"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Flicker"), 0) << "a property never set reads as zero";

    // _Flicker was absent a moment ago, so this shows that a setter creates the property and that
    // HasProperty then reports it.
    m.SetFloat("_Flicker", 0.25f);
    m.SetColor("_EmissionColor", Color::white());
    m.SetVector("_Wind", {1, 0, 2, 0});
    m.SetInt("_Mode", 3);
    EXPECT_TRUE(m.HasProperty("_Flicker"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Flicker"), 0.25f);
    EXPECT_EQ(m.emissionColor(), Color::white());
    EXPECT_EQ(m.GetVector("_Wind"), Vector4(1, 0, 2, 0));
    EXPECT_EQ(m.GetInt("_Mode"), 3);

    RenderTexture picture(64, 64);
    m.SetMainTexture(&picture);
    m.SetMainTextureScale({2, 3});
    EXPECT_EQ(m.mainTexture(), &picture);
    // The main texture accessors and the _MainTex name reach the same slot, so a value set through
    // one must be visible through the other.
    EXPECT_EQ(m.GetTexture("_MainTex"), &picture);
    EXPECT_EQ(m.mainTextureScale(), Vector2(2, 3));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
}

TEST_F(MaterialTest, TexturesAreWeakReferences) {
    Material m;
    {
        // The inner block destroys the texture while the material is still alive, which is the
        // only way to observe that the material neither owns it nor keeps its old address.
        RenderTexture feed(32, 32);
        m.SetMainTexture(&feed);
        EXPECT_NE(m.mainTexture(), nullptr);
    }
    EXPECT_EQ(m.mainTexture(), nullptr) << "a freed texture reads as none, never dangling";
}

TEST_F(MaterialTest, Keywords) {
    Material m;
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    m.EnableKeyword("_EMISSION");
    // Enabling twice must store the keyword once. The size check of 1 below would read 2 if
    // duplicates were kept, and a single disable would then leave it on.
    m.EnableKeyword("_EMISSION");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.emissionEnabled());
    EXPECT_EQ(m.shaderKeywords().size(), 1u);
    m.DisableKeyword("_EMISSION");
    // Disabling a keyword that was never enabled is a harmless no-op.
    m.DisableKeyword("_NOT_THERE");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(m.shaderKeywords().empty());
}

TEST_F(MaterialTest, RendererCopiesLeaveTheSharedAssetAlone) {
    Material shared("Glow");
    shared.SetColor(Color::red());
    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(&shared);
    b->SetSharedMaterial(&shared);

    // The first call to material() makes the renderer's private copy. Binding it by reference
    // matters: a value would be yet another Material, and the edits and address checks below would
    // miss the renderer's own.
    Material& own = a->material();
    EXPECT_EQ(own.name(), "Glow (Instance)");
    EXPECT_EQ(own.color(), Color::red()) << "the copy starts from the shared material";
    own.SetColor(Color::blue());
    own.EnableKeyword("_EMISSION");
    EXPECT_EQ(&a->material(), &own) << "one copy per renderer";
    EXPECT_EQ(&a->drawMaterial(), &own);
    // Once a private copy exists, sharedMaterial() returns it too, not the asset that was assigned
    // earlier.
    EXPECT_EQ(a->sharedMaterial(), &own);
    EXPECT_EQ(shared.color(), Color::red());
    EXPECT_FALSE(shared.IsKeywordEnabled("_EMISSION"));
    // Renderer b never asked for a copy, so it still draws the shared object itself.
    EXPECT_EQ(&b->drawMaterial(), &shared);

    // Changing the shared asset reaches every renderer still drawing it.
    shared.SetColor(Color::green());
    EXPECT_EQ(b->drawMaterial().color(), Color::green());
    // Assigning a shared material drops the renderer's own copy.
    a->SetSharedMaterial(&shared);
    // The reference to the old copy is not used from here on, because the assignment above dropped
    // that copy.
    EXPECT_EQ(&a->drawMaterial(), &shared);

    // Without any material a renderer draws the default, and its copy starts from it.
    auto* plain = GameObject::Create("Plain")->AddComponent<MeshRenderer>();
    EXPECT_EQ(&plain->drawMaterial(), &Material::Default());
    // The default is only a fallback for drawing; sharedMaterial() stays null, so callers must
    // handle that.
    EXPECT_EQ(plain->sharedMaterial(), nullptr);
    EXPECT_EQ(plain->material().color(), Color::white());
    EXPECT_EQ(Material::Default().color(), Color::white());
}

TEST_F(MaterialTest, MaterialFilesAreSharedAssets) {
    // The material refers to this render texture by asset path, so both files must exist before
    // the scene is loaded.
    WriteAsset("rendertextures/Feed.rt.json", R"({"width":128,"height":64,"depth":16})");
    WriteAsset("materials/Monitor.mat.json", R"({
        "shader": "Unlit", "color": "#FF0000", "emissionColor": [1, 1, 1], "emission": true,
        "mainTexture": "asset:rendertextures/Feed.rt.json", "mainTextureScale": [2, 1],
        "transparent": true, "keywords": ["_NOISE"], "floats": {"_Glossiness": 0.1},
        "colors": {"_Tint": "yellow"}, "vectors": {"_Scroll": [0, 1, 0, 0]}})");
    ASSERT_TRUE(LoadScene(R"(
        {"name":"Screen","components":[{"type":"MeshRenderer","mesh":"Quad",
            "material":"asset:materials/Monitor.mat.json","color":"gray","sortingOrder":2}]},
        {"name":"Spare","components":[{"type":"MeshRenderer",
            "materials":["asset:materials/Monitor.mat.json","asset:materials/Monitor.mat.json"]}]})"));
    // The scene loaded above names the material three times, once on Screen and twice on Spare,
    // and the references must resolve to one object.
    auto* screen = GameObject::Find("Screen")->GetComponent<MeshRenderer>();
    auto* spare = GameObject::Find("Spare")->GetComponent<MeshRenderer>();
    Material* m = screen->sharedMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "Monitor");
    EXPECT_EQ(spare->sharedMaterial(), m) << "one asset, shared";
    EXPECT_EQ(spare->materialCount(), 2);
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_EQ(m->color(), Color::red());
    // The file's "emission" switch and its "keywords" list are separate fields, so both are
    // checked: neither may replace the other.
    EXPECT_TRUE(m->emissionEnabled());
    EXPECT_TRUE(m->IsKeywordEnabled("_NOISE"));
    EXPECT_EQ(m->emissionColor(), Color::white());
    EXPECT_TRUE(m->isTransparent());
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.1f);
    EXPECT_EQ(m->GetColor("_Tint"), Color::yellow());
    EXPECT_EQ(m->GetVector("_Scroll"), Vector4(0, 1, 0, 0));
    EXPECT_EQ(m->mainTextureScale(), Vector2(2, 1));
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->width(), 128);
    // The colour in the scene belongs to the renderer and not to the material, which stays red
    // although the renderer is gray.
    EXPECT_EQ(screen->color, Color::gray());
    EXPECT_EQ(screen->sortingOrder, 2);
}

TEST_F(MaterialTest, BadMaterialFilesStopTheSceneWithTheReason) {
    // Each pair holds a file's text and a fragment its error must contain. Between them they cover
    // an unknown field, wrong value types, a texture path without the asset prefix, a missing
    // texture and JSON that is cut short.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"colour":"red"})", "unknown field 'colour'"},
        {R"({"color":"reddish"})", "'color'"},
        {R"({"floats":{"_Glossiness":"high"}})", "'floats._Glossiness'"},
        {R"({"mainTexture":"textures/a.png"})", "asset:PATH"},
        {R"({"mainTexture":"asset:rendertextures/Missing.rt.json"})", "Missing.rt.json"},
        {R"({"renderQueue":"late"})", "'renderQueue'"},
        {R"({"color":)", "Bad"},
    };
    int i = 0;
    for (auto& [text, reason] : bad) {
        SCOPED_TRACE(text);
        // A fresh name per case keeps a material loaded for one case from answering for the next.
        std::string name = "Bad" + std::to_string(i++);
        WriteAsset("materials/" + name + ".mat.json", text);
        LogCapture log;
        EXPECT_FALSE(LoadScene(R"({"name":"Box","components":[{"type":"MeshRenderer",
            "material":"asset:materials/)" +
                               name + R"(.mat.json"}]})"));
        EXPECT_TRUE(log.Contains(LogType::Error, reason));
        // The log must hold the cause and also the place, meaning the object, component and field
        // that named the material.
        EXPECT_TRUE(log.Contains(LogType::Error, "Box: MeshRenderer: field 'material'"));
    }
}

} // namespace
