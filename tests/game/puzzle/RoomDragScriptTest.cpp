#include "game/puzzle/RoomDragScript.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PuzzleFixture.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRuntime.h"

namespace puzzle_test {
namespace {

// A big room whose 2000 x 2000 picture starts at half size.
RoomAsset bigFixture() {
    std::string text = kFixtureRoom;
    text.replace(text.find("\"id\": 1"), 7, "\"id\": 1001");
    text.replace(text.find("[1000, 1000]"), 12, "[2000, 2000]");
    RoomAsset a("big.json");
    std::string error;
    a.room = RoomFactory::parse(text, "big.json", &error);
    EXPECT_TRUE(a.room) << error;
    return a;
}

class RoomDragScriptTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        startScene(fixtureRooms(1), {bigFixture()});
        gm->PlayGameBig(1);
        step();
        z0 = zoom();
        waitReal(1);  // clear of the first click's time stamp
    }
    float z0 = 0;  // the scale the picture starts at, fitted to the play area
    RoomDragScript& pan() { return *room().dragScript; }
    engine::Transform& holder() { return *room().roomHolder; }
    float zoom() { return holder().localScale().x; }
    engine::Vec2 pictureSpot() { return {540, 1250}; }
    void doubleTap(double gap = 0.2) {
        tap(pictureSpot());
        waitReal(gap);
        tap(pictureSpot());
    }
};

TEST_F(RoomDragScriptTest, SetUpOnTheBigRoomsPicture) {
    ASSERT_TRUE(room().dragScript);
    EXPECT_EQ(&pan().gameObject(), &holder().getChild(1)->getChild(0)->gameObject());
    EXPECT_EQ(pan().defaultRoomPos, holder().anchoredPosition());
    // Shrunk to fit the play area between the top bar and the power-ups.
    EXPECT_GT(z0, 0.45f);
    EXPECT_LT(z0, 0.55f);
    EXPECT_NE(room().roomName.find("Big"), std::string::npos);
    // Target squares keep their size on screen: 25 / the scale.
    for (auto& box : room().boxPositions) {
        EXPECT_NEAR(dynamic_cast<engine::BoxCollider2D&>(*box).size.x, 25 / z0, 1e-3);
        EXPECT_NEAR(dynamic_cast<engine::BoxCollider2D&>(*box).size.y, 25 / z0, 1e-3);
    }
}

TEST_F(RoomDragScriptTest, DoubleTapTable) {
    struct Case {
        double gap;
        bool zooms;
    };
    for (Case c : {Case{0.6, false}, Case{0.4, true}}) {
        SCOPED_TRACE(c.gap);
        doubleTap(c.gap);
        waitSeconds(0.55);
        EXPECT_EQ(pan().isZoom, c.zooms);
        EXPECT_FLOAT_EQ(zoom(), c.zooms ? 2 * z0 : z0);
        waitReal(1);
    }

    doubleTap(0.3);  // and back out
    waitSeconds(0.55);
    EXPECT_FALSE(pan().isZoom);
    EXPECT_FLOAT_EQ(zoom(), z0);
    EXPECT_NEAR(holder().localPosition().y, pan().defaultRoomPos.y, 1e-3);
}

TEST_F(RoomDragScriptTest, ADoubleTapZoomsAboutTheTappedPoint) {
    // Spots around the view's centre; each stays under the finger while the picture doubles.
    const engine::Rect view = holder().parent()->worldRect();
    const engine::Vec2 centre = engine::Camera::main().worldToScreenPoint({view.center().x, view.center().y, 0});
    for (engine::Vec2 offset : {engine::Vec2{0, 0}, engine::Vec2{150, -120}, engine::Vec2{-200, 180}}) {
        SCOPED_TRACE(testing::Message() << offset.x << "," << offset.y);
        gm->PlayGameBig(1);
        step();
        waitReal(1);
        engine::Transform& picture = pan().transform();
        const engine::Vec2 spot = centre + offset;
        const engine::Vec2 q = picture.worldToLocal(engine::Camera::main().screenToWorldPoint(spot));
        tap(spot);
        waitReal(0.2);
        tap(spot);
        waitSeconds(0.55);
        ASSERT_TRUE(pan().isZoom);
        const engine::Vec2 after = engine::Camera::main().worldToScreenPoint(picture.localToWorld(q));
        EXPECT_NEAR(after.x, spot.x, 1.0);
        EXPECT_NEAR(after.y, spot.y, 1.0);
    }
}

