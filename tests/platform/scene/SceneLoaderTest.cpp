// Scene and template files: building objects with fields and references, one clear message per
// problem, and scene switching (synchronous at the end of the frame, asynchronous with progress).
#include <gtest/gtest.h>

#include "platform/object/Reflect.h"
#include "platform/scene/SceneLoader.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Builds scenes and templates from JSON and checks the resulting objects, the error messages and
// which scene is active afterwards. Shelf is a component with fields of many kinds, registered by
// name so that JSON can set them, and its Ping gives scene events something to count. Tests of a
// single document go through the fixture's Load, which activates the scene only if it had no
// errors. Tests of scene switching write scene files and a build list, call LoadBuildList, and
// then run frames, because a requested switch waits for the end of the frame.
enum class Mood { Calm, Angry };
// These strings are what JSON may say for a Mood; any other text, such as "Happy", is reported as
// not being a member.
CORNER_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry});

struct Task {
    std::string title;
    int reward = 0;
    // Describes the record by name, which is what lets a vector of Task be a field: each JSON
    // object in "tasks" fills one Task through these entries.
    static void Reflect(RecordBuilder<Task>& b) {
        b.Field("title", &Task::title).Field("reward", &Task::reward);
    }
};

// The plain defaults differ from the values the first test loads (1.5 against 2.25, Calm against
// Angry), so a field the loader skipped would show.
class Shelf : public Behaviour {
    CORNER_COMPONENT(Shelf, Behaviour)
public:
    float price = 1.5f;
    int count = 0;
    bool open = false;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 spot;
    Quaternion turn;
    Color tint;
    LayerMask mask;
    Ref<GameObject> pack;
    Ref<Transform> anchor;
    Ref<Shelf> neighbour;
    std::vector<Ref<Transform>> positions;
    std::vector<Task> tasks;
    SceneEvent onFull;
    // Not registered as a field below; only Ping changes it.
    int pings = 0;
    void Ping() { ++pings; }
};
// The names given here are the keys JSON has to use. A key without an entry, such as "prise", is
// an error and is not ignored.
CORNER_REGISTER(Shelf) {
    t.Field("price", &Shelf::price).Field("count", &Shelf::count).Field("open", &Shelf::open);
    t.Field("label", &Shelf::label).Field("mood", &Shelf::mood).Field("spot", &Shelf::spot);
    t.Field("turn", &Shelf::turn).Field("tint", &Shelf::tint).Field("mask", &Shelf::mask);
    t.Field("pack", &Shelf::pack).Field("anchor", &Shelf::anchor);
    t.Field("neighbour", &Shelf::neighbour).Field("positions", &Shelf::positions);
    t.Field("tasks", &Shelf::tasks).Field("onFull", &Shelf::onFull);
    // Makes Ping callable by name from a scene event; a name that is not registered, such as
    // "Pong", is refused when the scene loads.
    t.Method("Ping", &Shelf::Ping);
}

class SceneLoaderTest : public corner::test::EngineFixture {
protected:
    // Loads the text into a new scene and passes the loader's verdict on, leaving the messages in
    // errors. A refused scene is neither made active nor activated.
    bool Load(const std::string& text, std::vector<std::string>& errors) {
        Scene* s = World::Get().CreateScene("L", -1, "");
        bool ok = SceneLoader::LoadSceneText(text, "test.json", *s, errors);
        if (ok) {
            World::Get().SetActiveScene(s);
            World::Get().ActivateScene(*s);
        }
        return ok;
    }
};

