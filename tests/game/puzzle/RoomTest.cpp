/*
 * Plays fixture rooms through a game manager and checks them from set-up to the level end: layer
 * order, placed stickers, the slide and the reward. RoomTest plays rooms at the player's highest
 * level, which open for play; FinishedRoomTest sets the highest to 5, so lower rooms open complete
 * and fill themselves in. Progress lives in the shared PlayerData and has to be set before the
 * game manager wakes. Waits come in two kinds, waitSeconds for tweens and waitReal for delays in
 * real time, and their order follows the steps of the ending.
 */
#include "game/puzzle/Room.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Haptics.h"
#include "engine/ui/Image.h"
#include "engine/ui/SkeletonGraphic.h"
#include "game/puzzle/PlacedEffect.h"
#include "game/puzzle/RoomDragScript.h"

namespace puzzle_test {
namespace {

using Utilities::Common;

class RoomTest : public PuzzleFixture {
protected:
    // A room below the highest opens finished, so a test that places stickers in room 2 has to
    // pass 2 as the highest too.
    void play(int id, int highest = 1) {
        PlayerData::SetHighestRoom(highest);
        startScene(fixtureRooms(3));
        gm->PlayGame(id);
        step();
    }
    // Siblings draw in order, so the names run from the rearmost sticker to the foremost.
    std::vector<std::string> placedNames() {
        std::vector<std::string> names;
        auto* layer = room().stickedItemsParent.get();
        for (std::size_t i = 0; i < layer->childCount(); ++i) names.push_back(layer->getChild(i)->gameObject().name());
        return names;
    }
};

TEST_F(RoomTest, SetUpOrdersTheHolderAddsTheDragLayerAndSizesTheTargets) {
    play(1);
    EXPECT_EQ(room().roomHolder->siblingIndex(), 0);
    ASSERT_TRUE(room().itemsDragParent);
    EXPECT_EQ(room().itemsDragParent->gameObject().name(), "dragParent");
    // The last sibling draws over the rest of the room, which keeps a dragged sticker in front of
    // the picture and the tray.
    EXPECT_EQ(room().itemsDragParent->siblingIndex(), static_cast<int>(room().gameObject().childCount()) - 1);
    EXPECT_FALSE(room().bannerImage->gameObject().activeSelf());
    // A normal room has no zoom script, and its target squares stay at 25 units where a big room
    // divides 25 by its scale.
    EXPECT_FALSE(room().dragScript);
    for (auto& box : room().boxPositions)
        EXPECT_EQ(dynamic_cast<engine::BoxCollider2D&>(*box).size, (engine::Vec2{25, 25}));
}

TEST_F(RoomTest, CompletesOnceWhenEveryStickerIsPlaced) {
    play(1);
    const int64_t gold = PlayerData::Gold();
    const float baseY = room().roomHolder->anchoredPosition().y;
    // The clock is set running here so that the check after the slide can see it stopped.
    ui->SetIsStartCounting(true);
    placeAll();
    EXPECT_TRUE(room().IsCompleted());
    EXPECT_FALSE(room().endgameContents[0]->activeSelf());  // the tray is hidden at once
    waitSeconds(1.15);  // 0.5 s delay, 0.6 s slide
    EXPECT_NEAR(room().roomHolder->anchoredPosition().y, baseY - 100, 1e-3);
    EXPECT_FALSE(ui->IsStartCounting());
    EXPECT_EQ(PlayerData::Gold(), gold);  // the level end comes one real second later
    waitReal(1.05);
    EXPECT_EQ(PlayerData::Gold(), gold + 100);
    EXPECT_EQ(PlayerData::HighestRoom(), 2);
    EXPECT_EQ(PlayerData::HintNumber(), 1);  // the first completion of room 1
    EXPECT_EQ(PlayerData::IsFirstTimeComplete(), 0);
    EXPECT_FALSE(gm->IsFirstTimeComplete());

    // Without the latch this second check would start another ending and pay another 100.
    room().CheckAllItemsFit();  // the latch holds
    waitReal(3);
    EXPECT_EQ(PlayerData::Gold(), gold + 100);
}

// Completion goes by what is left in the tray, not by what is placed. Picking up sticker 5 moves
// it to the drag layer, so once sticker 4 has landed the tray counts 0 and the room completes with
// sticker 5 still in the hand.
TEST_F(RoomTest, AnEmptyTrayCompletesWhileTheLastStickerIsStillHeld) {
    play(2, 2);
    for (int i = 0; i < 4; ++i) {
        dragOnto(i, i);
        waitSeconds(0.3);
    }
    dragOnto(4, 4);  // its placement tween runs 0.15 s
    press(stickerPoint(5));  // the last tray sticker, picked up meanwhile
    waitSeconds(0.2);
    EXPECT_EQ(trayCount(), 0);
    EXPECT_TRUE(room().IsCompleted());
    EXPECT_EQ(sticker(5).transform().parent(), room().itemsDragParent.get());
    EXPECT_FALSE(sticker(5).IsFit());
    release(fingerOffTargets());
}

TEST_F(RoomTest, PlacedStickersDrawInTheOrderOfTheirNumbers) {
    play(2, 2);
    // Placed in falling order, so a layer that merely kept the order of placement would read 5, 2,
    // 0.
    for (int i : {5, 2, 0}) {
        dragOnto(i, i);
        waitSeconds(0.3);
    }
    EXPECT_EQ(placedNames(), (std::vector<std::string>{"0", "2", "5"}));
    // Whole numbers compare as numbers, other names as text.
    for (const char* name : {"10", "b", "1", "a"}) {
        auto& go = engine::GameObject::create(name, &room().stickedItemsParent->gameObject());
        go.transform().makeRect();
    }
    room().CheckOrderOfItemsByName();
    const auto names = placedNames();
    auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
    EXPECT_LT(at("1"), at("2"));
    // As text "10" would come before "2"; this holds only when both are compared as numbers.
    EXPECT_LT(at("2"), at("10"));
    EXPECT_LT(at("a"), at("b"));
}

TEST_F(RoomTest, NamesThatAreNotNumbersFollowTheReadersTextOrder) {
    play(2, 2);
    struct Case {
        // The first name has to end up behind the second. Plain byte order would fail here: "B" is
        // 66 and "a" is 97, so "Banana" would precede "apple".
        const char *first, *second;
    };
    // Letters compare without regard to case; a pair equal but for case puts lower case first.
    for (Case c : {Case{"apple", "Banana"}, Case{"Banana", "cherry"}, Case{"b", "B"}, Case{"ab", "Abc"},
                   Case{"1", "a"}}) {
        SCOPED_TRACE(testing::Message() << c.first << " / " << c.second);
        // The previous case's stickers are moved out of the layer, taking index 0 each time
        // because the rest move up.
        auto* layer = room().stickedItemsParent.get();
        while (layer->childCount() > 0) layer->getChild(0)->gameObject().setParent(&room().gameObject(), false);
        // Created in the wrong order, so a sort that does nothing is caught.
        for (const char* name : {c.second, c.first}) {
            auto& go = engine::GameObject::create(name, &layer->gameObject());
            go.transform().makeRect();
        }
        room().CheckOrderOfItemsByName();
        EXPECT_EQ(placedNames(), (std::vector<std::string>{c.first, c.second}));
    }
}

// The slide and the 1 s of real time after it let a nearly spent clock run
// out although the room is complete.
TEST_F(RoomTest, AClockWithLessThanTheSlideLeftStillRunsOut) {
    PlayerData::SetHighestRoom(3);
    PlayerData::SetIsFirstTimeComplete(0);
    std::string oneMinute = R"({"levelTimes":[)";
    // Doubled braces are fmt's way to write a literal one. The comma goes before every entry but
    // the first, giving {"level":1,"timeRank":1},{"level":2,"timeRank":1} and so on.
    for (int i = 1; i <= 3; ++i) oneMinute += fmt::format(R"({}{{"level":{},"timeRank":1}})", i > 1 ? "," : "", i);
    Common::time_Limit_level = oneMinute + "]}";
    startScene(fixtureRooms(3));
    gm->PlayGame(3);
    step();
    ui->StartCounting();
    ASSERT_TRUE(ui->IsStartCounting());
    for (int i = 0; i < 5; ++i) {
        dragOnto(i, i);
        waitSeconds(0.3);
    }
    while (ui->Counter() > 1.2f) step();  // the last drag and placement take about 0.4 s
    // With at most 1.2 s on the clock and about 0.4 s spent here, some 0.8 s is left when the
    // ending starts. Its delay and slide take 1.1 s, so the clock reaches zero first.
    dragOnto(5, 5);
    waitSeconds(0.2);
    ASSERT_TRUE(room().IsCompleted());
    EXPECT_TRUE(ui->IsStartCounting());  // the clock stops only when the slide has ended
    waitSeconds(1.2);
    EXPECT_TRUE(logContains("level_fail"));
}

TEST_F(RoomTest, SpaceCompletesAtOnceOnlyWithDeveloperKeys) {
    play(1);
    engine::setDevKeysEnabled(false);
    key("Space");
    // Longer than the 1.1 s ending and the real second after it together, so a completion started
    // by mistake would show.
    waitReal(2.5);
    EXPECT_EQ(PlayerData::HighestRoom(), 1);

    engine::setDevKeysEnabled(true);
    key("Space");
    key("Space");  // no latch: the level end is reached twice
    waitSeconds(1.2);
    waitReal(1.1);
    EXPECT_EQ(PlayerData::HighestRoom(), 2);
    // Each of the two level ends pays 100, while the highest room rises only to 2 because both
    // finish room 1.
    EXPECT_EQ(PlayerData::Gold(), 200);
    EXPECT_FALSE(room().IsCompleted());
}

TEST_F(RoomTest, PlacementEffectRestartsAtEveryPlacement) {
    play(2, 2);
    dragOnto(1, 1);
    waitSeconds(0.2);
    EXPECT_TRUE(room().placedVFX->IsPlaying());
    dragOnto(3, 3);
    waitSeconds(0.2);
    EXPECT_EQ(room().placedVFX->PlayCount(), 2u);
    const engine::Vec2 at = room().placedVFX_RT->anchoredPosition();
    EXPECT_NEAR(at.x, target(3).anchoredPosition().x, 1e-3);
    // The effect moves to the latest target, 50 units above it.
    EXPECT_NEAR(at.y, target(3).anchoredPosition().y + 50, 1e-3);
}

// --- finished rooms --------------------------------------------------------------------

class FinishedRoomTest : public PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        PlayerData::SetHighestRoom(5);
        PlayerData::SetIsFirstTimeComplete(0);
        startScene(fixtureRooms(5));
        // The controls a finished room hides or shows.
        auto make = [](const char* name) -> engine::Button& {
            auto& go = engine::GameObject::create(name);
            go.transform().makeRect();
            return go.addComponent<engine::Button>();
        };
        ui->hintButton.reset(&make("Hint"));
        ui->magnetButton.reset(&make("Magnet"));
        // Three are needed because the tests below look at the replay button with index 2.
        for (int i = 0; i < 3; ++i) ui->replayButtons.emplace_back(&make("Replay"));
        ui->skipButtons.emplace_back(&make("Skip"));
    }
    // Goes by the layer a sticker hangs under, so it is already true while the sticker is still
    // moving to its target.
    bool placed(int i) { return sticker(i).transform().parent() == room().stickedItemsParent.get(); }
};

