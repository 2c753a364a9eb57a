/*
 * Keeps a scene's objectives and presents them as rows, notices and sounds. buildCatalogue turns
 * the authored list into shared records once; AddObjective and AddObjectives look an ID up there,
 * put the record into objectiveCache through addRow and push a notice. Completion steps change the
 * record, and Update copies that state to the row texts and hides the list when nothing is open.
 * Records completed while listed stay in objectiveCache, which is how a second giving is refused
 * and CheckObjective can answer.
 */
#include "kit/ui/ObjectiveManager.h"

#include <algorithm>

#include "kit/core/ScriptManager.h"
#include "kit/ui/Notification.h"
#include "kit/ui/ObjectivesScriptable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Text.h"

namespace Corvane {

CORNER_REGISTER(ObjectiveManager) {
    t.Field("SceneObjectives", &ObjectiveManager::SceneObjectives);
    t.Field("ObjectivesUI", &ObjectiveManager::ObjectivesUI);
    t.Field("PushObjectivesUI", &ObjectiveManager::PushObjectivesUI);
    t.Field("ObjectivePrefab", &ObjectiveManager::ObjectivePrefab);
    t.Field("PushObjectivePrefab", &ObjectiveManager::PushObjectivePrefab);
    t.Field("CompleteTime", &ObjectiveManager::CompleteTime);
    t.Field("isUppercased", &ObjectiveManager::isUppercased);
    t.Field("multipleObjectivesText", &ObjectiveManager::multipleObjectivesText);
    t.Field("newObjective", &ObjectiveManager::newObjective);
    t.Field("completeObjective", &ObjectiveManager::completeObjective);
    t.Field("volume", &ObjectiveManager::volume);
    t.Field("objShown", &ObjectiveManager::objShown);
    t.Method("ShowObjectives", &ObjectiveManager::ShowObjectives);
}

namespace {

// A row's text is looked for under its first child; a row without children has to carry the Text
// itself. The result may be null, so callers test it.
engine::Text* rowText(engine::GameObject& row) {
    const auto& children = row.transform().children();
    if (children.empty()) return row.GetComponent<engine::Text>();
    return children.front()->gameObject().GetComponentInChildren<engine::Text>(true);
}

} // namespace

std::string ObjectiveManager::FormatObjective(const ObjectiveModel& m) {
    const auto opens = std::count(m.objectiveText.begin(), m.objectiveText.end(), '{');
    const auto closes = std::count(m.objectiveText.begin(), m.objectiveText.end(), '}');
    // With 1 of 3 steps done, "Find {0}/{1}" becomes "Find 1/3". The braces are only counted, so a
    // text with {0} alone is shown raw.
    if (opens >= 2 && closes >= 2) return engine::Format(m.objectiveText, m.completion, m.toComplete);
    return m.objectiveText;
}

void ObjectiveManager::buildCatalogue() {
    if (catalogueBuilt_) return;
    // Building again would replace the records and drop their progress, so later calls return
    // early.
    catalogueBuilt_ = true;
    objectives.clear();
    if (SceneObjectives)
        for (const Objective& o : SceneObjectives->Objectives)
            objectives.push_back(
                std::make_shared<ObjectiveModel>(o.objectiveID, o.completeCount, o.objectiveText));
}

void ObjectiveManager::Start() {
    buildCatalogue();
    if (ScriptManager* scripts = ScriptManager::Instance()) soundEffects = scripts->SoundEffects;
    objShown = true;
}

void ObjectiveManager::showList(bool show) {
    if (ObjectivesUI && ObjectivesUI->activeSelf() != show) ObjectivesUI->SetActive(show);
}

void ObjectiveManager::Update() {
    // An empty list counts as not open, so the panel is also hidden before the first objective is
    // given.
    const bool open = std::any_of(objectiveCache.begin(), objectiveCache.end(),
                                  [](const Record& r) { return !r->isCompleted; });
    if (!objShown || !open) {
        showList(false);
        return;
    }
    showList(true);
    // Texts are rewritten in every Update that shows the list, so a changed completion needs no
    // separate refresh of its row.
    for (const Record& r : objectiveCache)
        if (r->objective)
            if (engine::Text* text = rowText(*r->objective)) text->text = FormatObjective(*r);
}

ObjectiveManager::Record ObjectiveManager::catalogue(int id) {
    // A trigger the player stands in fires in the first physics step, before this component's
    // Start: the catalogue is built on first use.
    buildCatalogue();
    // Hands out the shared record itself, so a caller's change reaches the catalogue; an unknown
    // ID gives null, which callers must test.
    for (const Record& r : objectives)
        if (r->identifier == id) return r;
    return nullptr;
}

void ObjectiveManager::addRow(const Record& record) {
    // Without a prefab or panel the objective gets no row but is still tracked.
    if (ObjectivePrefab && ObjectivesUI) {
        engine::GameObject* row =
            engine::Instantiate(*ObjectivePrefab, &ObjectivesUI->transform());
        row->SetActive(true);
        if (engine::Text* text = rowText(*row)) text->text = record->objectiveText;
        record->objective = row;
    }
    objectiveCache.push_back(record);
}

bool ObjectiveManager::ContainsObjective(int ID) const {
    return std::any_of(objectiveCache.begin(), objectiveCache.end(),
                       [&](const Record& r) { return r->identifier == ID; });
}

bool ObjectiveManager::CheckObjective(int ID) const {
    return std::any_of(objectiveCache.begin(), objectiveCache.end(),
                       [&](const Record& r) { return r->identifier == ID && r->isCompleted; });
}

std::vector<int> ObjectiveManager::ReturnNonExistObjectives(const std::vector<int>& ids) const {
    std::vector<int> out;
    // Keeps the order and drops repeats: {5, 2, 5} with neither given returns {5, 2}.
    for (int id : ids)
        if (!ContainsObjective(id) && std::find(out.begin(), out.end(), id) == out.end())
            out.push_back(id);
    return out;
}

void ObjectiveManager::AddObjective(int objectiveID, float time, bool sound) {
    if (ContainsObjective(objectiveID)) return; // given already (open or completed)
    Record record = catalogue(objectiveID);
    // PreCompleteObjective or a restored model can complete a record before it is given; it is
    // then not handed out.
    if (!record || record->isCompleted) return;
    addRow(record);
    PushObjectiveText(FormatObjective(*record), time, isUppercased);
    if (sound) PlaySound(newObjective.get());
}

void ObjectiveManager::AddObjectives(const std::vector<int>& objectivesID, float time, bool sound) {
    int added = 0;
    Record last;
    for (int id : objectivesID) {
        // addRow has already stored the earlier IDs of this call, so a repeat is skipped too: {4,
        // 4, 7}, all known and new, adds two and pushes one shared message.
        if (ContainsObjective(id)) continue;
        Record record = catalogue(id);
        if (!record || record->isCompleted) continue;
        addRow(record);
        last = record;
        ++added;
    }
    if (added == 0) return;
    PushObjectiveText(added > 1 ? multipleObjectivesText : last->objectiveText, time,
                      isUppercased);
    if (sound) PlaySound(newObjective.get());
}

void ObjectiveManager::AddObjectiveModel(const ObjectiveModel& model) {
    auto fresh = std::make_shared<ObjectiveModel>(model.identifier, model.toComplete,
                                                  model.isCompleted);
    Record authored = catalogue(model.identifier);
    // The constructor used above leaves the text empty, so the catalogue supplies it, and its step
    // count replaces the passed one. With no authored record the text stays empty.
    if (authored) {
        fresh->objectiveText = authored->objectiveText;
        fresh->toComplete = authored->toComplete;
        fresh->completion = authored->completion;
    }
    if (model.isCompleted) {
        // Not listed again, and no trigger may give it again.
        if (authored) authored->isCompleted = true;
        return;
    }
    if (ContainsObjective(model.identifier)) return;
    addRow(fresh);
}

void ObjectiveManager::CompleteObjective(int ID, bool sound) {
    for (const Record& r : objectiveCache) {
        if (r->identifier != ID) continue;
        r->completion += 1;
        // With toComplete 3, the first two calls only raise completion and the third completes the
        // objective and destroys its row. A count of 0 or 1 completes on the first call.
        if (r->completion >= r->toComplete) {
            r->isCompleted = true;
            if (r->objective) engine::Destroy(r->objective.get());
            PushObjectiveText("Objective Updated", CompleteTime, false);
            if (sound) PlaySound(completeObjective.get());
        }
    }
}

void ObjectiveManager::PreCompleteObjective(int ID) {
    buildCatalogue();
    // Works on the catalogue, so steps count even for an objective the player has not been given.
    for (const Record& r : objectives) {
        if (r->identifier != ID) continue;
        r->completion += 1;
        if (r->completion >= r->toComplete) {
            r->isCompleted = true;
            PushObjectiveText("Objective Pre-Completed", CompleteTime, false);
            PlaySound(completeObjective.get());
        }
    }
}

void ObjectiveManager::ShowObjectives(bool show) {
    objShown = show;
    // Takes effect at once, but a shown list lasts only until the next Update if no objective is
    // open.
    showList(show);
}

void ObjectiveManager::PushObjectiveText(const std::string& text, float time, bool upper) {
    if (!PushObjectivePrefab || !PushObjectivesUI) return;
    engine::GameObject* notice =
        engine::Instantiate(*PushObjectivePrefab, &PushObjectivesUI->transform());
    notice->SetActive(true);
    if (auto* n = notice->GetComponent<Notification>()) n->SetMessage(text, time, nullptr, upper);
}

void ObjectiveManager::PlaySound(engine::AudioClip* audio) {
    // Start fetches soundEffects; while it is unset, requests are dropped silently.
    if (audio && soundEffects) soundEffects->PlayOneShot(audio, volume);
}

} // namespace Corvane
