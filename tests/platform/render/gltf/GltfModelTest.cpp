// glTF models through tinygltf: the generated art as the game loads it, and bad files refused
// with an error and nothing half loaded.
#include "platform/render/gltf/GltfModel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

namespace fs = std::filesystem;
// Loads the milk carton model through GltfModel and checks its part tree, size, winding and
// textures, then hands the loader small broken documents that must come back as null with a
// telling error. Tests that need altered files build a scratch folder under the system's temporary
// directory, named after the process id, and pass it as the third argument of Load in place of the
// real assets folder. The last test hands the document's text to Parse instead of naming a file.
const std::string kAssets = std::string(CORNER_SOURCE_DIR) + "/assets";

TEST(GltfModelTest, TheMilkCartonLoadsWithItsNamedPartsAndItsPrint) {
    std::string error;
    auto model = GltfModel::Load(kAssets + "/models/MilkCarton.gltf", error, kAssets);
    ASSERT_TRUE(model) << error;
    const int root = model->FindPart("MilkCarton"), body = model->FindPart("Body"),
              top = model->FindPart("Top");
    // These asserts must come before the indexing below: a negative index cast to size_t would
    // turn into a huge one.
    ASSERT_GE(root, 0);
    ASSERT_GE(body, 0);
    ASSERT_GE(top, 0);
    EXPECT_EQ(model->parts[static_cast<size_t>(body)].parent, root);
    EXPECT_EQ(model->parts[static_cast<size_t>(top)].parent, root);
    const ModelPart& b = model->parts[static_cast<size_t>(body)];
    ASSERT_GE(b.mesh, 0);
    const Mesh& mesh = *model->meshes[static_cast<size_t>(b.mesh)];
    // 7 x 20 x 7 cm, standing on its base.
    EXPECT_NEAR(mesh.bounds.size().x, 0.07f, 1e-4f);
    EXPECT_NEAR(mesh.bounds.size().y, 0.20f, 1e-4f);
    EXPECT_NEAR(mesh.bounds.min().y, 0.0f, 1e-4f);
    std::string why;
    EXPECT_TRUE(mesh.Validate(why)) << why;
    // Faces wind as the engine's own meshes do (its cube here): the winding's cross product
    // lies on the same side of the stored normal.
    auto windingSide = [](const Mesh& m) {
        // Only the first triangle is sampled, and the normal stored at its first corner stands for
        // the whole face.
        const Vector3 a = m.vertices[m.triangles[0]], b1 = m.vertices[m.triangles[1]],
                      b2 = m.vertices[m.triangles[2]];
        // With corners (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1), so a normal of
        // (0,0,1) gives 1 and true; swapping the last two corners gives -1 and false.
        return Vector3::Dot(Vector3::Cross(b1 - a, b2 - a), m.normals[m.triangles[0]]) > 0;
    };
    // Comparing with the cube, not with a fixed true, keeps the check valid whichever way the
    // engine winds its faces.
    EXPECT_EQ(windingSide(mesh), windingSide(*Mesh::Primitive(PrimitiveType::Cube)));
    ASSERT_GE(b.texture, 0);
    const Texture& print = *model->textures[static_cast<size_t>(b.texture)];
    EXPECT_EQ(print.width(), 64);
    EXPECT_EQ(print.height(), 128);
    ASSERT_NE(print.rgbaPixels(), nullptr);
}

