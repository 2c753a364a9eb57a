// The kit's authored records as data files: the shipped ones load, and bad ones give clear errors.
#include <gtest/gtest.h>

#include "kit/config/GraphicScriptable.h"
#include "kit/config/InputScriptable.h"
#include "kit/save/SaveLoadScriptable.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataAsset.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Corvane::Configuration;
using engine::DataAssets;

// Loads the shipped JSON records through Assets and feeds faulty texts to DataAssets::Read. Both
// report failure through an error string, which the tests print or search. The first test needs
// the asset root pointed at the source tree before anything is loaded; the second passes its text
// directly and uses the path only as the name expected in messages.
class DataAssetsTest : public corner::test::EngineFixture {};

TEST_F(DataAssetsTest, TheShippedAssetsLoadAndNameEveryInputTheKitAsksFor) {
    // The macro must be a string literal, since it is joined to "/assets" at compile time.
    engine::Assets::SetRoot(CORNER_SOURCE_DIR "/assets");
    std::string error;
    auto* map = engine::Assets::Load<InputScriptable>("data/InputMap.json", error);
    ASSERT_TRUE(map) << error;
    // The names are matched as exact strings, so renaming an input in the JSON file fails here. An
    // entry whose default key is None counts as missing.
    const char* names[] = {"Forward", "Backward", "Left", "Right", "Jump", "Run", "Crouch", "Prone", "Zoom",
                           "LeanLeft", "LeanRight", "Use", "Pickup", "Throw", "Fire", "Reload", "Flashlight",
                           "Inventory"};
    for (const char* name : names)
        EXPECT_TRUE(std::any_of(map->inputMap.begin(), map->inputMap.end(),
                                [&](const InputMaper& m) { return m.InputName == name && m.DefaultKey != engine::KeyCode::None; }))
            << name;
    auto* presets = engine::Assets::Load<GraphicScriptable>("data/GraphicPresets.json", error);
    ASSERT_TRUE(presets) << error;
    EXPECT_GE(presets->qualityLevels.size(), 3u);
    auto* save = engine::Assets::Load<Corvane::JsonManager::SaveLoadScriptable>("data/SaveSettings.json", error);
    ASSERT_TRUE(save) << error;
    EXPECT_EQ(save->cipherKey.size(), 32u) << "an AES-256 key";
    std::vector<std::string> errors;
    EXPECT_TRUE(DataAssets::ValidateAll(errors)) << (errors.empty() ? "" : errors.front());
}

TEST_F(DataAssetsTest, BadFilesAreRejectedWithTheFileAndFieldNamed) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is only a fragment of the expected error. For the cut-off JSON it is just the
    // file name, so the parser's own wording may change freely.
    const Case cases[] = {
        {"[1, 2]", "must be a JSON object"},
        {"{\"RewriteConfig\": true}", "needs \"asset\""},
        {"{\"asset\": \"NoSuchThing\"}", "unknown data asset class 'NoSuchThing'"},
        {"{\"asset\": \"InputScriptable\", \"inputMap\": [{\"InputName\": \"Use\", \"DefaultKey\": \"Nope\"}]}",
         "inputMap: [0]: DefaultKey"},
        {"{\"asset\": \"InputScriptable\", \"colour\": 1}", "unknown field 'colour'"},
        {"{\"asset\": \"GraphicScriptable\", \"qualityLevels\": [{\"m_VSync\": \"Sometimes\"}]}", "m_VSync"},
        {"{\"asset\": ", "map.json"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DataAssets::Read(c.text, "data/map.json", error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("data/map.json"), std::string::npos) << error;
    }
    std::string error;
    // "comment" is accepted although InputScriptable rejects other unknown fields such as "colour"
    // above.
    auto ok = DataAssets::Read("{\"asset\": \"InputScriptable\", \"RewriteConfig\": true, \"comment\": \"x\"}",
                               "data/map.json", error);
    ASSERT_TRUE(ok) << error;
    // The cast to a reference throws if Read built another class, so a wrong type fails the test
    // instead of giving a null pointer.
    EXPECT_TRUE(dynamic_cast<InputScriptable&>(*ok).RewriteConfig);
}

} // namespace
