// Pointer routing through the real event system: clicks on buttons, what blocks them,
// topmost hit-testing across canvases, drag-and-drop order, touches as pointers, selection.
#include <string>
#include <vector>

#include "platform/input/Cursor.h"
#include "platform/object/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UISystem.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;

namespace {

// Shared by the handler components, which have no link to the fixture. SetUp empties it so that no
// test sees another's events.
std::vector<std::string> g_events;

// Logs every pointer event it gets as "name:Event".
class PointerLog : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IDropHandler,
                   public IScrollHandler {
    CORNER_COMPONENT(PointerLog, Behaviour)
public:
    void Log(const char* what) { g_events.push_back(gameObject().name() + ":" + what); }
    void OnPointerEnter(PointerEventData&) override { Log("Enter"); }
    void OnPointerExit(PointerEventData&) override { Log("Exit"); }
    void OnPointerDown(PointerEventData&) override { Log("Down"); }
    void OnPointerUp(PointerEventData&) override { Log("Up"); }
    void OnPointerClick(PointerEventData&) override { Log("Click"); }
    void OnBeginDrag(PointerEventData&) override { Log("BeginDrag"); }
    void OnDrag(PointerEventData&) override { Log("Drag"); }
    void OnEndDrag(PointerEventData&) override { Log("EndDrag"); }
    void OnDrop(PointerEventData&) override { Log("Drop"); }
    void OnScroll(PointerEventData& e) override {
        // The scroll amount becomes part of the event name as a whole number, so a delta of 3 is
        // logged as "Scroll3".
        Log(("Scroll" + std::to_string(static_cast<int>(e.scrollDelta.y))).c_str());
    }
};
CORNER_REGISTER(PointerLog) {}

// Receives only drops, like an inventory slot.
class DropSlot : public Behaviour, public IDropHandler {
    CORNER_COMPONENT(DropSlot, Behaviour)
public:
    void OnDrop(PointerEventData& e) override {
        g_events.push_back(gameObject().name() + ":Drop(" +
                           (e.pointerDrag ? e.pointerDrag->name() : std::string("none")) + ")");
    }
};
CORNER_REGISTER(DropSlot) {}

class EventSystemTest : public corner::test::UiFixture {
protected:
    // One test below also calls this itself, once per case, so it has to build everything anew and
    // can't count on running only once.
    void SetUp() override {
        UiFixture::SetUp();
        g_events.clear();
        canvas = MakeCanvas("Canvas");
        buttonGo = MakeElement("Buy", canvas, Rect(100, 100, 200, 80));
        button = buttonGo->AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* canvas = nullptr;
    GameObject* buttonGo = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemTest, PressAndReleaseOverAButtonClicksItOnce) {
    Press({150, 120});
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    // The press alone changes the button's state; the click is counted on release over the same
    // button.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Pressed);
    Release({160, 130});
    EXPECT_EQ(clicks, 1);
    // Further frames with no new input must not repeat the click.
    Frames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), buttonGo);