TEST_F(SceneLoaderTest, BuildsObjectsWithEveryFieldKindAndReference) {
    // Has to be on disk before the load, since the scene uses this template twice: as the value of
    // "pack" and as the source of the object "Delivered".
    WriteAsset("templates/MilkPack.json", R"({"template":"MilkPack","object":
        {"name":"MilkPack","tag":"Pack","children":[{"name":"Item","tag":"MilkChild"}]}})");
    std::vector<std::string> errors;
    // Milk refers to Store/Eggs, which comes later in the text, so the load succeeds only if
    // references are resolved after the objects have been built.
    ASSERT_TRUE(Load(R"({"scene":"L","objects":[
      {"name":"Store","layer":"UI","position":[1,2,3],"rotation":[0,90,0],"children":[
        {"name":"Rack","children":[{"name":"P0"},{"name":"P1"}]},
        {"name":"Milk","tag":"Shelf","components":[{"type":"Shelf",
          "price":2.25,"count":3,"open":true,"label":"Milk","mood":"Angry","spot":[1,0,2],
          "turn":[0,180,0],"tint":"#FF000080","mask":["Default","UI"],
          "pack":"template:MilkPack","anchor":"Store/Rack","neighbour":"Store/Eggs#Shelf",
          "positions":["Store/Rack/P0","Store/Rack/P1"],
          "tasks":[{"title":"Stock","reward":5}],
          "onFull":[{"target":"Store/Eggs#Shelf","method":"Ping"},
                    {"target":"Store/Rack","method":"SetActive","arg":false}]}]},
        {"name":"Eggs","components":[{"type":"Shelf","enabled":false}]}]},
      {"template":"MilkPack","name":"Delivered","position":[5,0,0]}]})",
                     errors));
    // Reached only when the load succeeded, so this catches messages reported in spite of success.
    for (auto& e : errors) ADD_FAILURE() << e;
    GameObject* milk = GameObject::Find("Store/Milk");
    ASSERT_NE(milk, nullptr);
    auto* s = milk->GetComponent<Shelf>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->price, 2.25f);
    EXPECT_EQ(s->count, 3);
    EXPECT_TRUE(s->open);
    EXPECT_EQ(s->label, "Milk");
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_TRUE(s->spot == Vector3(1, 0, 2));
    // Three numbers for a rotation are Euler angles in degrees.
    EXPECT_TRUE(s->turn == Quaternion::Euler(0, 180, 0));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s->tint.a, 128 / 255.0f, 1e-3);
    // The mask is written as layer names and stored as bits: Default is layer 0 and UI is layer 5,
    // which gives 1 + 32 = 33.
    EXPECT_EQ(s->mask.value, (1u << 0) | (1u << 5));
    ASSERT_TRUE(s->pack);
    // The field holds the template itself, not an object made from it.
    EXPECT_TRUE(s->pack->isTemplate());
    // A path without "#" is enough for a Transform field: it yields the transform of the object
    // named.
    EXPECT_EQ(s->anchor.get(), &GameObject::Find("Store/Rack")->transform());
    ASSERT_TRUE(s->neighbour);
    // "#Shelf" picks the component on that object, and being disabled does not stop it from being
    // found.
    EXPECT_FALSE(s->neighbour->enabled());
    ASSERT_EQ(s->positions.size(), 2u);
    EXPECT_EQ(s->positions[1]->gameObject().name(), "P1");
    ASSERT_EQ(s->tasks.size(), 1u);
    EXPECT_EQ(s->tasks[0].reward, 5);
    EXPECT_EQ(GameObject::Find("Store")->layer(), 5);
    EXPECT_TRUE(milk->transform().position() == Vector3(1, 2, 3)) << "child at the parent's origin";

    // Both listeners run in this one call: Ping on the eggs' shelf and SetActive with the stored
    // argument false on the rack.
    s->onFull.Invoke();
    EXPECT_EQ(s->neighbour->pings, 1);
    // Find passes over inactive objects, so null here means that the rack was switched off.
    EXPECT_EQ(GameObject::Find("Store/Rack"), nullptr) << "SetActive(false) was called";

    GameObject* delivered = GameObject::Find("Delivered");
    ASSERT_NE(delivered, nullptr);
    // The tag and the child come from the template, while the name and the position come from the
    // scene's own entry.
    EXPECT_EQ(delivered->tag(), "Pack");
    EXPECT_NE(delivered->transform().Find("Item"), nullptr);
    EXPECT_TRUE(delivered->transform().position() == Vector3(5, 0, 0));
}

TEST_F(SceneLoaderTest, ReportsEveryProblemOnceWithFileObjectComponentAndField) {
    struct Case {
        const char* scene;
        const char* message;
    } cases[] = {
        {R"({"objects":[{"name":"A",}]})", "test.json: JSON syntax error at line 1"},
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "test.json: A: unknown component type 'Nope'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","prise":1}]}]})", "test.json: A: Shelf: unknown field 'prise'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","count":"three"}]}]})", "test.json: A: Shelf: field 'count': expected a whole number"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","anchor":"B/C"}]}]})", "test.json: A: Shelf: field 'anchor': reference 'B/C' names nothing"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","mood":"Happy"}]}]})", "'Happy' is not a member of Mood"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","pack":"template:Missing"}]}]})", "template 'Missing' not found"},
        {R"({"objects":[{"name":"A","components":[{"type":"Shelf","onFull":[{"target":"A#Shelf","method":"Pong"}]}]}]})", "Shelf has no method 'Pong'"},
        {R"({"objects":[{"name":"A","colour":"red"}]})", "test.json: A: unknown key 'colour'"},
    };
    for (auto& c : cases) {
        // A fresh list for each scene, so the count below belongs to this scene alone.
        std::vector<std::string> errors;
        EXPECT_FALSE(Load(c.scene, errors)) << c.scene;
        // Every scene above has exactly one mistake, so a second message would mean it was
        // reported twice. The assert also guards errors[0] below.
        ASSERT_EQ(errors.size(), 1u) << c.scene;
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    EXPECT_EQ(World::Get().FindPath("A", true), nullptr) << "a scene with errors leaves nothing behind";
}

