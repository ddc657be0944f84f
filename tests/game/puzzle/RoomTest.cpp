#include "game/puzzle/Room.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "engine/core/Screen.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Haptics.h"
#include "game/puzzle/PlacedEffect.h"
#include "game/puzzle/RoomDragScript.h"

namespace puzzle_test {
namespace {

using Utilities::Common;

class RoomTest : public PuzzleFixture {
protected:
    void play(int id, int highest = 1) {
        PlayerData::SetHighestRoom(highest);
        startScene(fixtureRooms(3));
        gm->PlayGame(id);
        step();
    }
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
    EXPECT_EQ(room().itemsDragParent->siblingIndex(), static_cast<int>(room().gameObject().childCount()) - 1);
    EXPECT_FALSE(room().bannerImage->gameObject().activeSelf());
    EXPECT_FALSE(room().dragScript);
    for (auto& box : room().boxPositions)
        EXPECT_EQ(dynamic_cast<engine::BoxCollider2D&>(*box).size, (engine::Vec2{25, 25}));
}

TEST_F(RoomTest, CompletesOnceWhenEveryStickerIsPlaced) {
    play(1);
    const int64_t gold = PlayerData::Gold();
    ui->SetIsStartCounting(true);
    placeAll();
    EXPECT_TRUE(room().IsCompleted());
    EXPECT_FALSE(room().endgameContents[0]->activeSelf());  // the tray is hidden at once
    const float baseY = 230;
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

    room().CheckAllItemsFit();  // the latch holds
    waitReal(3);
    EXPECT_EQ(PlayerData::Gold(), gold + 100);
}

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
    EXPECT_LT(at("2"), at("10"));
    EXPECT_LT(at("a"), at("b"));
}

TEST_F(RoomTest, SpaceCompletesAtOnceOnlyWithDeveloperKeys) {
    play(1);
    engine::setDevKeysEnabled(false);
    key("Space");
    waitReal(2.5);
    EXPECT_EQ(PlayerData::HighestRoom(), 1);

    engine::setDevKeysEnabled(true);
    key("Space");
    key("Space");  // no latch: the level end is reached twice
    waitSeconds(1.2);
    waitReal(1.1);
    EXPECT_EQ(PlayerData::HighestRoom(), 2);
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
        for (int i = 0; i < 3; ++i) ui->replayButtons.emplace_back(&make("Replay"));
        ui->skipButtons.emplace_back(&make("Skip"));
    }
    bool placed(int i) { return sticker(i).transform().parent() == room().stickedItemsParent.get(); }
};

TEST_F(FinishedRoomTest, RoomsBelowTheHighestOpenFilledInWithoutSoundOrCounts) {
    const auto hapticsBefore = engine::Haptics::count(engine::HapticType::LightImpact);
    ui->OnDoneUseHint();
    gm->PlayGame(3);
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
    EXPECT_EQ(ui->HintCounter(), 5);
    EXPECT_TRUE(room().arrangeableComplete.empty());
    waitReal(2);
    EXPECT_EQ(PlayerData::Gold(), 0);  // never reaches the level end
}

TEST_F(FinishedRoomTest, TheHighestRoomAndAReplayPlayNormally) {
    for (bool replay : {false, true}) {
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
        engine::log::clearCaptured();
        gm->PlayGame(1);
        waitSeconds(0.45);
        waitReal(0.55);
        EXPECT_EQ(logContains("[Ads] mrec removal requested"), c.removed) << c.height;
    }
}

}  // namespace
}  // namespace puzzle_test
