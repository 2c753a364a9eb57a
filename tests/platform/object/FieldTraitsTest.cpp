// Reflected fields read and written as typed values: what each kind gives back, which values a
// field takes (numbers converted, ranges and reference types checked), and that a refused value
// leaves the field as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/object/Reflect.h"
#include "platform/object/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Reads and writes the fields of a test component through their reflected descriptions instead of
// its members. Crate registers fields of many kinds by name, F looks one up in the type, and Get
// or Set is then given the instance to work on. Set reports refusal through its return value and
// an error text. The tests compare its effect with the real members, so a wrong conversion or a
// half-done write shows.
enum class Aisle { Dairy = 1, Bakery = 4 };
// The values leave a gap on purpose: 2 lies between the members, so refusing it takes a membership
// check and not just a range check.
CORNER_ENUM(Aisle, {"Dairy", Aisle::Dairy}, {"Bakery", Aisle::Bakery});

// A nested record with its own Reflect function. As a field it has parts but no single value, so
// Get gives none and Set refuses.
struct Slot {
    int row = 0;
    static void Reflect(RecordBuilder<Slot>& b) { b.Field("row", &Slot::row); }
};

// The initial values double as expected results: the Get test reads them back unchanged, apart
// from the anchor, which it sets first.
class Crate : public Behaviour {
    CORNER_COMPONENT(Crate, Behaviour)
public:
    bool open = false;
    // Eight bits wide, so that 255 is the largest value and the range check can be tested with
    // small numbers.
    uint8_t stock = 3;
    int64_t serial = 0;
    float weight = 1.5f;
    std::string label = "milk";
    Aisle aisle = Aisle::Dairy;
    Vector3 spot{1, 2, 3};
    Color tint = Color::red();
    LayerMask mask = LayerMask::Nothing();
    // Typed more narrowly than Object, which lets the tests offer an object of the wrong type.
    Ref<Transform> anchor;
    std::vector<int> counts{1, 2};
    Slot slot;
    SceneEvent onEmpty;
};
// F finds fields by these strings, so a member left out here cannot be reached by the tests.
CORNER_REGISTER(Crate) {
    t.Field("open", &Crate::open).Field("stock", &Crate::stock).Field("serial", &Crate::serial);
    t.Field("weight", &Crate::weight).Field("label", &Crate::label).Field("aisle", &Crate::aisle);
    t.Field("spot", &Crate::spot).Field("tint", &Crate::tint).Field("mask", &Crate::mask);
    t.Field("anchor", &Crate::anchor).Field("counts", &Crate::counts).Field("slot", &Crate::slot);
    t.Field("onEmpty", &Crate::onEmpty);
}

