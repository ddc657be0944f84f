/*
 * Moves stickers by pointer through a fixture room: out of the tray, onto or beside their targets,
 * and back. The parent a sticker hangs under (tray content, drag layer or placed layer) tells its
 * state, and the small helpers read just that. A step after a move lets the contact pass see the
 * new position, and a wait after a release covers the flight home before the target is checked.
 * Further tests add the magnet, the hint, a second finger and the ad break to the same drag.
 */
#include "game/puzzle/ArrangeableItem.h"

#include <gtest/gtest.h>

#include <cmath>

#include "PuzzleFixture.h"
#include "engine/ui/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/puzzle/PlacedEffect.h"
#include "game/state/ColorDefine.h"
#include "game/state/ContentSorter.h"

namespace puzzle_test {
namespace {

class ArrangeableItemTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        // Room 2 with the first-time flag at 0 shows no silhouette unless a hint is in use, so the
        // hint tests see the hint's effect alone. FirstRoomSilhouettes covers the other case.
        PlayerData::SetHighestRoom(2);
        PlayerData::SetIsFirstTimeComplete(0);
        startScene(fixtureRooms(2));
        gm->PlayGame(2);
        step();
        // Drops what starting the room recorded, so later sound lists hold just what the test
        // caused.
        recording().clearEvents();
    }
    // A transform has one parent, so at most one of inTray, held and placed is true for a sticker.
    bool inTray(int i) { return sticker(i).transform().parent() == room().scrollViewContentRT.get(); }
    bool held(int i) { return sticker(i).transform().parent() == room().itemsDragParent.get(); }
    bool placed(int i) { return sticker(i).transform().parent() == room().stickedItemsParent.get(); }
    // Reads the children in sibling order, so the result shows the order of the tray as well as
    // its content.
    std::vector<std::string> trayNames() {
        std::vector<std::string> names;
        auto* content = room().scrollViewContentRT.get();
        for (std::size_t i = 0; i < content->childCount(); ++i) names.push_back(content->getChild(i)->gameObject().name());
        return names;
    }
};

TEST_F(ArrangeableItemTest, PickUpScaleTable) {
    struct Case {
        int sticker;
        float tray, held;
    };
    // The held scale is no fixed multiple of the tray scale: 1.62 / 0.9 is 1.8 for sticker 1, but
    // 1.25 / 1.0 is 1.25 for sticker 2.
    for (Case c : {Case{0, 0.65f, 1.45f}, Case{1, 0.9f, 1.62f}, Case{2, 1.0f, 1.25f}}) {
        SCOPED_TRACE(c.sticker);
        EXPECT_FLOAT_EQ(sticker(c.sticker).transform().localScale().x, c.tray);
        press(stickerPoint(c.sticker));
        EXPECT_TRUE(held(c.sticker));
        EXPECT_NEAR(sticker(c.sticker).transform().localScale().x, c.held, 1e-5);
        EXPECT_NEAR(sticker(c.sticker).transform().localScale().y, c.held, 1e-5);
        release(fingerOffTargets());
        EXPECT_TRUE(inTray(c.sticker));
        EXPECT_FLOAT_EQ(sticker(c.sticker).transform().localScale().x, c.tray);
    }
}

TEST_F(ArrangeableItemTest, HeldStickerRidesTwoHundredUnitsAboveThePointer) {
    press(stickerPoint(3));
    move(engine::Vec2{400, 800});
    const engine::Vec2 centre = screenOf(sticker(3).transform());
    EXPECT_NEAR(centre.x, 400, 0.5);
    // The 200 is in canvas units and the pointer in screen pixels, hence the scale factor: at a
    // factor of 0.5 the sticker would ride 100 pixels higher.
    EXPECT_NEAR(centre.y, 800 + 200 * canvas->scaleFactor(), 0.5);
    release();
}