TEST_F(FinishedRoomTest, RoomsBelowTheHighestOpenFilledInWithoutSoundOrCounts) {
    const auto hapticsBefore = engine::Haptics::count(engine::HapticType::LightImpact);
    ui->OnDoneUseHint();
    gm->PlayGame(3);
    // Drops the sounds of opening the room, so that the check for one-shots covers the fill alone.
    recording().clearEvents();
    EXPECT_TRUE(room().IsCompleted());
    waitSeconds(0.45);  // 0.2 s delay, 0.2 s slide
    EXPECT_FALSE(placed(0));
    waitReal(0.5);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(placed(i)) << i;  // all in the same frame
    EXPECT_FALSE(ui->hintButton->gameObject().activeSelf());
    EXPECT_TRUE(ui->replayButtons[2]->gameObject().activeSelf());
    EXPECT_FALSE(room().endgameContents[0]->activeSelf());
    waitSeconds(0.5);
    for (int i = 0; i < 6; ++i) {
        EXPECT_FALSE(room().positionsEnable[i]) << i;
        EXPECT_NEAR(sticker(i).transform().localPosition().x, target(i).localPosition().x, 1e-3);
        EXPECT_FLOAT_EQ(sticker(i).transform().localScale().x, 1.0f);
    }
    EXPECT_TRUE(recording().oneShots().empty());
    EXPECT_EQ(engine::Haptics::count(engine::HapticType::LightImpact), hapticsBefore);
    EXPECT_EQ(room().placedVFX->PlayCount(), 0u);
    // Six stickers went in, yet none of them counts towards the hint.
    EXPECT_EQ(ui->HintCounter(), 5);
    EXPECT_TRUE(room().arrangeableComplete.empty());
    waitReal(2);
    EXPECT_EQ(PlayerData::Gold(), 0);  // never reaches the level end
}

