// Placing UI by screen point (icons over world objects, notices gliding in) and turning an
// element's drawing (a spinner), in the UI model and in the GL overlay's vertices.
#include <cmath>

#include "platform/render/gl/FontAtlas.h"
#include "platform/render/gl/GlResourceCache.h"
#include "platform/render/gl/GlUiCollector.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

class ScreenPlacementTest : public corner::test::UiFixture {
protected:
    // A 1920x1080 reference canvas on the 1280x720 screen: 2/3 of a pixel per unit.
    GameObject* ScaledCanvas() {
        GameObject* go = MakeCanvas("Canvas");
        auto* c = go->GetComponent<Canvas>();
        c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        c->referenceResolution = Vector2(1920, 1080);
        return go;
    }
    GameObject* Child(const char* name, GameObject* parent, Vector2 anchor, Vector2 size) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        auto& rt = RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = anchor;
        rt.sizeDelta = size;
        go->AddComponent<Image>();
        return go;
    }
    static const UIDrawItem* ItemOf(const std::vector<UIDrawItem>& list, GameObject* go) {
        for (const auto& i : list)
            if (&i.graphic->gameObject() == go) return &i;
        return nullptr;
    }
};

void ExpectNear(Vector2 a, Vector2 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST_F(ScreenPlacementTest, SetPositionPutsThePivotOnTheScreenPointWhateverTheAnchorsAndScale) {
    GameObject* canvas = ScaledCanvas();
    GameObject* panel = Child("Panel", canvas, Vector2(1, 1), Vector2(600, 400));
    RectTransform::Of(*panel).anchoredPosition = Vector2(-300, -200);
    // Anchored top-right inside a panel that is itself off centre and scaled up.
    panel->transform().SetLocalScale(Vector3(1.5f, 1.5f, 1));
    GameObject* icon = Child("Icon", panel, Vector2(0, 1), Vector2(64, 64));
    auto& rt = RectTransform::Of(*icon);
    for (Vector2 target : {Vector2(100, 50), Vector2(-20, -20), Vector2(1279.5f, 719)}) {
        rt.SetPosition(target);
        ExpectNear(rt.position(), target);
        const Rect r = rt.screenRect();
        ExpectNear(r.center(), target, 1e-2f); // pivot in the middle
        EXPECT_NEAR(r.width, 64 * 1.5f * 2 / 3.0f, 1e-3);
    }
    rt.SetPosition(Vector2(NAN, 3)); // ignored, nothing spreads
    EXPECT_TRUE(std::isfinite(rt.anchoredPosition.x));
}

TEST_F(ScreenPlacementTest, LocalPositionIsThePivotFromTheParentsPivotInCanvasUnits) {
    GameObject* canvas = ScaledCanvas();
    GameObject* notice = Child("Notice", canvas, Vector2(0.5f, 0), Vector2(400, 80));
    GameObject* graphic = Child("Graphic", notice, Vector2(0, 0), Vector2(300, 60));
    auto& rt = RectTransform::Of(*graphic);
    // Anchored at the notice's bottom-left corner: the notice's pivot is its centre.
    ExpectNear(rt.localPosition(), Vector2(-200, -40));
    const Vector2 before = rt.position();
    rt.SetLocalPosition(Vector2(-200 + 30, -40 - 12));
    ExpectNear(rt.localPosition(), Vector2(-170, -52));
    ExpectNear(rt.position() - before, Vector2(30 * 2 / 3.0f, -12 * 2 / 3.0f));
}

TEST_F(ScreenPlacementTest, ATurnedElementTurnsItsSubtreeAboutItsPivotInTheDrawListAndTheGlQuads) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* spinner = MakeElement("Spinner", canvas, Rect(100, 100, 40, 20));
    RectTransform::Of(*spinner).pivot = Vector2(0.5f, 0.5f);
    RectTransform::Of(*spinner).anchoredPosition = Vector2(120, 110); // centre at (120, 110)
    GameObject* dot = MakeElement("Dot", spinner, Rect(0, 0, 4, 4)); // at the spinner's corner
    RectTransform::Of(*spinner).Rotate(-90); // a quarter turn clockwise

    const auto list = UISystem::Get().DrawList();
    const UIDrawItem* s = ItemOf(list, spinner);
    const UIDrawItem* d = ItemOf(list, dot);
    ASSERT_TRUE(s && d);
    // The rect itself is laid out unturned; the turn maps it.
    ExpectNear(s->turn.Apply(Vector2(120, 110)), Vector2(120, 110));
    ExpectNear(s->turn.Apply(Vector2(140, 110)), Vector2(120, 90)); // right → down
    // The child turns with it: its bottom-left (100, 100) goes to the top-left (110, 130).
    ExpectNear(d->turn.Apply(Vector2(100, 100)), Vector2(110, 130));
    ExpectNear(d->turn.Inverse(d->turn.Apply(Vector2(7, 9))), Vector2(7, 9));

    // The GL overlay's vertices carry the turn: the 40x20 bar stands 20 wide and 40 tall.
    gl::FontAtlas atlas;
    gl::GlResourceCache textures;
    gl::GlUiCollector collector(atlas, textures);
    gl::UiDrawList out;
    spinner->GetComponent<Image>()->color = Color::red();
    dot->SetActive(false);
    collector.CollectOverlay(out, 0);
    ASSERT_EQ(out.vertices.size(), 6u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : out.vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR(maxX - minX, 20, 1e-3);
    EXPECT_NEAR(maxY - minY, 40, 1e-3);
    EXPECT_NEAR((minX + maxX) / 2, 120, 1e-3);
}

TEST_F(ScreenPlacementTest, NestedTurnsAddUpAndRotateKeepsTheAngleBounded) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* outer = MakeElement("Outer", canvas, Rect(0, 0, 100, 100));
    GameObject* inner = MakeElement("Inner", outer, Rect(50, 0, 10, 10));
    RectTransform::Of(*outer).localRotation = 90;
    RectTransform::Of(*inner).localRotation = 90;
    const auto list = UISystem::Get().DrawList();
    const UIDrawItem* i = ItemOf(list, inner);
    ASSERT_TRUE(i);
    EXPECT_NEAR(i->turn.c, -1, 1e-5); // 180° in all
    EXPECT_NEAR(i->turn.s, 0, 1e-5);
    auto& rt = RectTransform::Of(*inner);
    for (int k = 0; k < 1000; ++k) rt.Rotate(-7.5f);
    EXPECT_LT(std::fabs(rt.localRotation), 360.0f);
}

} // namespace