TEST(GltfModelTest, AMaterialsNormalTextureIsKeptBesideItsBaseColour) {
    // The carton with its print named as the normal map too, in a copy beside its files.
    const fs::path dir = fs::temp_directory_path() / ("corner-gltf-n-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "models");
    // The copied document keeps its references as they are, so the copy has to repeat the models
    // and textures layout.
    fs::create_directories(dir / "textures");
    fs::copy_file(kAssets + "/models/MilkCarton.bin", dir / "models/MilkCarton.bin");
    fs::copy_file(kAssets + "/textures/MilkCarton.png", dir / "textures/MilkCarton.png");
    std::string text;
    {
        std::ifstream in(kAssets + "/models/MilkCarton.gltf");
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string key = "\"pbrMetallicRoughness\"";
    const size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // The new key goes in front of the first pbrMetallicRoughness, as its sibling in the same
    // material; the trailing comma keeps the JSON valid.
    text.insert(at, "\"normalTexture\": {\"index\": 0}, ");
    // The unnamed stream is destroyed at the end of this statement, which flushes the file before
    // Load opens it.
    std::ofstream(dir / "models/Bumpy.gltf") << text;
    std::string error;
    auto model = GltfModel::Load((dir / "models/Bumpy.gltf").string(), error, dir.string());
    // Removed before the assert, which would leave the test early if the load failed. From here on
    // the model has to live without its files.
    fs::remove_all(dir);
    ASSERT_TRUE(model) << error;
    const ModelPart& body = model->parts[static_cast<size_t>(model->FindPart("Body"))];
    EXPECT_EQ(body.normalTexture, body.texture);
    // Equality alone would also hold if both indices were -1.
    EXPECT_GE(body.normalTexture, 0);
    auto plain = GltfModel::Load(kAssets + "/models/MilkCarton.gltf", error, kAssets);
    ASSERT_TRUE(plain) << error;
    EXPECT_EQ(plain->parts[static_cast<size_t>(plain->FindPart("Body"))].normalTexture, -1);
}

// Gives each test a fresh assets folder holding one intact buffer, Good.bin, so that a document
// can be broken in one place while its binary data stays good.
class GltfBadFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("corner-gltf-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "models");
        fs::copy_file(kAssets + "/models/MilkCarton.bin", dir_ / "models/Good.bin");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Every call overwrites the same Bad.gltf, so a returned path has to be loaded before the next
    // Write.
    std::string Write(const std::string& text) {
        std::ofstream(dir_ / "models/Bad.gltf") << text;
        return (dir_ / "models/Bad.gltf").string();
    }
    fs::path dir_;
};

TEST_F(GltfBadFileTest, BadFilesAreRefusedWithAReason) {
    // One mesh, one position accessor over the good buffer; each case breaks one thing.
    const std::string asset = R"("asset": {"version": "2.0"})";
    auto withAccessor = [&](const std::string& accessor, const std::string& bufferUri) {
        // The view covers 240 bytes, which is room for 20 positions of three 4-byte floats.
        return "{" + asset + R"(, "buffers": [{"uri": ")" + bufferUri +
               R"(", "byteLength": 1324}], "bufferViews": [{"buffer": 0, "byteLength": 240}],
               "accessors": [)" + accessor + R"(], "meshes": [{"primitives": [{"attributes":
               {"POSITION": 0}}]}], "nodes": [{"name": "N", "mesh": 0}], "scenes": [{"nodes":
               [0]}], "scene": 0})";
    };
    // 18 positions of 12 bytes take 216 of the view's 240 bytes. The cases below change one thing
    // against this: a count of 400 would need 4800 bytes, while 20 positions of 16-bit integers
    // need only 120 and so fail on their type, not on their size.
    const std::string fine = R"({"bufferView": 0, "componentType": 5126, "count": 18, "type": "VEC3"})";
    struct Case {
        const char* name;
        std::string text;
        // Only a fragment of the expected message, so the wording around it may change.
        const char* says;
    };
    const Case cases[] = {
        {"not json", "{ nope", "cannot be read"},
        {"accessor past its buffer",
         withAccessor(R"({"bufferView": 0, "componentType": 5126, "count": 400, "type": "VEC3"})",
                      "Good.bin"),
         "past"},
        {"positions that are not floats",
         withAccessor(R"({"bufferView": 0, "componentType": 5123, "count": 20, "type": "VEC3"})",
                      "Good.bin"),
         "floats"},
        {"a buffer outside the assets", withAccessor(fine, "../../../etc/passwd"), "not found"},
        {"a buffer by absolute path", withAccessor(fine, "/etc/passwd"), "not found"},
        {"a node that is its own child",
         "{" + asset + R"(, "nodes": [{"name": "Loop", "children": [0]}], "scenes": [{"nodes":
         [0]}], "scene": 0})",
         "two parents"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        std::string error;
        EXPECT_EQ(GltfModel::Load(Write(c.text), error, dir_.string()), nullptr);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The same accessor within bounds loads.
    std::string error;
    // Shows that the shared skeleton is valid in itself, so the cases above were refused for the
    // one thing each of them changes.
    auto ok = GltfModel::Load(Write(withAccessor(fine, "Good.bin")), error, dir_.string());
    EXPECT_TRUE(ok) << error;
}

} // namespace
} // namespace engine

namespace engine {
namespace {

// Buffers and images inside the file (data URIs) need no folder at all.
TEST(GltfModelTest, AModelWithEverythingEmbeddedLoadsWithoutReadingAnyFile) {
    std::ifstream in(std::string(CORNER_SOURCE_DIR) + "/fuzz/corpus/gltf_model/milk_carton.gltf");
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    auto model = GltfModel::Parse(text, "embedded", "", "", error);
    ASSERT_TRUE(model) << error;
    EXPECT_EQ(model->meshes.size(), 2u);
    ASSERT_EQ(model->textures.size(), 1u);
    EXPECT_EQ(model->textures[0]->width(), 64);
}

} // namespace
} // namespace engine