TEST_F(ArrangeableItemTest, ReleaseOverItsOwnTargetPlacesIt) {
    // Read before the drag so that the check further down compares this drag's impacts alone.
    const auto hapticsBefore = engine::Haptics::count(engine::HapticType::LightImpact);
    dragOnto(0, 0);
    EXPECT_TRUE(sticker(0).IsFit());
    EXPECT_TRUE(placed(0));
    // Being fit and the new parent are set right at the release. The closed target and the exact
    // position are checked after the flight has had time to end.
    waitSeconds(0.3);
    EXPECT_FALSE(room().positionsEnable[0]);
    const engine::Vec2 at = sticker(0).transform().anchoredPosition();
    EXPECT_NEAR(at.x, target(0).anchoredPosition().x, 1e-3);
    EXPECT_NEAR(at.y, target(0).anchoredPosition().y, 1e-3);
    EXPECT_FLOAT_EQ(sticker(0).transform().localScale().x, 1.0f);
    EXPECT_FALSE(sticker(0).image->raycastTarget);
    EXPECT_EQ(sticker(0).image->color(), ColorDefine::White);
    EXPECT_EQ(recording().oneShots(), (std::vector<std::string>{"peel", "correct"}));
    EXPECT_EQ(engine::Haptics::count(engine::HapticType::LightImpact) - hapticsBefore, 2);
    EXPECT_EQ(room().placedVFX->PlayCount(), 1u);
    const engine::Vec2 vfx = room().placedVFX_RT->anchoredPosition();
    // The effect plays 50 units above the centre of the target, not on it.
    EXPECT_NEAR(vfx.y, target(0).anchoredPosition().y + 50, 1e-3);
    ASSERT_EQ(room().arrangeableComplete.size(), 1u);
    EXPECT_EQ(room().arrangeableComplete[0].get(), &sticker(0));

    // A placed sticker ignores the pointer for good.
    press(screenOf(sticker(0).transform()));
    release();
    EXPECT_TRUE(placed(0));
}

TEST_F(ArrangeableItemTest, ReleaseAwayOrOverAnotherTargetReturnsItToASortedTray) {
    // 3 stands for the target of another sticker and -1 for a spot off all targets; both must end
    // the same way.
    for (int onto : {3, -1}) {
        SCOPED_TRACE(onto);
        recording().clearEvents();
        drag(stickerPoint(0), onto < 0 ? fingerOffTargets() : fingerOnTarget(onto), 0.25);
        EXPECT_TRUE(inTray(0));
        EXPECT_FALSE(sticker(0).IsFit());
        // Target 3 stays open for its own sticker even though sticker 0 was dropped on it.
        EXPECT_TRUE(room().positionsEnable[3]);
        EXPECT_EQ(sticker(0).image->color(), ColorDefine::White);
        EXPECT_EQ(recording().oneShots(), (std::vector<std::string>{"peel", "click"}));
        // Sticker 0 is back at the front and not at the end, so the tray is put in order again on
        // its return.
        EXPECT_EQ(trayNames(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    }
}

TEST_F(ArrangeableItemTest, TintFollowsTheContactWithItsOwnTarget) {
    press(stickerPoint(1));
    // The tint is there from the pick-up on, before any contact with a target.
    EXPECT_EQ(sticker(1).image->color(), ColorDefine::Gray);
    move(fingerOnTarget(1));
    step();  // the contact pass sees the moved sticker a frame later
    EXPECT_TRUE(sticker(1).IsTriggered());
    EXPECT_EQ(sticker(1).image->color(), ColorDefine::White);
    move(fingerOnTarget(0));  // another sticker's target: no contact
    step();
    EXPECT_FALSE(sticker(1).IsTriggered());
    EXPECT_EQ(sticker(1).image->color(), ColorDefine::Gray);
    release();
    EXPECT_TRUE(inTray(1));
}

TEST_F(ArrangeableItemTest, MagnetPlacesAReleaseAnywhereForFivePlacements) {
    ui->OnDoneUseMagnet();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ui->IsMagnetActive());
        drag(stickerPoint(i), fingerOffTargets(), 0.25);
        EXPECT_TRUE(sticker(i).IsFit());
        // 0.2 s falls inside the flight and 0.3 s past it, so the two checks enclose the moment at
        // which the target closes.
        waitSeconds(0.2);
        EXPECT_TRUE(room().positionsEnable[i]);  // the magnet's flight lasts 0.25 s
        waitSeconds(0.1);
        EXPECT_FALSE(room().positionsEnable[i]);
        EXPECT_NEAR(sticker(i).transform().anchoredPosition().x, target(i).anchoredPosition().x, 1e-3);
    }
    EXPECT_FALSE(ui->IsMagnetActive());
    // The sixth release comes after the magnet is used up, so the same drag that placed the first
    // five now ends in the tray.
    drag(stickerPoint(5), fingerOffTargets(), 0.25);
    EXPECT_TRUE(inTray(5));
}