TEST_F(SceneLoaderTest, SeveralProblemsAreAllReported) {
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(R"({"objects":[{"name":"A","components":[{"type":"Shelf","prise":1,"count":true}]},
                                       {"name":"B","components":[{"type":"Nope"}]}]})",
                      errors));
    // One each for the unknown field "prise", the count that is not a number and the unknown type
    // "Nope": the loader carries on after an error, even within the same component.
    EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SceneLoaderTest, SceneLoadsHappenAtTheEndOfTheFrameAndTheLastRequestWins) {
    WriteAsset("scenes/A.json", R"({"objects":[{"name":"InA"}]})");
    WriteAsset("scenes/B.json", R"({"objects":[{"name":"InB"}]})");
    WriteAsset("scenes/C.json", R"({"objects":[{"name":"InC"}]})");
    WriteAsset("build.json", R"({"scenes":["A","B","C"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    // Switches at once, without a frame, so there is a current scene for the requests below to
    // replace.
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    SceneManager::LoadScene("B");
    // Build indices start at 0, so 2 is "C". This request replaces the one for "B", which is never
    // shown.
    SceneManager::LoadScene(2);
    // Still the same frame, so the old scene has to be intact.
    EXPECT_NE(GameObject::Find("InA"), nullptr);
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "C");
    EXPECT_EQ(SceneManager::activeSceneBuildIndex(), 2);
    EXPECT_EQ(GameObject::Find("InA"), nullptr);
    EXPECT_NE(GameObject::Find("InC"), nullptr);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    WriteAsset("scenes/A.json", R"({"objects":[]})");
    WriteAsset("scenes/B.json", R"({"objects":[{"name":"InB"}]})");
    WriteAsset("build.json", R"({"scenes":["A","B"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_TRUE(op);
    // Has to be cleared before a frame runs, or the load could go on to activate the scene by
    // itself.
    op->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Frames(3);
    // 0.9 means that loading is done and only the activation is left; the old scene stays active
    // however many frames pass.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::activeSceneName(), "B");
}

TEST_F(SceneLoaderTest, ASceneWithErrorsDoesNotStartAndTheOldOneStays) {
    WriteAsset("scenes/A.json", R"({"objects":[{"name":"InA"}]})");
    WriteAsset("scenes/Bad.json", R"({"objects":[{"name":"X","components":[{"type":"Nope"}]}]})");
    WriteAsset("build.json", R"({"scenes":["A","Bad"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    // Starts only after A has loaded, so the messages checked below come from the attempt to load
    // Bad.
    LogCapture log;
    SceneManager::LoadScene("Bad");
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "A");
    EXPECT_TRUE(log.Contains(LogType::Error, "unknown component type 'Nope'"));
    // Two things are logged: the cause, and the consequence that the scene does not start.
    EXPECT_TRUE(log.Contains(LogType::Error, "does not start"));
}

TEST_F(SceneLoaderTest, AssetReferencesMayNotLeaveTheAssetsFolder) {
    std::vector<std::string> errors;
    std::string error;
    // The smallest Object that can serve as the type argument of Load; it borrows GameObject's
    // type information, and no instance of it is made here.
    struct Anything : Object {
        const TypeInfo& GetType() const override { return GameObject::StaticType(); }
        const std::string& name() const override { static std::string n; return n; }
    };
    EXPECT_EQ(Assets::Load<Anything>("../../etc/passwd", error), nullptr);
    // The message has to name the folder rule, which tells this refusal apart from that of a file
    // that merely does not exist.
    EXPECT_NE(error.find("inside the assets folder"), std::string::npos);
}

} // namespace
