// Fog and ambient light set by a scene component, and back to the defaults with the next scene.
#include "platform/render/SceneRenderSettings.h"
#include "platform/core/Log.h"
#include "platform/render/RenderSettings.h"
#include "tests/platform/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Checks how a SceneRenderSettings component writes the global RenderSettings, once by loading a
// scene file and once by calling Apply directly. The outcome is read back from the static fields
// and from FogFactor, where 1 means clear and 0 means all fog. The fixture resets those globals
// around each test.
class SceneRenderSettingsTest : public corner::test::RenderFixture {};

TEST_F(SceneRenderSettingsTest, FogFromTheSceneAndDefaultsInTheNext) {
    WriteAsset("scenes/Foggy.json", R"({"objects":[{"name":"Lighting","components":[
        {"type":"SceneRenderSettings","fog":true,"fogMode":"Linear","fogColor":"#202830",
         "fogStartDistance":5,"fogEndDistance":25,"ambientLight":[0.1,0.1,0.2]}]}]})");
    WriteAsset("scenes/Clear.json", R"({"objects":[{"name":"Nothing"}]})");
    WriteAsset("build.json", R"({"scenes":["Foggy","Clear"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("Foggy"));

    EXPECT_TRUE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::Linear);
    // The file gives no alpha, so the colour comes out opaque, with FF added.
    EXPECT_EQ(RenderSettings::fogColor.ToHex(), "#202830FF");
    EXPECT_FLOAT_EQ(RenderSettings::fogStartDistance, 5);
    EXPECT_FLOAT_EQ(RenderSettings::fogEndDistance, 25);
    EXPECT_EQ(RenderSettings::ambientLight, Color(0.1f, 0.1f, 0.2f));
    // Linear fog: clear before the start, half way at the middle, all fog past the end.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(2), 1);
    // (25 - 15) / (25 - 5) = 0.5.
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(15), 0.5f);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(40), 0);

    SceneManager::LoadScene("Clear");
    Frames(1);
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogMode, FogMode::ExponentialSquared);
    EXPECT_FLOAT_EQ(RenderSettings::FogFactor(40), 1) << "no fog, nothing fogged";
}

TEST_F(SceneRenderSettingsTest, ExponentialFogAndBadValues) {
    auto* s = GameObject::Create("Lighting")->AddComponent<SceneRenderSettings>();
    s->fog = true;
    s->fogMode = FogMode::Exponential;
    s->fogDensity = 0.1f;
    s->Apply();
    // Density times distance is 0.1 × 10 = 1, hence exp(-1).
    EXPECT_NEAR(RenderSettings::FogFactor(10), std::exp(-1.0f), 1e-6f);
    // Written straight to the global, so the density of 0.1 from Apply still holds. The squared
    // form gives (0.1 × 20)² = 4, hence exp(-4).
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    EXPECT_NEAR(RenderSettings::FogFactor(20), std::exp(-4.0f), 1e-6f);

    LogCapture log;
    s->fogDensity = -1;
    // A negative density is reported and replaced by 0, so the bad value does not reach the
    // global.
    s->Apply();
    EXPECT_TRUE(log.Contains(LogType::Warning, "SceneRenderSettings 'Lighting': fogDensity"));
    EXPECT_FLOAT_EQ(RenderSettings::fogDensity, 0);
}

} // namespace