TEST_F(FinishedRoomTest, ThePictureSlidesBelowTheSettingsButtonBeforeTheFill) {
    auto& settings = engine::GameObject::create("Settings");
    settings.transform().makeRect();
    settings.transform().setLocalPosition({0, 820, 0});
    ui->settingsButton.reset(&settings.addComponent<engine::Button>());
    gm->PlayGame(2);
    engine::Transform& holder = *room().roomHolder;
    // Both heights are read before the slide starts, since it changes them.
    const float y0 = holder.position().y;
    const float baseY = holder.anchoredPosition().y;
    const float h = holder.gameObject().findChild("Fixed Room")->child(0)->transform().rect().height;
    ASSERT_FLOAT_EQ(h, 1000.0f);
    waitSeconds(0.15);
    EXPECT_FLOAT_EQ(holder.anchoredPosition().y, baseY);  // 0.2 s of delay first
    waitSeconds(0.3);
    // h / 2 + y0 is the picture's top edge; the slide brings it to the button's 820 and then 250
    // lower. With h = 1000 that is 820 - 500 - 250 = 70, so the holder ends at baseY + 70 - y0.
    EXPECT_NEAR(holder.anchoredPosition().y, 820 - (h * 0.5f + y0) - 250 + baseY, 1e-2);
    EXPECT_FALSE(placed(0));  // the fill waits 500 ms more
}

