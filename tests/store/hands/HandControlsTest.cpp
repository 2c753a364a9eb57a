// The on-screen pick-up and drop controls of the real "GamePlay" scene: with touch controls shown,
// tapping them carries and drops a delivered pack through the same key E the keyboard raises.
#include <gtest/gtest.h>

#include "app/QaRunner.h"
#include "platform/ui/touch/TouchControls.h"
#include "tests/support/GameFixture.h"
#include "tests/support/QaScript.h"

namespace corner::test {
namespace {

class HandControlsTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::TouchControls::SetVisible(true);
    }
    void TearDown() override {
        engine::TouchControls::SetVisible(false);
        GameFixture::TearDown();
    }
};

TEST_F(HandControlsTest, TappingPickUpAndDropCarriesAPack) {
    const char* script = R"(
scene GamePlay
prefs set Cash float 50
frames 2
click Canvas/OrdersButton
click Canvas/OrdersBoard/Rows/Milk/Plus
click Canvas/OrdersBoard/Rows/Milk/Buy
click Canvas/OrdersBoard/Close
wait 1
expect active HandControls/PickUp false
teleport Player -2.7 0.95 0
look at MilkPack(Clone)
frames 2
expect active HandControls/PickUp true
expect active HandControls/Drop false
click HandControls/PickUp
expect active HandControls/PickUp false
expect active HandControls/Drop true
teleport Player -3.4 0.95 -1.5
look at Shelves/MilkShelf/Rack/Pos1
wait 0.5
expect active Canvas/PlaceButtons/Milk true
click HandControls/Drop
expect active HandControls/Drop false
wait 1
expect near MilkPack(Clone) -4.4 0.125 -1.5 0.3
)";
    std::string out;
    int rc = RunQaScript(script, options, out, "hand_controls.qa");
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find("0 failed"), std::string::npos) << out;
}

} // namespace
} // namespace corner::test