    // The button covers (100, 100) to (300, 180), so this point lies just inside its far corner.
    Click({299, 179}); // the QA runner's way: move, down one frame, up the next
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, WhatKeepsAButtonFromClicking) {
    // A full-size button drawn under the tested one shows where a click falls through to.
    GameObject* behind = nullptr;
    int behindClicks = 0;

    struct Case {
        const char* name;
        // Left empty for the case where only the place of release matters.
        std::function<void()> setUp;
        int behindClicks; // where the click goes instead
    };
    // The lambdas reach button, buttonGo and canvas through the fixture, not through copies, so
    // they work on the objects that SetUp makes anew for each case.
    const Case cases[] = {
        {"released elsewhere", nullptr, 0},
        {"not interactable", [&] { button->interactable = false; }, 0},
        {"canvas group not interactable",
         [&] { buttonGo->AddComponent<CanvasGroup>()->interactable = false; }, 0},
        {"parent group not interactable",
         [&] {
             GameObject* panel = MakeElement<void>("Panel", canvas, Rect(0, 0, 1280, 720));
             panel->AddComponent<CanvasGroup>()->interactable = false;
             // The panel starts at (0, 0), so the button keeps its place on screen when it moves
             // under the panel with its local values unchanged.
             buttonGo->transform().SetParent(&panel->transform(), false);
         },
         0},
        {"canvas group blocks no raycasts",
         [&] { buttonGo->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1},
        {"button disabled", [&] { button->SetEnabled(false); }, 0},
        {"graphic takes no raycasts",
         [&] { buttonGo->GetComponent<Image>()->raycastTarget = false; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp for the first case, so it is torn down before being
        // set up again. The last case is left for the framework's own TearDown.
        TearDown();
        SetUp();
        behind = MakeElement("Behind", canvas, Rect(0, 0, 400, 400));
        // As the first sibling it is drawn beneath the tested button, although it was made later.
        behind->transform().SetAsFirstSibling();
        behindClicks = 0;
        behind->AddComponent<Button>()->onClick.AddListener([&] { ++behindClicks; });
        if (c.setUp) {
            c.setUp();
            Press({150, 120});
            Release({150, 120});
        } else {
            Press({150, 120});
            // This point is outside the tested button but inside the one behind, which gets no
            // click either, because the press did not begin there.
            Release({350, 350});
        }
        EXPECT_EQ(clicks, 0);
        // A button that is disabled or not interactable still catches the pointer with its
        // graphic, so nothing falls through. Only when raycasts are switched off, on the graphic
        // or by the group, does the button behind get the click.
        EXPECT_EQ(behindClicks, c.behindClicks);
    }
}

TEST_F(EventSystemTest, TopmostTargetBySortingOrderThenHierarchy) {
    GameObject* low = MakeCanvas("Low", -1);
    MakeElement("LowImage", low, Rect(0, 0, 1280, 720));
    GameObject* high = MakeCanvas("High", 5);
    GameObject* first = MakeElement("First", high, Rect(120, 110, 50, 50));
    GameObject* second = MakeElement("Second", high, Rect(130, 110, 50, 50));
    // Has the same order as the fixture's own canvas but is made after it.
    GameObject* sameOrderLater = MakeCanvas("Later", 0);
    GameObject* late = MakeElement("LateImage", sameOrderLater, Rect(900, 500, 50, 50));
    // Made after LateImage but on the earlier canvas: if the age of the element decided, this one
    // would win.
    MakeElement("Hidden", canvas, Rect(900, 500, 50, 50));
    GameObject* noRay = MakeElement("NoRay", high, Rect(900, 500, 50, 50));
    // It lies on the highest canvas over the same spot as LateImage, and must be passed over
    // because it takes no raycasts.
    noRay->GetComponent<Image>()->raycastTarget = false;

    // First begins at x 120 and Second at x 130, so only First of the two covers x 125; the button
    // lies beneath on order 0. At x 140 both cover the point.
    EXPECT_EQ(EventSystem::FindUIAt({125, 120}), first) << "higher sortingOrder wins";
    EXPECT_EQ(EventSystem::FindUIAt({140, 120}), second) << "later sibling is on top";
    // First and Second end at y 160, so at y 170 the button is the topmost one left.
    EXPECT_EQ(EventSystem::FindUIAt({150, 170}), buttonGo) << "order 0 above order -1";
    EXPECT_EQ(EventSystem::FindUIAt({910, 510}), late) << "same order: later canvas on top";
    EXPECT_EQ(EventSystem::FindUIAt({1000, 10})->name(), "LowImage");

    // Moving the high canvas below everything changes the answer.
    high->GetComponent<Canvas>()->sortingOrder = -5;
    // At -5 the canvas is now below even the one at -1, so the button wins with the canvas active,
    // and again once it is inactive.
    EXPECT_EQ(EventSystem::FindUIAt({125, 120}), buttonGo);
    high->SetActive(false);
    EXPECT_EQ(EventSystem::FindUIAt({125, 120}), buttonGo);

    Vector2 centre;
    ASSERT_TRUE(EventSystem::ScreenCenterOf(*buttonGo, centre));
    // The button starts at (100, 100) and is 200x80, so its centre is (100 + 100, 100 + 40).
    EXPECT_EQ(centre, Vector2(200, 140));
    GameObject* plain = GameObject::Create("Plain");
    // A plain object that is not a UI element has no centre on screen, and the call says so by
    // returning false.
    EXPECT_FALSE(EventSystem::ScreenCenterOf(*plain, centre));
}

TEST_F(EventSystemTest, DragAndDropCallOrder) {
    GameObject* item = MakeElement<Image>("Item", canvas, Rect(500, 100, 50, 50));
    item->AddComponent<PointerLog>();
    GameObject* slot = MakeElement<Image>("Slot", canvas, Rect(800, 100, 50, 50));
    slot->AddComponent<DropSlot>();

    PointerTo({400, 400});
    Press({510, 110});
    PointerTo({515, 112}); // inside the drag threshold: no drag yet
    // This move leaves the item and passes the threshold at once, so it yields Exit, BeginDrag and
    // the first Drag. The next move adds only a Drag.
    PointerTo({600, 120});
    PointerTo({810, 120});
    Release({810, 120});
    // On release the item gets Up first, then the slot gets the drop, then the item gets EndDrag.
    // There is no Click, because the press turned into a drag. The slot shows no Enter because it
    // handles drops only.
    const std::vector<std::string> expected = {"Item:Enter",     "Item:Down",       "Item:Exit",
                                               "Item:BeginDrag", "Item:Drag",       "Item:Drag",
                                               "Item:Up",        "Slot:Drop(Item)", "Item:EndDrag"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(EventSystemTest, ADragThatEndsOffAnyTargetDropsNothingAndDoesNotClick) {
    GameObject* item = MakeElement<Image>("Item", canvas, Rect(500, 100, 50, 50));
    item->AddComponent<PointerLog>();
    Press({510, 110});
    // A single long move is enough to begin the drag and report the first Drag.
    PointerTo({700, 400});
    Release({700, 400});
    // Apart from the missing drop the order is the same as with a target: Up and then EndDrag
    // still reach the item.
    const std::vector<std::string> expected = {"Item:Enter",     "Item:Down", "Item:Exit",
                                               "Item:BeginDrag", "Item:Drag", "Item:Up",
                                               "Item:EndDrag"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchyAndScrollGoesToTheHandlerAbove) {
    GameObject* panel = MakeElement<Image>("Panel", canvas, Rect(500, 300, 300, 300));
    panel->AddComponent<PointerLog>();
    // Placed relative to the panel, so on screen it covers (510, 310) to (560, 360); the plain
    // child below covers (700, 500) to (750, 550).
    GameObject* icon = MakeElement<Image>("Icon", panel, Rect(10, 10, 50, 50));
    icon->AddComponent<PointerLog>();
    MakeElement<Image>("Plain", panel, Rect(200, 200, 50, 50)); // no handlers of its own

    PointerTo({650, 450}); // the panel
    PointerTo({520, 320}); // its icon: the panel is not left
    PointerTo({720, 520}); // a plain child: the icon is left, the panel still hovered
    // The pointer is over the plain child, which has no handler, so the scroll goes up to the
    // panel.
    Input::QueueScroll({0, 3});
    Frames(1);
    PointerTo({100, 600}); // off everything
    // The panel is entered once and left once, since moving among its children does not count as
    // leaving it.
    const std::vector<std::string> expected = {"Panel:Enter", "Icon:Enter", "Icon:Exit",
                                               "Panel:Scroll3", "Panel:Exit"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(EventSystemTest, TouchesArePointersWithTheirFingerId) {
    Input::QueueTouchDown(3, {150, 120});
    Frames(1);
    EventSystem* es = EventSystem::current();
    EXPECT_TRUE(es->IsPointerOverGameObject(3));
    // Without an argument the question is about the mouse pointer, which is separate from any
    // finger.
    EXPECT_FALSE(es->IsPointerOverGameObject()) << "the mouse is elsewhere";
    Input::QueueTouchUp(3, {150, 120});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    // A lifted finger is no longer over anything, even though it was lifted on the button.
    EXPECT_FALSE(es->IsPointerOverGameObject(3));

    // A quick tap (down and up before a frame ran) is still a press and a release.
    Input::QueueTouchDown(4, {150, 120});
    Input::QueueTouchUp(4, {150, 120});
    // Both events were queued before any frame, and two frames give the press and the release room
    // to be handled one after the other.
    Frames(2);
    EXPECT_EQ(clicks, 2);

    // A cancelled touch is no click.
    Input::QueueTouchDown(5, {150, 120});
    Frames(1);
    // The finger is already down on the button from the frame before, so the cancel has to undo a
    // press that was under way.
    Input::QueueTouchCancel(5);
    Frames(1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, PressingElsewhereClearsTheSelection) {
    Click({150, 120});
    EventSystem* es = EventSystem::current();
    EXPECT_EQ(es->currentSelectedGameObject(), buttonGo);
    // The button is selected too, but with the pointer still over it the highlight takes
    // precedence. Selected shows further down, once the pointer has moved away.
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Highlighted);
    // Nothing lies at this point, and pressing there is enough to drop the selection.
    Click({900, 600});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    es->SetSelectedGameObject(buttonGo);
    EXPECT_EQ(button->currentSelectionState(), SelectionState::Selected);
}

TEST_F(EventSystemTest, ALockedCursorPointsAtNothing) {
    PointerTo({150, 120});
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    Cursor::SetLockState(CursorLockMode::Locked);
    // The same point was over the button a moment ago, so it is the lock alone that keeps the
    // click from landing.
    Click({150, 120});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ADefaultEventSystemIsMadeOnceAndTheTintFollowsTheState) {
    Frames(1);
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);
    Frames(2);
    // Counted again after more frames, to show that a second event system isn't added once one
    // exists.
    EXPECT_EQ(FindObjectsOfType<EventSystem>().size(), 1u);

    auto tint = [&] {
        for (auto& item : UISystem::Get().DrawList())
            if (item.graphic->gameObject().name() == "Buy") return item.color;
        // Returned when the button's graphic is not in the draw list.
        return Color::clear();
    };
    EXPECT_EQ(tint(), button->colors.normalColor);
    PointerTo({150, 120});
    EXPECT_EQ(tint(), button->colors.highlightedColor);
    button->interactable = false;
    // No frame runs between the change and this check, so the draw list must reflect the new state
    // at once. The pointer is still over the button, and disabled outranks highlighted.
    EXPECT_EQ(tint(), button->colors.disabledColor);
}

} // namespace