TEST_F(FinishedRoomTest, BigRoomsNeverOpenFinished) {
    PlayerData::SetHighestRoom(25);
    // The scene from SetUp has no big rooms, so a second game manager brings one, and it wakes
    // with the new highest room.
    addGameManager(fixtureRooms(5), {fixtureAsset(1001, "Big Fixture")});
    step();
    gm->PlayGameBig(1);
    waitSeconds(0.5);
    waitReal(1);
    EXPECT_FALSE(room().IsCompleted());
    EXPECT_FALSE(placed(0));
    EXPECT_TRUE(room().endgameContents[0]->activeSelf());
    EXPECT_TRUE(ui->hintButton->gameObject().activeSelf());
}

TEST_F(FinishedRoomTest, AnAnimatedStickerStartsItsAnimationWhenFilledIn) {
    gm->PlayGame(1);
    // Added after the room opens but before the fill, which starts the animation of a skeleton
    // found under the sticker's image.
    auto& skeletonGo = engine::GameObject::create("Skeleton", &sticker(0).image->gameObject());
    skeletonGo.transform().makeRect();
    auto& skeleton = skeletonGo.addComponent<engine::SkeletonGraphic>();
    waitSeconds(0.45);
    waitReal(0.5);
    waitSeconds(0.3);
    ASSERT_TRUE(placed(0));
    const auto* track = skeleton.animationState().getCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->animation, "animation");
    EXPECT_TRUE(track->loop);
    EXPECT_FALSE(skeleton.raycastTarget);
    // The still image turns transparent, so only the skeleton is seen.
    EXPECT_FLOAT_EQ(sticker(0).image->color().a, 0.0f);
}

TEST_F(FinishedRoomTest, TheHighestRoomAndAReplayPlayNormally) {
    for (bool replay : {false, true}) {
        // Set before PlayGame: room 3 lies below the highest and would open finished without this
        // flag.
        ui->SetIsReplayWhenComplete(replay);
        gm->PlayGame(replay ? 3 : 5);
        waitReal(1.5);
        EXPECT_FALSE(room().IsCompleted()) << replay;
        EXPECT_TRUE(room().endgameContents[0]->activeSelf());
        EXPECT_FALSE(placed(0));
        EXPECT_TRUE(ui->hintButton->gameObject().activeSelf());
    }
}

TEST_F(FinishedRoomTest, AFillDueAfterTheRoomWasReplacedDoesNothing) {
    gm->PlayGame(2);
    waitSeconds(0.45);  // the slide has ended: the fill waits its 500 ms
    gm->PlayGame(5);    // another level within the wait
    waitReal(1);
    EXPECT_EQ(gm->CurrentRoomID, 5);
    EXPECT_FALSE(room().IsCompleted());
    // The buttons are shared by all rooms through ui, so a late fill for room 2 would hide the
    // hint and show the replay button over room 5.
    EXPECT_TRUE(ui->hintButton->gameObject().activeSelf());
    EXPECT_FALSE(ui->replayButtons[2]->gameObject().activeSelf());
    EXPECT_TRUE(room().endgameContents[0]->activeSelf());
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(placed(i));
}

TEST_F(FinishedRoomTest, TheMediumRectangleStaysOnlyOnATallScreen) {
    struct Case {
        int height;
        bool removed;
    };
    for (Case c : {Case{2340, false}, Case{1920, true}}) {
        engine::DeviceProfile p = engine::Screen::profile();
        p.height = c.height;
        p.safeArea = {0, 0, 1080, static_cast<float>(c.height)};
        engine::Screen::setProfile(p);
        // Cleared for each height, so a removal logged in one case cannot count for the next.
        engine::log::clearCaptured();
        gm->PlayGame(1);
        waitSeconds(0.45);
        waitReal(0.55);
        EXPECT_EQ(logContains("[Ads] mrec removal requested"), c.removed) << c.height;
    }
}

}  // namespace
}  // namespace puzzle_test
