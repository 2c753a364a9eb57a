// Price tags: the set-price button shows while the pointer is on the product's tag, and reveals
// the product's slider; the wine handler answers to the egg tag too.
#include <gtest/gtest.h>

#include "platform/app/Screen.h"
#include "platform/input/Input.h"
#include "platform/object/LayerMask.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "store/customers/ApplePriceHandler.h"
#include "store/customers/EggPriceHandler.h"
#include "store/customers/WinePriceHandler.h"
#include "tests/store/customers/CustomersFixture.h"

namespace corner::test {
namespace {

using engine::GameObject;
using engine::Vector3;

class PriceTagHandlerTest : public CustomersFixture {
protected:
    void SetUp() override {
        CustomersFixture::SetUp();
        engine::Screen::SetResolution(1280, 720, false);
        MainCamera({0, 1.5f, 0}, {0, 1.5f, 5});
        Box("EggTag", {0, 1.5f, 4}, {0.4f, 0.2f, 0.05f}, "EggP");
        Box("AppleTag", {3, 1.5f, 4}, {0.4f, 0.2f, 0.05f}, "AppleP");
        egg = Handler<store::EggPriceHandler>("Egg");
        wine = Handler<store::WinePriceHandler>("Wine");
        apple = Handler<store::ApplePriceHandler>("Apple");
        Frames(1);
    }
    template <class H> H* Handler(const std::string& name) {
        auto* h = GameObject::Create(name + "Prices")->AddComponent<H>();
        h->button = GameObject::Create(name + "SetPrice");
        h->button->template AddComponent<engine::Button>();
        h->slider = GameObject::Create(name + "Slider")->AddComponent<engine::Slider>();
        return h;
    }
    // The pointer on the screen point of a world position.
    void PointAt(Vector3 world) {
        engine::Vector2 p;
        ASSERT_TRUE(engine::Camera::main()->ScreenPointOf(world, p));
        engine::Input::QueueMousePosition(p);
        Frames(1);
    }
    static bool Shown(store::PriceTagHandler* h) { return h->button->activeSelf(); }

    store::PriceTagHandler* egg = nullptr;
    store::PriceTagHandler* wine = nullptr;
    store::PriceTagHandler* apple = nullptr;
};

TEST_F(PriceTagHandlerTest, TheEggTagShowsTheEggAndTheWineButtonsEachRevealingItsSlider) {
    EXPECT_FALSE(egg->slider->gameObject().activeSelf()); // hidden at the scene start
    PointAt({0, 1.5f, 4});
    EXPECT_TRUE(Shown(egg));
    EXPECT_TRUE(Shown(wine));
    EXPECT_FALSE(Shown(apple));
    wine->button->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(wine->slider->gameObject().activeSelf());
    EXPECT_FALSE(egg->slider->gameObject().activeSelf());
    EXPECT_FALSE(Shown(wine));
    PointAt({3, 1.5f, 4});
    EXPECT_TRUE(Shown(apple));
    EXPECT_FALSE(Shown(egg));
    // The revealed slider stays; pointing at nothing hides every button.
    PointAt({-3, 1.5f, 4});
    EXPECT_FALSE(Shown(apple));
    EXPECT_TRUE(wine->slider->gameObject().activeSelf());
}

TEST_F(PriceTagHandlerTest, ATagBeyondTheReachOfTenUnitsShowsNothing) {
    engine::Camera::main()->transform().SetPosition({0, 1.5f, -6.5f});
    PointAt({0, 1.5f, 4});
    EXPECT_FALSE(Shown(egg));
    engine::Camera::main()->transform().SetPosition({0, 1.5f, -5.5f});
    PointAt({0, 1.5f, 4});
    EXPECT_TRUE(Shown(egg));
}

TEST_F(PriceTagHandlerTest, AShelfVolumeOnIgnoreRaycastDoesNotShadowTheTag) {
    // The shelf's trigger volume spans the floor in front of the shelf and the tag inside it.
    GameObject* volume = Box("ShelfVolume", {0, 1.5f, 3}, {3, 3, 3}, "", true);
    volume->SetLayer(engine::Layers::IgnoreRaycast);
    PointAt({0, 1.5f, 4});
    EXPECT_TRUE(Shown(egg));
    // Any other collider in front of the tag still hides it.
    volume->SetLayer(0);
    PointAt({0, 1.5f, 4});
    EXPECT_FALSE(Shown(egg));
}

} // namespace
} // namespace corner::test