TEST_F(ArrangeableItemTest, HintShowsTheSilhouetteWhileHeldAndLastsFivePlacements) {
    press(stickerPoint(2));
    EXPECT_FALSE(silhouetteShown(2));  // no hint, room 2: no silhouette
    release(fingerOffTargets());

    ui->OnDoneUseHint();
    press(stickerPoint(2));
    EXPECT_TRUE(silhouetteShown(2));
    move(fingerOnTarget(2));
    step();
    EXPECT_FALSE(silhouetteShown(2));  // over its own target
    move(fingerOffTargets());
    step();
    EXPECT_TRUE(silhouetteShown(2));  // left it again
    release();
    EXPECT_FALSE(silhouetteShown(2));  // released away

    // The pick-up and release above placed nothing and so used up none of the hint; five
    // placements are still to come.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ui->IsUsedHint());
        dragOnto(i, i);
        EXPECT_FALSE(silhouetteShown(i));
        waitSeconds(0.3);
    }
    EXPECT_FALSE(ui->IsUsedHint());
    EXPECT_EQ(ui->HintCounter(), 0);
}

TEST_F(ArrangeableItemTest, TwoStickersHeldAtOnceBothGoBack) {
    press(stickerPoint(0), 0);
    press(stickerPoint(1), 1);
    // Both presses lift their stickers, and the frame that finds two held at once sends both back
    // while the fingers are still down.
    step();
    EXPECT_TRUE(inTray(0));
    EXPECT_TRUE(inTray(1));
    EXPECT_FALSE(sticker(0).IsPeeled());
    EXPECT_FALSE(sticker(1).IsPeeled());
    // Lifting the fingers afterwards must change nothing, as the stickers are already back.
    release(0);
    release(1);
    EXPECT_TRUE(inTray(0));
    EXPECT_TRUE(inTray(1));
}

TEST_F(ArrangeableItemTest, AStickerSentBackOverItsTargetKeepsTheContactAndPlacesOnRelease) {
    press(stickerPoint(3), 0);
    move(fingerOnTarget(3), 0);
    step();
    ASSERT_TRUE(sticker(3).IsTriggered());
    press(stickerPoint(4), 1);  // a second finger sends both back
    step();
    EXPECT_TRUE(inTray(3));
    EXPECT_TRUE(sticker(3).IsTriggered());
    // The sticker hangs in the tray again, but its contact is still set, and the release goes by
    // the contact. It is therefore placed straight from the tray.
    release(0);
    EXPECT_TRUE(sticker(3).IsFit());
    EXPECT_TRUE(placed(3));
    release(1);
}

TEST_F(ArrangeableItemTest, AdBreakDropsTheHeldStickerAndIgnoresInput) {
    press(stickerPoint(4));
    move(fingerOnTarget(4));
    step();
    ASSERT_TRUE(sticker(4).IsTriggered());
    // Unlike the second finger in the test before, the break also clears the contact, which is why
    // the release over the target places nothing.
    ui->isAdBreak = true;
    step();
    EXPECT_TRUE(inTray(4));
    EXPECT_FALSE(sticker(4).IsTriggered());
    release();
    EXPECT_FALSE(sticker(4).IsFit());
    press(stickerPoint(5));
    EXPECT_TRUE(inTray(5));  // presses are ignored during the break
    release();
    ui->isAdBreak = false;
    // The same sticker whose press was ignored can be placed as soon as the break is over.
    dragOnto(5, 5);
    EXPECT_TRUE(sticker(5).IsFit());
}

