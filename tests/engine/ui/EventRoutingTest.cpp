// How pointers reach handlers: press target, release, click, drag, several
// fingers, hit areas and what is on top.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

using Events = std::vector<std::string>;

// Probes on different objects append to one shared events list, so a single comparison checks who
// was called, in what order and that nobody else was. Entries read kind:object, with #n for the
// click count and @n for the pointer id when a probe asks for ids.
class EventRouting : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Without an event system no touch would be routed to a handler, so every test here gets
        // one along with an empty canvas.
        makeEventSystem();
        canvas = &makeCanvas("Canvas");
    }
    GameObject* canvas = nullptr;
};

// A covers x -250..-150 and B 150..250, so the release lands on B. The up event still belongs to
// the object that took the press, while a click needs press and release on the same one.
TEST_F(EventRouting, PointerUpGoesToThePressedObjectWhereverItIsReleased) {
    image("A", *canvas, {-200, 0}, {100, 100}).addComponent<Probe>(&events);
    image("B", *canvas, {200, 0}, {100, 100}).addComponent<Probe>(&events);

    down(0, px({-200, 0}));
    move(0, px({0, 0}));
    move(0, px({200, 0}));
    up(0, px({200, 0}));

    EXPECT_EQ(events, (Events{"down:A", "up:A"}));  // no click on either
}

TEST_F(EventRouting, MovingPastTheDragThresholdTurnsTheClickIntoADrag) {
    struct Case {
        float travel;
        bool dragHandler;
        Events expected;
    };
    // The threshold is inclusive: 9.5 is still a click and 10 is a drag. Once a drag has begun the
    // click is dropped, and the up event arrives before the end of the drag.
    const Case cases[] = {
        {0, true, {"down:P", "up:P", "click:P#1"}},
        {6, true, {"down:P", "up:P", "click:P#1"}},
        {9.5f, true, {"down:P", "up:P", "click:P#1"}},
        {10, true, {"down:P", "begin:P", "up:P", "end:P"}},
        {40, true, {"down:P", "begin:P", "up:P", "end:P"}},
        // Nothing to drag: travel alone does not cancel the click.
        {40, false, {"down:P", "up:P", "click:P#1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("travel " + std::to_string(c.travel) + (c.dragHandler ? " with" : " without") + " drag handler");
        events.clear();
        GameObject& p = image("P", *canvas, {0, 0}, {300, 300});
        if (c.dragHandler)
            p.addComponent<DragProbe>(&events);
        else
            p.addComponent<Probe>(&events);
        down(0, px({0, 0}));
        // The 0.6 and 0.8 factors form a 3-4-5 triangle, so the distance moved equals travel: 10
        // becomes (6, 8), whose length is 10. Neither axis reaches 10 alone, so the case also
        // shows that the length is measured and not one axis.
        move(0, px({c.travel * 0.6f, c.travel * 0.8f}));
        up(0, px({c.travel * 0.6f, c.travel * 0.8f}));
        EXPECT_EQ(events, c.expected);
        // Destruction completes at the end of a frame, so one is stepped before the next case puts
        // another P in the same place.
        destroy(&p);
        step();
        // Let the click-count window pass so every case starts at one.
        step(30);
    }
}

TEST_F(EventRouting, EachFingerKeepsItsOwnPressTarget) {
    auto& a = image("A", *canvas, {-200, 0}, {100, 100}).addComponent<Probe>(&events);
    auto& b = image("B", *canvas, {200, 0}, {100, 100}).addComponent<Probe>(&events);
    a.withPointerIds = b.withPointerIds = true;

    // Both presses are queued before a single step, so they arrive in the same frame and must
    // still be kept apart by pointer id.
    eng().input().pointerDown(1, px({-200, 0}));
    eng().input().pointerDown(2, px({200, 0}));
    step();
    move(1, px({200, 10}));  // finger 1 slides onto B
    up(1, px({200, 10}));
    up(2, px({200, 0}));

    // Finger 1 ends over B but releases A and clicks nothing. Finger 2 is unaffected and gets its
    // click on B, with a count of 1.
    EXPECT_EQ(events, (Events{"down:A@1", "down:B@2", "up:A@1", "up:B@2", "click:B#1@2"}));
}

TEST_F(EventRouting, RaycastPaddingMovesTheEdgesOfTheHitArea) {
    struct Case {
        Vec4 padding;  // left, bottom, right, top
        Vec2 at;
        bool hit;
    };
    // The unpadded image reaches from -50 to 50 on both axes. Negative padding pushes an edge
    // outwards: -50 on all sides gives -100..100, which takes y -95 but not 105. With only the
    // left edge moved, x -90 hits and 90 misses. Padding of 20 leaves -30..30, so 25 hits and 40
    // misses.
    const Case cases[] = {
        {{0, 0, 0, 0}, {70, 0}, false},
        {{-50, -50, -50, -50}, {70, 0}, true},
        {{-50, -50, -50, -50}, {0, -95}, true},
        {{-50, -50, -50, -50}, {0, 105}, false},
        {{-50, 0, 0, 0}, {-90, 0}, true},
        {{-50, 0, 0, 0}, {90, 0}, false},
        {{20, 20, 20, 20}, {40, 0}, false},  // positive insets shrink it
        {{20, 20, 20, 20}, {25, 0}, true},
    };
    auto& go = image("Btn", *canvas, {0, 0}, {100, 100});
    go.addComponent<Probe>(&events);
    auto* img = go.getComponent<Image>();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "padding " << c.padding.x << "," << c.padding.y << "," << c.padding.z
                                          << "," << c.padding.w << " at " << c.at.x << "," << c.at.y);
        events.clear();
        img->raycastPadding = c.padding;
        tap(0, px(c.at));
        // Lets the click-count window run out, so each hit is expected as click #1 whatever the
        // case before it did.
        step(30);
        EXPECT_EQ(events, c.hit ? (Events{"down:Btn", "up:Btn", "click:Btn#1"}) : Events{});
    }
}