class FieldTraitsTest : public corner::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The base SetUp has to run first, as the object is created in the engine it prepares. The
        // game object owns the component, so the pointer is never deleted here.
        crate = GameObject::Create("Crate")->AddComponent<Crate>();
    }
    // The description belongs to the type and not to one crate, which is why Get and Set take the
    // instance as an argument.
    const FieldInfo& F(const char* name) {
        const FieldInfo* f = Crate::StaticType().FindField(name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    Crate* crate = nullptr;
};

TEST_F(FieldTraitsTest, GetGivesEachKindAsAnEngineValue) {
    // The crate's own transform serves as the target, so no second object is needed.
    crate->anchor = Ref<Transform>(&crate->transform());
    EXPECT_EQ(*F("open").Get(crate).Get<bool>(), false);
    // Values come back in the widest form of their kind: whole numbers, enums and masks as
    // int64_t, a float as double. 1.5 is exact in both float and double, so the comparison holds.
    EXPECT_EQ(*F("stock").Get(crate).Get<int64_t>(), 3);
    EXPECT_DOUBLE_EQ(*F("weight").Get(crate).Get<double>(), 1.5);
    EXPECT_EQ(*F("label").Get(crate).Get<std::string>(), "milk");
    EXPECT_EQ(*F("aisle").Get(crate).Get<int64_t>(), 1);
    EXPECT_EQ(*F("spot").Get(crate).Get<Vector3>(), Vector3(1, 2, 3));
    EXPECT_EQ(*F("tint").Get(crate).Get<Color>(), Color::red());
    EXPECT_EQ(*F("mask").Get(crate).Get<int64_t>(), 0);
    // A reference is handed out as Ref<Object>, whatever type the field declares.
    EXPECT_EQ(F("anchor").Get(crate).Get<Ref<Object>>()->get(), &crate->transform());
    for (const char* none : {"counts", "slot", "onEmpty"}) EXPECT_TRUE(F(none).Get(crate).IsNone()) << none;
    EXPECT_EQ(F("spot").Get(crate).ToText(), "(1, 2, 3)");
}

TEST_F(FieldTraitsTest, SetTakesFittingValuesAndConvertsNumbers) {
    std::string error;
    EXPECT_TRUE(F("open").Set(crate, true, error)) << error;
    EXPECT_TRUE(F("stock").Set(crate, 200.0, error)) << error; // a whole float is a whole number
    // 2 to the power of 40 does not fit in 32 bits, so a conversion through int would lose it.
    EXPECT_TRUE(F("serial").Set(crate, int64_t{1} << 40, error)) << error;
    EXPECT_TRUE(F("weight").Set(crate, 7, error)) << error; // a whole number is a number
    EXPECT_TRUE(F("label").Set(crate, "eggs", error)) << error;
    EXPECT_TRUE(F("aisle").Set(crate, 4, error)) << error;
    EXPECT_TRUE(F("spot").Set(crate, Vector3(4, 5, 6), error)) << error;
    // All 32 bits set, passed as a 64-bit number: in a 32-bit int the same bits would read as -1,
    // which the next test expects to be refused.
    EXPECT_TRUE(F("mask").Set(crate, int64_t{0xFFFFFFFF}, error)) << error;
    // Passed as a plain Object pointer, so the field must check the object's actual type before
    // taking it.
    EXPECT_TRUE(F("anchor").Set(crate, static_cast<Object*>(&crate->transform()), error)) << error;
    EXPECT_TRUE(crate->open);
    EXPECT_EQ(crate->stock, 200);
    EXPECT_EQ(crate->serial, int64_t{1} << 40);
    EXPECT_FLOAT_EQ(crate->weight, 7.0f);
    EXPECT_EQ(crate->label, "eggs");
    EXPECT_EQ(crate->aisle, Aisle::Bakery);
    EXPECT_EQ(crate->spot, Vector3(4, 5, 6));
    EXPECT_EQ(crate->mask.value, 0xFFFFFFFFu);
    EXPECT_EQ(crate->anchor.get(), &crate->transform());
    EXPECT_TRUE(F("anchor").Set(crate, FieldValue(), error)) << error; // none clears a reference
    EXPECT_EQ(crate->anchor.get(), nullptr);
}

TEST_F(FieldTraitsTest, SetRefusesValuesThatDoNotFitAndKeepsTheField) {
    struct Case {
        const char* field;
        FieldValue value;
        const char* message;
    };
    // The values sit just outside what fits: 256 is one above the range of stock and -1 one below.
    // 2.5 is not rounded, the string "3" is not parsed and 1 does not become true. The game object
    // is an Object but not a Transform.
    const std::vector<Case> cases = {
        {"open", 1, "expected true or false"},
        {"stock", 256, "number out of range"},
        {"stock", -1, "number out of range"},
        {"stock", 2.5, "expected a whole number"},
        {"stock", "3", "expected a whole number"},
        {"weight", "heavy", "expected a number"},
        {"weight", std::numeric_limits<double>::infinity(), "expected a finite number"},
        {"label", 3, "expected a string"},
        {"aisle", 2, "value 2 is not a member of Aisle"},
        {"spot", Vector2(1, 2), "expected a Vector3"},
        {"mask", -1, "number out of range"},
        {"anchor", static_cast<Object*>(&crate->gameObject()), "not of the field's type"},
        {"counts", 1, "no single value"},
        {"slot", 1, "no single value"},
        {"onEmpty", 1, "no single value"},
    };
    // Taken before the loop, so that a refused value that was stored anyway shows up as a
    // difference afterwards.
    const bool open = crate->open;
    const uint8_t stock = crate->stock;
    const float weight = crate->weight;
    const std::string label = crate->label;
    const Aisle aisle = crate->aisle;
    const Vector3 spot = crate->spot;
    const uint32_t mask = crate->mask.value;
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(F(c.field).Set(crate, c.value, error)) << c.field;
        // Looks for a fragment only, so the error may carry further text around it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.field << ": " << error;
    }
    EXPECT_EQ(crate->open, open);
    EXPECT_EQ(crate->stock, stock);
    EXPECT_EQ(crate->weight, weight);
    EXPECT_EQ(crate->label, label);
    EXPECT_EQ(crate->aisle, aisle);
    EXPECT_EQ(crate->spot, spot);
    EXPECT_EQ(crate->mask.value, mask);
    EXPECT_EQ(crate->anchor.get(), nullptr);
}

} // namespace