TEST_F(ArrangeableItemTest, StickersSentBackByAMultipleHoldKeepTheirSilhouettesUntilReleased) {
    ui->OnDoneUseHint();
    press(stickerPoint(0), 0);
    press(stickerPoint(1), 1);
    EXPECT_TRUE(silhouetteShown(0));
    EXPECT_TRUE(silhouetteShown(1));
    step();
    ASSERT_TRUE(inTray(0));
    ASSERT_TRUE(inTray(1));
    // Going back to the tray by itself leaves a silhouette as it was.
    EXPECT_TRUE(silhouetteShown(0));
    EXPECT_TRUE(silhouetteShown(1));
    release(0);  // a release away from the target hides it
    EXPECT_FALSE(silhouetteShown(0));
    EXPECT_TRUE(silhouetteShown(1));
    release(1);
    EXPECT_FALSE(silhouetteShown(1));
}

// An animated sticker: its skeleton darkens with the picture while held and
// takes over from the picture once placed.
TEST_F(ArrangeableItemTest, AnAnimatedStickerTintsItsSkeletonAndPlaysItOncePlaced) {
    // Hung under the picture of sticker 1 alone; sticker 2 stays without a skeleton and serves as
    // the contrast at the end.
    auto& skeletonGo = engine::GameObject::create("Skeleton", &sticker(1).image->gameObject());
    skeletonGo.transform().makeRect();
    auto& skeleton = skeletonGo.addComponent<engine::SkeletonGraphic>();
    press(stickerPoint(1));
    EXPECT_EQ(skeleton.color(), ColorDefine::Gray);
    move(fingerOnTarget(1));
    step();
    EXPECT_EQ(skeleton.color(), ColorDefine::White);
    EXPECT_EQ(skeleton.animationState().getCurrent(0), nullptr);
    release();
    waitSeconds(0.3);
    // The target must have closed by now, or the checks of the finished state below would be made
    // too early.
    ASSERT_TRUE(room().positionsEnable[1] == false);
    // The picture goes to alpha 0 and is not switched off: the skeleton is its child and would
    // disappear with it.
    EXPECT_FLOAT_EQ(sticker(1).image->color().a, 0.0f);
    EXPECT_FALSE(sticker(1).image->raycastTarget);
    EXPECT_FALSE(skeleton.raycastTarget);
    const auto* track = skeleton.animationState().getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation, "animation");
    EXPECT_TRUE(track->loop);
    // A sticker without a skeleton keeps its picture.
    dragOnto(2, 2);
    waitSeconds(0.3);
    EXPECT_FLOAT_EQ(sticker(2).image->color().a, 1.0f);
}

// Leaves out the room 2 set-up above, so the first-time flag starts as PuzzleFixture provides it.
class FirstRoomSilhouettes : public PuzzleFixture {};

TEST_F(FirstRoomSilhouettes, ShowInRoomOneUntilTheFirstCompletion) {
    startScene(fixtureRooms(2));
    gm->PlayGame(1);
    press(stickerPoint(0));
    EXPECT_TRUE(silhouetteShown(0));
    release(fingerOffTargets());
    EXPECT_FALSE(silhouetteShown(0));

    // The stored flag and the manager's own are both cleared while the room is open, and the next
    // pick-up already follows them.
    PlayerData::SetIsFirstTimeComplete(0);
    gm->SetIsFirstTimeComplete(false);
    press(stickerPoint(0));
    EXPECT_FALSE(silhouetteShown(0));
    release(fingerOffTargets());
}

}  // namespace
}  // namespace puzzle_test
