// Object lifecycle on real objects in a live scene: hook order, activation, execution order,
// deferred destruction, Instantiate and messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Reflect.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Records lifecycle calls in one global list and compares it with the expected sequence. Recorder
// appends its label and the hook's name on each call, Early is the same component with an earlier
// execution order, and Linker holds references for the cloning test. Creating, activating and
// reparenting objects act at once, while Start, Update and destruction need Frames or Seconds.
// Many tests therefore set up, clear the list, run some frames and then compare.
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
    CORNER_COMPONENT(Recorder, Behaviour)
public:
    std::string label = "r";
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void Update() override { g_calls.push_back(label + ".Update"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    void Ping() { g_calls.push_back(label + ".Ping"); }
    // Appends the argument as well, so that a test can tell whether the value arrived.
    void PingWith(int v) { g_calls.push_back(label + ".Ping" + std::to_string(v)); }
};
CORNER_REGISTER(Recorder) {
    t.Field("label", &Recorder::label);
    // Messages are sent by name, so these two are registered. The hooks above are virtual
    // functions and need no entry.
    t.Method("Ping", &Recorder::Ping);
    t.Method("PingWith", &Recorder::PingWith);
}

// Runs before every class of default order.
class Early : public Recorder {
    CORNER_COMPONENT(Early, Recorder)
};
// Lower numbers run first. Label and hooks are inherited, so its calls land in the same list.
CORNER_REGISTER(Early) { t.ExecutionOrder(-100); }

// References to an object, to components and to a list, which are the forms that cloning must
// remap. It registers no methods, so it also serves as a component that ignores messages.
class Linker : public Behaviour {
    CORNER_COMPONENT(Linker, Behaviour)
public:
    Ref<GameObject> child;
    Ref<Transform> outside;
    Ref<Recorder> recorder;
    std::vector<Ref<GameObject>> list;
};
CORNER_REGISTER(Linker) {
    t.Field("child", &Linker::child);
    t.Field("outside", &Linker::outside);
    t.Field("recorder", &Linker::recorder);
    t.Field("list", &Linker::list);
}

// Picks the calls that end in the given hook name and keeps their order, so "Start" yields
// "a.Start" and "b.Start". The length is compared first because the subtraction is unsigned: for
// "r.Ping" and "OnDestroy", 6 - 9 would wrap round and compare would throw.
std::vector<std::string> only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& c : g_calls)
        if (c.size() >= suffix.size() && c.compare(c.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(c);
    return out;
}

class LifecycleTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The list is global and outlives the fixture, so calls from an earlier test would
        // otherwise still be in it.
        g_calls.clear();
    }
    Recorder* Make(const std::string& label, GameObject* go = nullptr) {
        if (!go) go = GameObject::Create(label);
        auto* r = go->AddComponent<Recorder>();
        // On an active object, Awake has already run inside AddComponent and was recorded under
        // the default label "r". Tests that check Awake by label therefore add the component to an
        // inactive object.
        r->label = label;
        return r;
    }
};

