// Objectives: given once with their row and notice, counted to completion with the running count
// in the row, pre-completed by triggers, restored from a save, and the list hiding itself.
#include <gtest/gtest.h>

#include "kit/ui/Notification.h"
#include "kit/ui/ObjectiveManager.h"
#include "kit/ui/ObjectivesScriptable.h"
#include "kit/ui/TriggerObjective.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

using Corvane::ObjectiveManager;
using Corvane::TriggerObjective;
using Corvane::TriggerType;
using engine::GameObject;

// Exercises the objective list as a player would see it: objectives are given, counted, completed
// or restored through the manager, and the tests then read the texts of the rows and of the pushed
// notices. SetUp authors five objectives and wires the manager to two panels and two templates,
// from which the rows and notices are made. Triggers act on that same manager, so their effect
// shows in the same panels. A frame is usually run before the rows are read, because removed rows
// and the list's visibility settle during updates.
class ObjectiveManagerTest : public corner::test::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Tests refer to these by position: 1 is the fuses objective with three steps, 4 the one
        // whose text has a single placeholder. Changing the order changes what the tests give and
        // complete.
        list_.Objectives = {{"light", "Find a light", 1, 0},
                            {"fuses", "Collect fuses {0}/{1}", 3, 0},
                            {"cellar", "Open the cellar", 1, 0},
                            {"down", "Go down", 1, 0},
                            {"one", "Only {0} here", 2, 0}};
        list_.Reseed();
        GameObject* canvas = MakeCanvas("Canvas");
        list = MakeElement<void>("Objectives", canvas, engine::Rect(0, 0, 300, 200));
        pushes = MakeElement<void>("Pushes", canvas, engine::Rect(0, 300, 300, 200));
        row = GameObject::Create("Row");
        MakeElement<engine::Text>("Label", row, engine::Rect(0, 0, 300, 30));
        // The row and the notice further down are templates, kept inactive and outside both
        // panels, so their own labels are not counted among the results.
        row->SetActive(false);
        notice = GameObject::Create("Notice");
        GameObject* graphic = MakeElement("Graphic", notice, engine::Rect(0, 0, 300, 30));
        MakeElement<engine::Text>("Label", graphic, engine::Rect(0, 0, 300, 30));
        notice->AddComponent<Corvane::Notification>()->Graphic = graphic;
        notice->SetActive(false);
        GameObject* gm = GameObject::Create("GAMEMANAGER");
        // Inactive until all its fields are set, so the manager does not wake up without its list,
        // panels and templates.
        gm->SetActive(false);
        manager = gm->AddComponent<ObjectiveManager>();
        manager->SceneObjectives = &list_;
        manager->ObjectivesUI = list;
        manager->PushObjectivesUI = pushes;
        manager->ObjectivePrefab = row;
        manager->PushObjectivePrefab = notice;
        manager->multipleObjectivesText = "New objectives";
        gm->SetActive(true);
        Frames(1);
    }
    // Collects the labels under the list, hidden ones included, since the list may have switched
    // itself off. A row already marked for destruction can still be attached, so it is left out;
    // the label's parent is the row.
    std::vector<std::string> Rows() const {
        std::vector<std::string> out;
        for (engine::Text* t : list->GetComponentsInChildren<engine::Text>(true))
            if (!t->gameObject().transform().parent()->gameObject().pendingDestroy())
                out.push_back(t->text);
        return out;
    }
    // Takes the notices in child order, so back() gives the last one in the panel. Nothing is
    // filtered here, so the result becomes empty only when the notices are really gone.
    std::vector<std::string> Notices() const {
        std::vector<std::string> out;
        for (engine::Text* t : pushes->GetComponentsInChildren<engine::Text>(true)) out.push_back(t->text);
        return out;
    }
    // The manager holds a pointer to this list, so it is a member of the fixture and outlives
    // every use in a test.
    Corvane::ObjectivesScriptable list_;
    GameObject *list = nullptr, *pushes = nullptr, *row = nullptr, *notice = nullptr;
    ObjectiveManager* manager = nullptr;
};

