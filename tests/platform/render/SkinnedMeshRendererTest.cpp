// Blend-shape weights as data, checked against the shapes the mesh names.
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/core/Log.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Sets blend-shape weights by index on a SkinnedMeshRenderer and reads them back, with and without
// a mesh whose shape names limit the valid indexes.
class SkinnedMeshRendererTest : public corner::test::RenderFixture {};

TEST_F(SkinnedMeshRendererTest, WeightsByIndexWithinTheMeshShapes) {
    auto face = Mesh::CreatePrimitive(PrimitiveType::Sphere);
    face->blendShapeNames = {"Smile", "Blink"};
    auto* r = GameObject::Create("Face")->AddComponent<SkinnedMeshRenderer>();
    r->SetMesh(face.get());
    EXPECT_EQ(r->blendShapeCount(), 2);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 0);
    // Blink is the second name, so its index is 1 and the weight is read back there.
    r->SetBlendShapeWeight(face->GetBlendShapeIndex("Blink"), 80);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(1), 80);

    LogCapture log;
    // Two shapes make 0 and 1 the valid indexes. One past the end, a negative index and a NaN
    // weight on a valid index are each refused with one error, hence the count of three.
    r->SetBlendShapeWeight(2, 50);
    r->SetBlendShapeWeight(-1, 50);
    r->SetBlendShapeWeight(0, std::nanf(""));
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains(LogType::Error, "SkinnedMeshRenderer 'Face': SetBlendShapeWeight"));
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(0), 0) << "nothing changed";

    // A mesh that names no shapes still keeps weights, as plain data.
    r->SetMesh(nullptr);
    // With no mesh there is no shape count to check against, so index 5 is accepted.
    r->SetBlendShapeWeight(5, 30);
    EXPECT_FLOAT_EQ(r->GetBlendShapeWeight(5), 30);
}

} // namespace