TEST_F(EventRouting, ANonInteractableButtonStillBlocksWhatIsBehindIt) {
    image("Behind", *canvas, {0, 0}, {300, 300}).addComponent<Probe>(&events);
    auto& front = image("Front", *canvas, {0, 0}, {200, 200});
    auto& button = front.addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });

    // Being non-interactable stops onClick but not the hit: the button's image still takes the
    // pointer, so the probe behind hears nothing.
    button.setInteractable(false);
    tap(0, px({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(events.empty());

    step(30);
    button.setInteractable(true);
    tap(0, px({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(events.empty());

    // Only a graphic that is no raycast target lets the pointer through.
    step(30);
    front.getComponent<Image>()->raycastTarget = false;
    tap(0, px({0, 0}));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (Events{"down:Behind", "up:Behind", "click:Behind#1"}));
}

TEST_F(EventRouting, TheTopmostGraphicTakesThePointer) {
    GameObject& low = makeCanvas("LowCanvas", 1);
    GameObject& high = makeCanvas("HighCanvas", 5);
    image("L", low, {0, 0}, {300, 300}).addComponent<Probe>(&events);
    image("H", high, {0, 0}, {300, 300}).addComponent<Probe>(&events);
    // An overlay above everything without a raycaster never takes touches.
    GameObject& overlay = makeCanvas("StatsCanvas", 9999, false, RenderMode::ScreenSpaceOverlay);
    image("Stats", overlay, {0, 0}, {800, 800}).addComponent<Probe>(&events);

    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:H", "up:H", "click:H#1"}));

    events.clear();
    step(30);
    // Order 0 puts this canvas below LowCanvas at 1, and the next tap already follows the new
    // value.
    high.getComponent<Canvas>()->sortingOrder = 0;
    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:L", "up:L", "click:L#1"}));

    // Inside a canvas later siblings draw, and so take pointers, on top.
    events.clear();
    step(30);
    // At y 600 the pair is clear of the images above: the 300-unit ones end at y 150 and the
    // 800-unit overlay at 400.
    auto& first = image("First", *canvas, {0, 600}, {100, 100});
    first.addComponent<Probe>(&events);
    auto& second = image("Second", *canvas, {0, 600}, {100, 100});
    second.addComponent<Probe>(&events);
    tap(0, px({0, 600}));
    second.transform().setAsFirstSibling();
    step(30);
    tap(0, px({0, 600}));
    EXPECT_EQ(events, (Events{"down:Second", "up:Second", "click:Second#1", "down:First", "up:First", "click:First#1"}));
}

// Grand and Parent have no graphic, so only Child's image can be hit. Child has no handler, and
// the event climbs to the first ancestor with an enabled one. It stops there: Grand hears nothing
// while Parent's probe is enabled.
TEST_F(EventRouting, TheNearestEnabledAncestorHandlesWhatItsChildIsHitWith) {
    auto& grand = rect("Grand", *canvas, {0, 0}, {400, 400});
    grand.addComponent<Probe>(&events);
    auto& parent = rect("Parent", grand, {0, 0}, {300, 300});
    auto& parentProbe = parent.addComponent<Probe>(&events);
    image("Child", parent, {0, 0}, {100, 100});

    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:Parent", "up:Parent", "click:Parent#1"}));

    events.clear();
    step(30);
    parentProbe.setEnabled(false);
    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:Grand", "up:Grand", "click:Grand#1"}));
}

TEST_F(EventRouting, ClicksOnTheSameObjectCountUpWithinTheWindowInUnscaledTime) {
    auto& probe = image("P", *canvas, {0, 0}, {200, 200}).addComponent<Probe>(&events);
    Time::setTimeScale(0);  // paused game: click timing still runs
    // Five frames, about 0.08 s, separate the first two taps, so the second counts as #2. The 30
    // frames before the third exceed the window and the count starts again at #1. On scaled time
    // the clock would stand still and all three would count up.
    tap(0, px({0, 0}));
    step(5);
    tap(0, px({0, 0}));
    const float secondPress = probe.lastClickTime;
    step(30);  // 0.5 s later
    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:P", "up:P", "click:P#1", "down:P", "up:P", "click:P#2", "down:P", "up:P", "click:P#1"}));
    EXPECT_GT(probe.lastClickTime, secondPress + 0.45f);
    // The time scale is static and would carry over into later tests. The checks above are
    // EXPECTs, which do not end the test, so this line is reached even when one fails.
    Time::setTimeScale(1);
}

// A sticker that moves itself into a drag layer when pressed, as the tray's
// stickers do; it takes no drags itself.
class Sticker : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    // A null dragLayer keeps the sticker where it is. Both pointers are borrowed and must outlive
    // the component.
    Sticker(Transform* dragLayer, std::vector<std::string>* log) : dragLayer_(dragLayer), log_(log) {}
    void onPointerDown(PointerEventData&) override {
        log_->push_back("down");
        // After this the ScrollRect is no longer among the sticker's ancestors, so a search for a
        // drag handler made after the press does not find the list.
        if (dragLayer_) transform().setParent(dragLayer_, true);
    }
    void onPointerUp(PointerEventData&) override { log_->push_back("up"); }

private:
    Transform* dragLayer_;
    std::vector<std::string>* log_;
};

// The same gesture runs twice. If the sticker leaves the tray on press, the list must not scroll;
// if it stays, the ScrollRect above it takes the drag. Looking up the drag target before the press
// handlers run would scroll the list in both passes.
TEST_F(EventRouting, TheDragTargetIsFoundAfterPressHandlersMovedTheObject) {
    for (bool reparents : {true, false}) {
        SCOPED_TRACE(reparents ? "sticker moves to the drag layer" : "sticker stays in the tray");
        events.clear();
        GameObject& dragLayer = rect("DragLayer", *canvas, {0, 0}, {1080, 1920});
        GameObject& tray = rect("Tray", *canvas, {0, -600}, {400, 200});
        tray.addComponent<RectMask2D>();
        auto& scroll = tray.addComponent<ScrollRect>();
        scroll.vertical = false;
        // With inertia the content could go on moving after the release, and the exact -200 below
        // would not hold.
        scroll.inertia = false;
        GameObject& content = rect("Content", tray, {0, 0}, {1200, 200});
        // Anchor and pivot both sit at the left middle, so an anchored position of 0 lines the
        // content's left edge up with the tray's. The content is 1200 wide in a 400-wide tray,
        // which leaves 800 to scroll, well over the 200 used here.
        content.transform().setAnchors({0, 0.5f}, {0, 0.5f});
        content.transform().setPivot({0, 0.5f});
        content.transform().setAnchoredPosition({0, 0});
        scroll.content.reset(&content.transform());
        GameObject& sticker = image("Sticker", content, {0, 0}, {100, 100});
        sticker.transform().setAnchors({0, 0.5f}, {0, 0.5f});
        sticker.transform().setAnchoredPosition({100, 0});
        sticker.addComponent<Sticker>(reparents ? &dragLayer.transform() : nullptr, &events);
        step();

        // Sticker centre: tray left edge (-200) + 100, at tray height.
        const Vec2 at = px({-100, -600});
        down(0, at);
        // The first 50-unit move already passes the drag threshold. The last one ends left of the
        // tray's edge, and the drag goes on regardless.
        for (int i = 1; i <= 4; ++i) move(0, at - Vec2{50.0f * i, 0});
        up(0, at - Vec2{200, 0});

        if (reparents) {
            EXPECT_EQ(content.transform().anchoredPosition(), (Vec2{0, 0}));
            EXPECT_EQ(sticker.parent(), &dragLayer);
            EXPECT_EQ(events, (Events{"down", "up"}));
        } else {
            // The full 200 counts, including the distance spent reaching the threshold.
            EXPECT_NEAR(content.transform().anchoredPosition().x, -200, 0.01);
            // The list took the pointer over; the press let go when it began.
            EXPECT_EQ(events, (Events{"down", "up"}));
        }
        destroy(&dragLayer);
        destroy(&tray);
        step(30);
    }
}

TEST_F(EventRouting, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    class Thrower : public Component, public IPointerDownHandler {
    public:
        void onPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
    };
    auto& go = image("P", *canvas, {0, 0}, {200, 200});
    // Added ahead of the probe on the same object, so down:P shows that one handler's exception
    // does not keep the next from running. The up and click that follow show that the press itself
    // survives too.
    go.addComponent<Thrower>();
    go.addComponent<Probe>(&events);
    tap(0, px({0, 0}));
    EXPECT_EQ(events, (Events{"down:P", "up:P", "click:P#1"}));
    EXPECT_TRUE(log::contains("boom"));
}

}  // namespace
}  // namespace engine::test