TEST_F(ObjectiveManagerTest, AnObjectiveOfThreeStepsCountsInItsRowThenGoesWithTheNotice) {
    manager->AddObjective(1, 3, true);
    Frames(1);
    EXPECT_TRUE(list->activeSelf());
    EXPECT_EQ(Rows(), std::vector<std::string>{"Collect fuses 0/3"});
    EXPECT_EQ(Notices(), std::vector<std::string>{"Collect fuses 0/3"});
    manager->AddObjective(1, 3, true); // given twice: still one row, steps count once
    manager->CompleteObjective(1);
    Frames(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Collect fuses 1/3"});
    manager->CompleteObjective(1);
    Frames(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Collect fuses 2/3"});
    manager->CompleteObjective(1);
    Frames(2);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(manager->CheckObjective(1));
    EXPECT_EQ(Notices().back(), "Objective Updated");
    EXPECT_FALSE(list->activeSelf()); // everything given is completed
    Seconds(6);
    EXPECT_TRUE(Notices().empty()); // the notices removed themselves
}

// Objective 4 has two steps, but its text holds {0} without {1}. The count is filled in only when
// both are present, so the braces stay visible.
TEST_F(ObjectiveManagerTest, OnePlaceholderPairIsShownUnformatted) {
    manager->AddObjective(4, 3, false);
    Frames(1);
    EXPECT_EQ(Rows(), std::vector<std::string>{"Only {0} here"});
}

TEST_F(ObjectiveManagerTest, TriggersPreCompleteAddTheMissingOnesAndStayArmedWhenTheyOnlyAdded) {
    // `objective` is the one to complete and `ids` are the ones to give, so a trigger that does
    // both uses the two together.
    auto trigger = [&](TriggerType type, int objective, std::vector<int> ids, bool pre = false) {
        GameObject* go = GameObject::Create("Trigger");
        auto* t = go->AddComponent<TriggerObjective>();
        t->triggerType = type;
        t->objective = objective;
        t->objectivesID = std::move(ids);
        t->preComplete = pre;
        return t;
    };
    // Completed before it was given: pre-completed, never given later.
    auto* early = trigger(TriggerType::Complete, 2, {}, true);
    early->UseObject();
    EXPECT_TRUE(early->isTriggered);
    // Objective 2 was completed in advance, so giving it now adds no row and pushes the
    // pre-completed notice instead.
    trigger(TriggerType::NewObjective, 0, {2})->UseObject();
    EXPECT_FALSE(manager->ContainsObjective(2));
    EXPECT_EQ(Notices().back(), "Objective Pre-Completed");

    manager->AddObjective(0, 3, false);
    auto* both = trigger(TriggerType::NewObjective, 0, {0, 3});
    both->UseObject(); // 0 is given already: only 3, with its own text
    // Only one of the two was missing, so the notice carries that objective's own text and not the
    // shared one for several.
    EXPECT_EQ(Notices().back(), "Go down");
    EXPECT_TRUE(both->isTriggered);
    both->UseObject(); // triggered: no more
    // The two rows are 0 and 3; objective 2 never got one, and the repeated use of the trigger
    // added nothing.
    EXPECT_EQ(Rows().size(), 2u);

    auto* next = trigger(TriggerType::CompleteAndNew, 1, {1});
    next->UseObject(); // 1 not given, no pre-completion: it only adds, and stays armed
    EXPECT_TRUE(manager->ContainsObjective(1));
    EXPECT_FALSE(next->isTriggered);
    // With 1 now on the list, the second use can do the completing half, and that is what disarms
    // the trigger.
    next->UseObject();
    Frames(1);
    EXPECT_TRUE(next->isTriggered);
    // 3 and 1 have been given, so they are dropped; 4 has not, and its duplicate is returned once.
    EXPECT_EQ(manager->ReturnNonExistObjectives({3, 4, 4, 1}), std::vector<int>{4});
}

TEST_F(ObjectiveManagerTest, ARestoredCompletedObjectiveIsNotListedAndCannotBeGivenAgain) {
    manager->AddObjectiveModel(Corvane::ObjectiveModel(0, 1, true));
    // The saved count of 99 does not match the authored 3, and the row shows 0/3.
    manager->AddObjectiveModel(Corvane::ObjectiveModel(1, 99, false));
    Frames(1);
    EXPECT_FALSE(manager->ContainsObjective(0));
    EXPECT_EQ(Rows(), std::vector<std::string>{"Collect fuses 0/3"}); // the authored count wins
    // The restored completion has to be remembered even though the objective has no row, or this
    // would hand it out a second time.
    manager->AddObjective(0, 3, true); // a trigger after the load
    EXPECT_FALSE(manager->ContainsObjective(0));
    EXPECT_EQ(manager->objectiveCache.size(), 1u);
}

TEST_F(ObjectiveManagerTest, SeveralAtOncePushTheSharedTextAndTheListFollowsShowObjectives) {
    // 99 lies outside the five authored objectives and is passed over, which leaves two rows. As
    // more than one was added, the shared text is pushed.
    manager->AddObjectives({0, 2, 99}, 3, false);
    Frames(1);
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Notices().back(), "New objectives");
    manager->ShowObjectives(false);
    Frames(1);
    // Both objectives are still open, so here the list is hidden by the call alone and not because
    // everything is completed.
    EXPECT_FALSE(list->activeSelf());
    manager->ShowObjectives(true);
    Frames(1);
    EXPECT_TRUE(list->activeSelf());
}

} // namespace