TEST_F(LifecycleTest, SceneLoadAwakesEverythingBeforeAnyStartAndStartsBeforeFirstUpdate) {
    WriteAsset("scenes/S.json", R"({"scene":"S","objects":[
        {"name":"A","components":[{"type":"Recorder","label":"a"}]},
        {"name":"B","components":[{"type":"Recorder","label":"b"}]},
        {"name":"Off","active":false,"components":[{"type":"Recorder","label":"off"}]}]})");
    // The scene is loaded by its name, which the build list has to know first.
    WriteAsset("build.json", R"({"scenes":["S"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("S"));
    Frames(2);
    // Awake and OnEnable run as a pair for each object, not as two separate rounds. Over the two
    // frames Start runs once and Update twice, and the inactive object adds nothing.
    std::vector<std::string> expected = {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                         "a.Start", "b.Start",    "a.Update", "b.Update",
                                         "a.Update", "b.Update"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, InactiveObjectsGetNothingUntilActivated) {
    GameObject* go = GameObject::Create("Later");
    // Has to come before the component is added, since on an active object Awake would run right
    // away.
    go->SetActive(false);
    Make("x", go);
    Frames(2);
    EXPECT_TRUE(g_calls.empty());
    go->SetActive(true);
    // Both hooks run inside SetActive, before any frame. Start waits for the next one.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    Frames(1);
    EXPECT_EQ(only("Start").size(), 1u);
    EXPECT_EQ(only("Update").size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNeitherStartedNorUpdated) {
    GameObject* go = GameObject::Create("G");
    // Keeping the object inactive gives the test time to disable the component before its first
    // Awake.
    go->SetActive(false);
    auto* r = Make("d", go);
    r->SetEnabled(false);
    go->SetActive(true);
    Frames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake"}));
    r->SetEnabled(true);
    Frames(1);
    // Enabling does not repeat Awake. The first Start is made up for, ahead of the first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.Start", "d.Update"}));
}

TEST_F(LifecycleTest, ExecutionOrderRunsEarlierClassesFirstWhateverTheCreationOrder) {
    // Created first, so creation order alone would also run it first.
    Make("late");
    auto* e = GameObject::Create("E")->AddComponent<Early>();
    e->label = "early";
    g_calls.clear();
    Frames(1);
    EXPECT_EQ(only("Start"), (std::vector<std::string>{"early.Start", "late.Start"}));
    EXPECT_EQ(only("Update"), (std::vector<std::string>{"early.Update", "late.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    auto* r = Make("gone");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&r->transform());
    Make("kid", child);
    Frames(1);
    Ref<GameObject> ref(&r->gameObject());
    Ref<Recorder> compRef(r);
    g_calls.clear();
    Destroy(&r->gameObject());
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // Tells a reference whose target was destroyed from one that was never set.
    EXPECT_TRUE(compRef.IsDangling());
    // Destroy was called before this frame, yet both objects still get a full Update in it.
    EXPECT_EQ(only("Update").size(), 2u) << "both updated in their last frame";
    // OnDisable for all, then OnDestroy children first.
    EXPECT_EQ(only("OnDestroy"), (std::vector<std::string>{"kid.OnDestroy", "gone.OnDestroy"}));
    // The search includes inactive objects, so a null result means the object is gone and not just
    // switched off.
    EXPECT_EQ(World::Get().FindPath("gone", true), nullptr);
}

TEST_F(LifecycleTest, DestroyWithDelayWaitsScaledTime) {
    auto* r = Make("timed");
    Ref<GameObject> ref(&r->gameObject());
    Destroy(&r->gameObject(), 0.5f);
    // 0.45 is still short of the delay of 0.5, and the further 0.1 brings the total to 0.55. The
    // gap of 0.05 on each side absorbs the length of a frame.
    Seconds(0.45);
    EXPECT_TRUE(ref);
    Seconds(0.1);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    auto* r = Make("c");
    Frames(1);
    // Passing the component instead of its game object limits the destruction to that component.
    Destroy(r);
    Frames(1);
    GameObject* go = World::Get().FindPath("c", true);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(only("OnDestroy").size(), 1u);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheTree) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&root->transform());
    child->transform().SetLocalPosition(Vector3(1, 2, 3));
    auto* rec = Make("inner", child);
    auto* link = root->AddComponent<Linker>();
    link->child = child;
    link->outside = &outside->transform();
    link->recorder = rec;
    // One entry inside the tree and one outside, so remapping must be decided for each element and
    // not for the list as a whole.
    link->list = {Ref<GameObject>(child), Ref<GameObject>(outside)};

    GameObject* clone = Instantiate(*root, Vector3(10, 0, 0), Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name(), "Root(Clone)");
    auto* cl = clone->GetComponent<Linker>();
    ASSERT_NE(cl, nullptr);
    // Only the root's name gets the "(Clone)" suffix. Children keep theirs, so the copy is found
    // under the old name.
    Transform* cchild = clone->transform().Find("Child");
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(cl->child.get(), &cchild->gameObject()) << "inside the tree: the copy";
    EXPECT_EQ(cl->recorder.get(), cchild->gameObject().GetComponent<Recorder>());
    EXPECT_EQ(cl->outside.get(), &outside->transform()) << "outside the tree: unchanged";
    EXPECT_EQ(cl->list[0].get(), &cchild->gameObject());
    EXPECT_EQ(cl->list[1].get(), outside);
    EXPECT_EQ(cchild->gameObject().GetComponent<Recorder>()->label, "inner");
    // The child keeps its local offset under the moved root: (10, 0, 0) + (1, 2, 3) = (11, 2, 3).
    EXPECT_TRUE(cchild->position() == Vector3(11, 2, 3));
    // One call comes from the original recorder and one from its copy, without any frame having
    // run.
    EXPECT_EQ(only("Awake").size(), 2u) << "the clone is awake at once";
}

TEST_F(LifecycleTest, MessagesByNameReachReceiversAndIgnoreTheRest) {
    GameObject* top = GameObject::Create("Top");
    GameObject* mid = GameObject::Create("Mid");
    GameObject* leaf = GameObject::Create("Leaf");
    mid->transform().SetParent(&top->transform());
    leaf->transform().SetParent(&mid->transform());
    Make("top", top);
    Make("leaf", leaf);
    mid->AddComponent<Linker>(); // no receiver: not an error
    g_calls.clear();
    // Starts with the leaf itself and climbs to the root, passing over the middle object, which
    // has no receiver.
    leaf->SendMessageUpwards("Ping");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"leaf.Ping", "top.Ping"}));
    g_calls.clear();
    // Goes the other way, from the object down through its children, and hands the value to the
    // method's int parameter.
    top->BroadcastMessage("PingWith", Variant(7));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"top.Ping7", "leaf.Ping7"}));
    g_calls.clear();
    // Reaches only the object's own components, so the receivers above and below stay silent.
    mid->SendMessage("Ping");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, FindsByNamePathTagAndType) {
    GameObject* a = GameObject::Create("Shop");
    GameObject* b = GameObject::Create("Sign");
    b->transform().SetParent(&a->transform());
    b->SetTag("Open");
    Make("r", b);
    EXPECT_EQ(GameObject::Find("Shop/Sign"), b);
    EXPECT_EQ(GameObject::FindWithTag("Open"), b);
    EXPECT_EQ(FindObjectOfType<Recorder>(), b->GetComponent<Recorder>());
    EXPECT_EQ(a->GetComponentInChildren<Recorder>(), b->GetComponent<Recorder>());
    // The search starts at the object itself, so it finds the sign's own transform and not the
    // shop's.
    EXPECT_EQ(b->GetComponentInParent<Transform>(), &b->transform());
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Shop/Sign"), nullptr) << "finds skip inactive objects";
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Open").empty());
    // The argument asks for inactive objects too, as it does for FindPath below.
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
    EXPECT_EQ(World::Get().FindPath("Shop/Sign", true), b);
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
    GameObject* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* r = Make("moved");
    // One frame gets Start and the first Update out of the way, so the list afterwards holds only
    // what reparenting causes.
    Frames(1);
    g_calls.clear();
    r->transform().SetParent(&parent->transform());
    EXPECT_FALSE(r->gameObject().activeInHierarchy());
    // SetParent calls the hook directly, without waiting for a frame. The component is disabled
    // but not destroyed.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"moved.OnDisable"}));
}

TEST_F(LifecycleTest, DontDestroyOnLoadKeepsAnObjectAcrossSceneLoads) {
    WriteAsset("scenes/One.json", R"({"scene":"One","objects":[{"name":"Local"}]})");
    WriteAsset("scenes/Two.json", R"({"scene":"Two","objects":[]})");
    WriteAsset("build.json", R"({"scenes":["One","Two"]})");
    ASSERT_TRUE(SceneManager::LoadBuildList());
    ASSERT_TRUE(SceneManager::LoadSceneNow("One"));
    auto* keeper = Make("keeper");
    DontDestroyOnLoad(keeper->gameObject());
    // Held as a Ref because the object is about to be destroyed: the Ref then turns empty, where a
    // raw pointer would dangle.
    Ref<GameObject> local(World::Get().FindPath("Local", true));
    // Without this, the later check that the reference is empty would pass even if the object had
    // never been found.
    ASSERT_TRUE(local);
    // Unlike LoadSceneNow, this only requests the load, so the old scene stays active until the
    // frame has run.
    SceneManager::LoadScene("Two");
    EXPECT_EQ(SceneManager::activeSceneName(), "One") << "loads happen at the end of the frame";
    Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
    EXPECT_FALSE(local);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
}

} // namespace
