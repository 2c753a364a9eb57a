// Models named by scenes and templates: the parts become named child objects drawing the model's
// meshes and shared materials, a cloned object keeps one set of parts, and a missing model
// stops the file that names it.
#include "platform/render/ModelRenderer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Loads real model files through scene and template text and inspects the child objects that
// ModelRenderer builds from them. Assets are first copied into the temporary project, then text is
// parsed into a scene, and activating that scene lets the components create their parts. Comparing
// pointers shows what is shared between instances, and counting children shows whether parts were
// made once, twice or not at all.
class ModelRendererTest : public corner::test::EngineFixture {
protected:
    // The base SetUp must run first because it prepares temp_. The directories are created by hand
    // since copy_file does not make them, and it throws if a source file is missing, so a bad
    // asset path fails here and not in a later check.
    void SetUp() override {
        EngineFixture::SetUp();
        const fs::path from = fs::path(CORNER_SOURCE_DIR) / "assets";
        const fs::path to = temp_ / "assets";
        fs::create_directories(to / "models");
        fs::create_directories(to / "textures");
        for (const char* f : {"models/MilkCarton.gltf", "models/MilkCarton.bin", "textures/MilkCarton.png"})
            fs::copy_file(from / f, to / f);
    }
    // Parses the objects into a new scene, makes it the active one and then activates it, which is
    // when the parts appear. On a parse failure it returns early with the reasons in errors, and
    // the scene is never activated.
    bool Load(const std::string& objects, std::vector<std::string>& errors) {
        Scene* s = World::Get().CreateScene("M", -1, "");
        if (!SceneLoader::LoadSceneText(R"({"scene":"M","objects":[)" + objects + "]}", "m.json", *s,
                                        errors))
            return false;
        World::Get().SetActiveScene(s);
        World::Get().ActivateScene(*s);
        return true;
    }
    static GameObject* Find(const std::string& path) { return GameObject::Find(path); }
};

TEST_F(ModelRendererTest, TheModelsPartsBecomeNamedObjectsSharingItsMeshesAndMaterials) {
    std::vector<std::string> errors;
    // The errors.front() message is evaluated only when the assertion fails, so an empty list is
    // no problem on success.
    ASSERT_TRUE(Load(R"({"name":"Shelf","children":[
        {"name":"A","layer":"UI","static":true,"position":[1,0,0],"components":[{"type":"ModelRenderer","model":"asset:models/MilkCarton.gltf","castShadows":false}]},
        {"name":"B","components":[{"type":"ModelRenderer","model":"asset:models/MilkCarton.gltf"}]}]})",
                     errors))
        << errors.front();
    // Parts sit two levels below the object: first a root named after the model, then one child
    // for each part.
    GameObject* bodyA = Find("Shelf/A/MilkCarton/Body");
    GameObject* topA = Find("Shelf/A/MilkCarton/Top");
    GameObject* bodyB = Find("Shelf/B/MilkCarton/Body");
    ASSERT_TRUE(bodyA && topA && bodyB);
    auto* ra = bodyA->GetComponent<MeshRenderer>();
    auto* rb = bodyB->GetComponent<MeshRenderer>();
    ASSERT_TRUE(ra && rb);
    // One model for the run: the same mesh and material objects on both shelves' cartons.
    EXPECT_EQ(ra->mesh(), rb->mesh());
    // Addresses are compared, not contents, because equal but separate copies would defeat the
    // sharing.
    EXPECT_EQ(ra->sharedMaterial(), rb->sharedMaterial());
    ASSERT_NE(ra->sharedMaterial(), nullptr);
    EXPECT_NE(ra->sharedMaterial()->mainTexture(), nullptr) << "the carton's print";
    EXPECT_NEAR(ra->mesh()->bounds.size().y, 0.20f, 1e-4f);
    EXPECT_NE(ra->mesh(), topA->GetComponent<MeshRenderer>()->mesh());
    // The parts are drawn where the object stands, on its layer, and keep the switches.
    EXPECT_NEAR(ra->bounds().center.x, 1.0f, 1e-3f);
    EXPECT_EQ(bodyA->layer(), Find("Shelf/A")->layer());
    // Rules out layer 0, which would let the equality above pass even if the layer had never been
    // handed down.
    EXPECT_NE(bodyA->layer(), 0);
    EXPECT_TRUE(bodyA->isStatic);
    EXPECT_FALSE(bodyB->isStatic);
    // castShadows was set on the ModelRenderer in the scene, so finding it on the part's
    // MeshRenderer shows that it was passed along. Carton B keeps the default.
    EXPECT_FALSE(ra->castShadows);
    EXPECT_TRUE(rb->castShadows);
    EXPECT_EQ(Find("Shelf/A")->GetComponent<ModelRenderer>()->modelRoot(),
              &Find("Shelf/A/MilkCarton")->transform());
}

TEST_F(ModelRendererTest, ACloneOfALiveObjectKeepsOneSetOfPartsAndATemplateMakesThemOnWaking) {
    WriteAsset("templates/Carton.json", R"({"template":"Carton","object":{"name":"Carton",
        "components":[{"type":"ModelRenderer","model":"asset:models/MilkCarton.gltf"}]}})");
    std::string error;
    GameObject* tmpl = Assets::Template("Carton", error);
    ASSERT_NE(tmpl, nullptr) << error;
    EXPECT_EQ(tmpl->transform().childCount(), 0) << "a template never wakes";
    // Instantiating the template gives a live object, and waking it creates the single model root.
    GameObject* first = Instantiate(*tmpl);
    ASSERT_EQ(first->transform().childCount(), 1);
    // The source already has its parts and they are cloned with it. If waking the clone built them
    // again, it would have two children.
    GameObject* second = Instantiate(*first);
    ASSERT_EQ(second->transform().childCount(), 1);
    EXPECT_NE(second->transform().Find("MilkCarton/Body"), nullptr);
}

TEST_F(ModelRendererTest, AMissingOrBrokenModelStopsTheFileThatNamesIt) {
    // The mesh takes its positions from accessor 7, but the file declares no accessors. Nope is
    // never written at all, so the loop covers both an unreadable and an absent model.
    WriteAsset("models/Broken.gltf", R"({"asset":{"version":"2.0"},"meshes":[{"primitives":[{"attributes":{"POSITION":7}}]}]})");
    for (const char* name : {"Nope", "Broken"}) {
        const std::string model = std::string("models/") + name + ".gltf";
        std::vector<std::string> errors;
        EXPECT_EQ(SceneLoader::LoadTemplateText(
                      R"({"template":"T","object":{"name":"T","components":[{"type":"ModelRenderer","model":"asset:)" +
                          model + R"("}]}})",
                      "T.json", errors),
                  nullptr)
            << name;
        // Guards the front() calls below, which are undefined on an empty vector.
        ASSERT_FALSE(errors.empty()) << name;
        EXPECT_NE(errors.front().find(model), std::string::npos) << errors.front();
        // The first error must name the template as well as the model, so that an author can find
        // the reference.
        EXPECT_NE(errors.front().find("T.json"), std::string::npos) << errors.front();
    }
}

} // namespace
} // namespace engine