TEST_F(RoomDragScriptTest, ATapDuringTheZoomIsIgnoredWithoutItsTimeStamp) {
    doubleTap(0.2);  // zooms; the tween runs 0.5 s
    waitReal(0.15);
    tap(pictureSpot());  // inside the running zoom: ignored, stamp not kept
    EXPECT_TRUE(pan().IsZooming());
    waitReal(0.3);
    ASSERT_FALSE(pan().IsZooming());
    tap(pictureSpot());  // close to the ignored tap, but not to the last handled one
    waitSeconds(0.55);
    EXPECT_TRUE(pan().isZoom);
    EXPECT_FLOAT_EQ(zoom(), 2 * z0);
}

TEST_F(RoomDragScriptTest, PanOnlyWhileZoomedAndClampedToThePicture) {
    const engine::Vec2 start = holder().anchoredPosition();
    drag(pictureSpot(), pictureSpot() + engine::Vec2{300, 0}, 0.3);
    EXPECT_EQ(holder().anchoredPosition(), start);  // not zoomed: stays

    // Zoomed, the holder follows the finger from where the drag began, in
    // the holder's own units (one canvas unit per pixel on this screen,
    // over the holder's scale).
    doubleTap();
    waitSeconds(0.55);
    const engine::Vec2 zoomed = holder().anchoredPosition();
    press(pictureSpot());
    move(pictureSpot() + engine::Vec2{20, 0});  // the drag begins here
    move(pictureSpot() + engine::Vec2{220, 100});
    release();
    EXPECT_NEAR(holder().anchoredPosition().x, zoomed.x + 200 / zoom(), 1e-2);
    EXPECT_NEAR(holder().anchoredPosition().y, zoomed.y + 100 / zoom(), 1e-2);
}

// However far a swipe goes, the zoomed picture keeps covering its view: the
// player can always pan back, zoom out and place.
TEST_F(RoomDragScriptTest, PanClampTable) {
    struct Case {
        engine::Vec2 direction;
        float x, y;  // NAN: that axis is not checked
    };
    const engine::Vec2 home = pan().defaultRoomPos;
    const float reach = 2000 * z0 * 0.5f;  // half the picture's growth
    for (Case c : {Case{{1, 0}, home.x + reach, NAN}, Case{{-1, 0}, home.x - reach, NAN},
                   Case{{0, 1}, NAN, home.y + reach}, Case{{0, -1}, NAN, home.y - reach},
                   Case{{0.7f, -0.7f}, home.x + reach, home.y - reach}}) {
        SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.y);
        gm->PlayGameBig(1);
        step();
        waitReal(1);
        doubleTap();
        waitSeconds(0.55);
        ASSERT_TRUE(pan().isZoom);
        press(pictureSpot());
        move(pictureSpot() + c.direction * 20);
        move(pictureSpot() + c.direction * 3000);  // far past the screen's edge
        release();
        if (!std::isnan(c.x)) {
            EXPECT_NEAR(holder().anchoredPosition().x, c.x, 1e-2);
        }
        if (!std::isnan(c.y)) {
            EXPECT_NEAR(holder().anchoredPosition().y, c.y, 1e-2);
        }
        const engine::Rect view = holder().parent()->worldRect();
        const engine::Rect shown = pan().transform().worldRect();
        const float eps = 1e-3f;
        EXPECT_LE(shown.xMin(), view.xMin() + eps);
        EXPECT_GE(shown.xMax(), view.xMax() - eps);
        EXPECT_LE(shown.yMin(), view.yMin() + eps);
        EXPECT_GE(shown.yMax(), view.yMax() - eps);
    }
}

