// Scene and template files the loader refuses must be taken down cleanly, however deep the tree
// and wherever the error sits. These ran into freed memory before (the sanitizer build shows it).
#include <gtest/gtest.h>

#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using SceneLoaderHardeningTest = corner::test::EngineFixture;

// Each tree has an error somewhere: in a later root, on a root with children, deep inside.
const char* kRefusedTrees[] = {
    R"([{"name": "Shop", "children": [{"name": "Shelf", "children": [{"name": "Milk"}]}]},
        {"name": "Bad", "layer": "NoSuchLayer"}])",
    R"([{"name": "Shop", "layer": "NoSuchLayer", "children": [{"name": "Shelf"}, {"name": "Till"}]}])",
    R"([{"name": "Shop", "children": [{"name": "Shelf", "children": [
        {"name": "Milk", "components": [{"type": "NoSuchComponent"}]}]}]}])",
};

TEST_F(SceneLoaderHardeningTest, RefusedScenesWithNestedObjectsLeaveNothingBehind) {
    for (const char* tree : kRefusedTrees) {
        SCOPED_TRACE(tree);
        Scene* scene = World::Get().CreateScene("Refused", -1, "");
        std::vector<std::string> errors;
        EXPECT_FALSE(SceneLoader::LoadSceneText(std::string(R"({"objects": )") + tree + "}",
                                                "Refused.json", *scene, errors));
        EXPECT_EQ(errors.size(), 1u);
        EXPECT_EQ(scene->rootCount(), 0);
        EXPECT_EQ(World::Get().FindPath("Shop", true), nullptr);
        EXPECT_EQ(World::Get().FindPath("Shop/Shelf", true), nullptr);
        World::Get().UnloadScene(*scene);
    }
}

TEST_F(SceneLoaderHardeningTest, RefusedTemplatesWithNestedObjectsLeaveNothingBehind) {
    // A template has one root object; wrap each tree's objects as its children.
    for (const char* tree : kRefusedTrees) {
        SCOPED_TRACE(tree);
        std::vector<std::string> errors;
        const std::string text =
            std::string(R"({"template": "Rack", "object": {"name": "Rack", "children": )") + tree +
            "}}";
        EXPECT_EQ(SceneLoader::LoadTemplateText(text, "Rack.json", errors), nullptr);
        EXPECT_EQ(errors.size(), 1u);
    }
    // The template root itself carries the error.
    std::vector<std::string> errors;
    EXPECT_EQ(SceneLoader::LoadTemplateText(
                  R"({"template": "Rack", "object": {"name": "Rack", "tag": 3,
                      "children": [{"name": "Shelf", "children": [{"name": "Milk"}]}]}})",
                  "Rack.json", errors),
              nullptr);
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
