// The kept tag lists answer GameObject::CountWithTag exactly as the full search over the scenes
// counts: through tag changes, activation of an object and of its parent, clones, templates,
// destruction and scene unloads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/World.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Checks that the number kept for a tag agrees with a search of the scenes after each kind of
// change. A single test runs a table of steps in order on shared objects, and each step builds on
// the state left by those before it, so steps cannot be reordered or dropped without working out
// the later numbers again.
class TagIndexTest : public corner::test::EngineFixture {};

TEST_F(TagIndexTest, CountWithTagFollowsTheFullSearchThroughEveryChange) {
    GameObject* shelf = GameObject::Create("Shelf");
    GameObject* good = GameObject::Create("Good");
    // As a child, the good goes out of sight when the shelf is deactivated, though its own active
    // state is untouched, and cloning the shelf copies it too.
    good->transform().SetParent(&shelf->transform());
    GameObject* other = GameObject::Create("Other");
    // These are filled in by steps through reference captures, so they stay null until their step
    // has run.
    GameObject* clone = nullptr;
    Scene* second = nullptr;
    GameObject* inSecond = nullptr;

    struct Step {
        const char* what;
        std::function<void()> change;
        int expected; // goods the player can see ("ItemC")
    };
    const std::vector<Step> steps = {
        {"nothing tagged yet", [] {}, 0},
        {"tag an object", [&] { good->SetTag("ItemC"); }, 1},
        {"tag another", [&] { other->SetTag("ItemC"); }, 2},
        {"retag one away", [&] { other->SetTag("Customer"); }, 1},
        {"deactivate the parent", [&] { shelf->SetActive(false); }, 0},
        {"reactivate the parent", [&] { shelf->SetActive(true); }, 1},
        {"deactivate the object", [&] { good->SetActive(false); }, 0},
        {"reactivate the object", [&] { good->SetActive(true); }, 1},
        {"clone the parent", [&] { clone = Instantiate(*shelf); }, 2},
        {"a template carries the tag", [&] {
             // The count stays at 2, for the good and its clone: a tagged template must not add to
             // it.
             GameObject* t = World::Get().CreateTemplateObject("Template");
             t->SetTag("ItemC");
         }, 2},
        {"destroy the clone (gone at the frame's end)", [&] {
             Destroy(clone);
             Engine::Get().Frame();
         }, 1},
        {"retag to the same tag", [&] { good->SetTag("ItemC"); }, 1},
        {"untag", [&] { good->SetTag("Untagged"); }, 0},
        {"tag again", [&] { good->SetTag("ItemC"); }, 1},
        {"an object in a second loaded scene", [&] {
             second = World::Get().CreateScene("Second", 1, "");
             World::Get().ActivateScene(*second);
             inSecond = GameObject::Create("Far", second);
             inSecond->SetTag("ItemC");
         }, 2},
        {"unload the second scene", [&] { World::Get().UnloadScene(*second); }, 1},
        {"destroy the tagged object at once", [&] { DestroyImmediate(good); }, 0},
    };
    for (const Step& s : steps) {
        s.change();
        const int searched = static_cast<int>(GameObject::FindGameObjectsWithTag("ItemC").size());
        // The search is first held against the number written by hand, so the two ways of counting
        // cannot agree on a wrong answer.
        EXPECT_EQ(searched, s.expected) << s.what << " (the full search)";
        EXPECT_EQ(GameObject::CountWithTag("ItemC"), searched) << s.what;
        // From the fourth step on, one object keeps this tag, so changes to the other tag must
        // leave its count alone.
        EXPECT_EQ(GameObject::CountWithTag("Customer"),
                  static_cast<int>(GameObject::FindGameObjectsWithTag("Customer").size()))
            << s.what;
    }
}

} // namespace
