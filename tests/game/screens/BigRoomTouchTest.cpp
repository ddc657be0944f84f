// A big room of the shipped scene by touch: started from the big map,
// zoomed with a double tap, panned with a finger, a sticker placed while
// zoomed, zoomed back out and completed.
#include <gtest/gtest.h>

#include <optional>

#include "ScreensFixture.h"
#include "engine/core/Transform.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/ui/EventSystem.h"
#include "game/puzzle/ArrangeableItem.h"
#include "tools/autoplay/AutoplayBot.h"
#include "game/puzzle/RoomDragScript.h"

namespace screens_test {
namespace {

class BigRoomTouchTest : public GameplayFixture {
protected:
    Room& room() { return *gm().CurrentRoom(); }
    RoomDragScript& pan() { return *room().dragScript; }
    engine::Transform& holder() { return *room().roomHolder; }

    // A point of bare picture between the top bar and the power-ups: a tap
    // there reaches the picture itself, not a sticker or a control.
    std::optional<engine::Vec2> bareSpot() {
        auto* events = engine::EventSystem::current();
        for (float y = 1200; y >= 700; y -= 50)
            for (float x = 540; x >= 140; x -= 50)
                if (events->raycast({x, y}) == &pan().gameObject()) return engine::Vec2{x, y};
        return std::nullopt;
    }
    void doubleTapAt(engine::Vec2 p) {
        tap(p);
        waitReal(0.2);
        tap(p);
        waitSeconds(0.55);  // the zoom's tween
    }
    std::vector<ArrangeableItem*> tray() {
        std::vector<ArrangeableItem*> items;
        auto* content = room().scrollViewContentRT.get();
        for (std::size_t i = 0; i < content->childCount(); ++i)
            if (auto* it = content->getChild(i)->gameObject().getComponent<ArrangeableItem>(); it && !it->IsFit())
                items.push_back(it);
        return items;
    }
    static bool inPlayArea(engine::Vec2 p) { return p.x > 60 && p.x < 1020 && p.y > 450 && p.y < 1650; }
    // Drags the sticker from the tray to where it rides onto its own target.
    bool place(ArrangeableItem& item) {
        const auto press = AutoplayBot::pressPoint(item);
        if (!press) return false;
        drag(*press, AutoplayBot::dropPoint(item), 0.2);
        waitSeconds(0.3);
        return item.IsFit();
    }
};

TEST_F(BigRoomTouchTest, StartedFromTheMapZoomedPannedAndCompletedByTouch) {
    enter(6);
    tap(kBigMapButton);
    tap("Main Menu/Big Map/Scroll/Viewport/Content/Big Room 1");
    ASSERT_EQ(gm().CurrentRoomID, 1001);
    waitReal(0.7);
    startLevel();
    ASSERT_TRUE(room().dragScript);
    const float fit = holder().localScale().x;
    waitReal(1);  // clear of the start tap's time stamp

    // A double tap on the picture doubles it.
    auto spot = bareSpot();
    ASSERT_TRUE(spot);
    doubleTapAt(*spot);
    EXPECT_TRUE(pan().isZoom);
    EXPECT_FLOAT_EQ(holder().localScale().x, 2 * fit);

    // A finger drags the zoomed picture along.
    spot = bareSpot();
    ASSERT_TRUE(spot);
    const engine::Vec2 before = holder().anchoredPosition();
    drag(*spot, *spot + engine::Vec2{160, -120}, 0.3);
    const engine::Vec2 moved = holder().anchoredPosition() - before;
    EXPECT_GT(moved.x, 0);
    EXPECT_LT(moved.y, 0);

    // While zoomed, a sticker whose target is in view goes home.
    ArrangeableItem* inView = nullptr;
    for (ArrangeableItem* item : tray())
        if (AutoplayBot::pressPoint(*item) && inPlayArea(AutoplayBot::dropPoint(*item))) {
            inView = item;
            break;
        }
    ASSERT_NE(inView, nullptr) << "no target in view after the pan";
    EXPECT_TRUE(place(*inView));

    // Back out with another double tap, then the rest of the stickers.
    waitReal(1);
    spot = bareSpot();
    ASSERT_TRUE(spot);
    doubleTapAt(*spot);
    EXPECT_FALSE(pan().isZoom);
    EXPECT_FLOAT_EQ(holder().localScale().x, fit);
    for (int guard = 0; guard < 60 && !room().IsCompleted(); ++guard) {
        auto left = tray();
        ASSERT_FALSE(left.empty());
        EXPECT_TRUE(place(*left.front()));
    }
    ASSERT_TRUE(room().IsCompleted());
    waitSeconds(1.2);
    waitReal(1.1);
    EXPECT_TRUE(shown("Victory Canvas/Panel/Back"));
    EXPECT_EQ(text("Victory Canvas/Panel/Reward/Amount"), "300");
    EXPECT_EQ(PlayerData::Gold(), 300);
    tap("Victory Canvas/Panel/Back");
    waitReal(0.7);
    EXPECT_TRUE(shown("Main Menu/Big Map")) << "back to the map the room was started from";
}

}  // namespace
}  // namespace screens_test