TEST_F(RoomDragScriptTest, AZoomedRoomShowsOnlyThroughItsView) {
    doubleTap();
    waitSeconds(0.55);
    ASSERT_TRUE(pan().isZoom);
    const engine::Rect view = holder().parent()->worldRect();
    ASSERT_GT(pan().transform().worldRect().width, view.width * 1.5f);  // the picture reaches far past it
    auto* ui = engine::UiRuntime::find();
    ui->prepareFrame();
    int pictureItems = 0;
    for (const auto& item : ui->drawList()) {
        if (!item.graphic || !item.graphic->isActiveAndEnabled()) continue;
        bool inPicture = false;
        for (auto* g = &item.graphic->gameObject(); g && !inPicture; g = g->parent())
            inPicture = g == &holder().gameObject();
        if (!inPicture) continue;
        ++pictureItems;
        ASSERT_TRUE(item.clipped) << item.graphic->gameObject().name();
        EXPECT_NEAR(item.clipWorld.xMin(), view.xMin(), 1e-3);
        EXPECT_NEAR(item.clipWorld.xMax(), view.xMax(), 1e-3);
        EXPECT_NEAR(item.clipWorld.yMin(), view.yMin(), 1e-3);
        EXPECT_NEAR(item.clipWorld.yMax(), view.yMax(), 1e-3);
    }
    EXPECT_GE(pictureItems, 3);  // frame, picture, shapes
    // A tap past the view's edge, where the zoomed picture would lie, does not reach it.
    const engine::Vec2 above = engine::Camera::main().worldToScreenPoint({view.center().x, view.yMax() + 0.05f, 0});
    engine::GameObject* hit = engine::EventSystem::current()->raycast(above);
    for (; hit; hit = hit->parent()) EXPECT_NE(hit, &pan().gameObject());
}

TEST_F(RoomDragScriptTest, PanLimitsStayAroundTheSetUpPosition) {
    struct Case {
        float direction;
        float x;
    };
    const float reach = 2000 * z0 * 0.5f;
    for (Case c : {Case{1, 300 + reach}, Case{-1, 300 - reach}}) {
        SCOPED_TRACE(c.direction);
        gm->PlayGameBig(1);
        step();
        // A holder authored off centre, set up again as the room does.
        holder().setAnchoredPosition({300, holder().anchoredPosition().y});
        pan().Init(holder());
        ASSERT_FLOAT_EQ(pan().defaultRoomPos.x, 300);
        waitReal(1);
        doubleTap();
        waitSeconds(0.55);
        ASSERT_TRUE(pan().isZoom);
        press(pictureSpot());
        move(pictureSpot() + engine::Vec2{c.direction * 20, 0});
        move(pictureSpot() + engine::Vec2{c.direction * 3000, 0});
        release();
        EXPECT_NEAR(holder().anchoredPosition().x, c.x, 1e-2);
    }
}

TEST_F(RoomDragScriptTest, AStickerPickedInAZoomedRoomGrowsHalfAsMuchAgain) {
    doubleTap();
    waitSeconds(0.55);
    ASSERT_TRUE(pan().isZoom);
    press(stickerPoint(0));
    EXPECT_NEAR(sticker(0).transform().localScale().x, 2.175f, 1e-5);
    release(fingerOffTargets());
}

TEST_F(RoomDragScriptTest, CompletionRestoresTheSetUpZoomAndStopsListening) {
    doubleTap();
    waitSeconds(0.55);
    drag({300, 1250}, {700, 1250}, 0.3);
    key("Space");  // the developer shortcut completes the room
    EXPECT_TRUE(pan().IsDoneGame());
    EXPECT_FALSE(pan().isZoom);
    waitSeconds(0.55);
    EXPECT_FLOAT_EQ(zoom(), z0);
    EXPECT_NEAR(holder().localPosition().x, pan().defaultRoomPos.x, 1e-3);
    waitSeconds(0.6);  // the completion slide goes down from the set-up height
    EXPECT_NEAR(holder().anchoredPosition().y, pan().defaultRoomPos.y - 100, 1e-3);

    const engine::Vec2 at = holder().anchoredPosition();
    doubleTap();
    drag({300, 1250}, {700, 1250}, 0.3);
    waitSeconds(0.55);
    EXPECT_FLOAT_EQ(zoom(), z0);
    EXPECT_EQ(holder().anchoredPosition(), at);
}

}  // namespace
}  // namespace puzzle_test
