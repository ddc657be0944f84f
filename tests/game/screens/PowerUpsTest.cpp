// The hint, the magnet and the time freeze: opened by progress, taken from
// stock or asked of a rewarded ad, used up by placements, ended with the level.
#include <gtest/gtest.h>

#include "LevelFixture.h"

namespace level_test {
namespace {

// Drives the three power-ups through real button taps and sticker drops on fixture rooms, then
// checks the effect flags, the saved stock, the labels and the ad requests. A test writes progress
// and stock to PlayerData first, because the room is opened against those values. A tap then
// either spends one from stock and starts the effect at once, or, with nothing in stock, only asks
// for a rewarded ad. Placements wear the hint and the magnet down, and the end of a level clears
// whatever is still running.
class PowerUpsTest : public LevelFixture {
protected:
    // Leaves room n open with its preview closed, so stickers and power-up buttons can be used
    // straight away. Stock a test needs has to be set before this call if the labels are to show
    // it on opening.
    void play(int n, int rooms = 8) {
        PlayerData::SetHighestRoom(n);
        startScene(fixtureRooms(rooms));
        openRoom(n);
        closePreview();
    }
    // Needs both signs of a request: the code held in TYPE_REWARD and the captured log line. The
    // code keeps only the latest request and the log keeps older ones, so neither alone proves
    // that this tap asked.
    bool rewardAsked(int code) {
        return Advertisements::TYPE_REWARD == code &&
               logContains("[Ads] rewarded (" + std::to_string(code) + ") requested");
    }
    // Index 0 is the hint and 1 the time freeze; the ad badges use the same order.
    std::string stockLabel(int i) { return ui->itemNumberTexts[i]->text(); }
    bool adBadge(int i) { return ui->itemAdIcons[i]->activeSelf(); }
};

TEST_F(PowerUpsTest, EachOpensAtItsHighestRoom) {
    struct Case {
        int highest;
        bool hint, magnet, freeze;
    };
    // The rows sit on both sides of the thresholds 2, 3 and 7. Highest room 6, for example, must
    // still keep the freeze locked, while 7 opens it.
    const Case cases[] = {{1, false, false, false}, {2, true, false, false}, {3, true, true, false},
                          {6, true, true, false},   {7, true, true, true}};
    startScene(fixtureRooms(8));
    for (const Case& c : cases) {
        SCOPED_TRACE("highest room " + std::to_string(c.highest));
        PlayerData::SetHighestRoom(c.highest);
        openRoom(c.highest);
        // Pairs a button with its locked and unlocked looks, in the same order as open[] below, so
        // one index compares all three.
        const std::pair<engine::Ref<engine::Button>, std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>>
            looks[] = {{ui->hintButton, {ui->hintLock, ui->hintUnlock}},
                       {ui->magnetButton, {ui->magnetLock, ui->magnetUnlock}},
                       {ui->timeFreezeButton, {ui->timeFreezeLock, ui->timeFreezeUnlock}}};
        const bool open[] = {c.hint, c.magnet, c.freeze};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(looks[i].first->interactable(), open[i]) << i;
            EXPECT_EQ(looks[i].second.first->activeSelf(), !open[i]) << i;
            EXPECT_EQ(looks[i].second.second->activeSelf(), open[i]) << i;
        }
        // The scene is started once for all rows, so the room is left before the next one opens
        // under a new highest room.
        ui->BackToMainMenu(false);
        step();
    }
}

TEST_F(PowerUpsTest, OneFromStockThenAnAdForTheNext) {
    PlayerData::SetHintNumber(1);
    play(3);
    EXPECT_EQ(stockLabel(0), "1");
    EXPECT_FALSE(adBadge(0));
    tapButton(ui->hintButton);
    EXPECT_EQ(PlayerData::HintNumber(), 0);
    EXPECT_EQ(stockLabel(0), "0");
    EXPECT_TRUE(adBadge(0));
    EXPECT_TRUE(ui->IsUsedHint());
    EXPECT_EQ(ui->HintCounter(), 5);
    EXPECT_FALSE(ui->hintButton->interactable());  // never stacked
    EXPECT_EQ(Advertisements::TYPE_REWARD, 0);

    // Five placements bring the counter from 5 to 0 and free the button. The room holds six
    // stickers, so one is left and the level does not end before the second tap.
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(placeNext());
    ASSERT_FALSE(ui->IsUsedHint());
    tapButton(ui->hintButton);
    EXPECT_TRUE(rewardAsked(1));
    EXPECT_FALSE(ui->IsUsedHint());  // not until the ad has been watched
    EXPECT_EQ(PlayerData::HintNumber(), 0);
    ui->OnDoneUseHint();  // the reward of a watched ad
    EXPECT_TRUE(ui->IsUsedHint());
    EXPECT_EQ(PlayerData::HintNumber(), 0);  // an earned use costs no stock
}

TEST_F(PowerUpsTest, AnEmptyOrNegativeStockAsksForItsAd) {
    struct Case {
        const char* what;
        int stock;
    };
    PlayerData::SetHighestRoom(7);
    startScene(fixtureRooms(8));
    openRoom(7);
    closePreview();
    // Both stocks run in the same open room. That works because an ad request starts no effect, so
    // the buttons stay tappable for the second pass.
    for (const Case& c : {Case{"empty", 0}, Case{"negative", -2}}) {
        SCOPED_TRACE(c.what);
        PlayerData::SetHintNumber(c.stock);
        PlayerData::SetMagnetNumber(c.stock);
        PlayerData::SetTimeFreezeNumber(c.stock);
        // The stock was changed directly in PlayerData while the room was open, so the labels and
        // badges are refreshed by hand.
        ui->UpdateItemNumberTexts();
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(adBadge(i));
        tapButton(ui->hintButton);
        EXPECT_TRUE(rewardAsked(1));
        tapButton(ui->timeFreezeButton);
        EXPECT_TRUE(rewardAsked(2));
        tapButton(ui->magnetButton);
        EXPECT_TRUE(rewardAsked(3));
        EXPECT_FALSE(ui->IsUsedHint() || ui->IsMagnetActive() || ui->isTimeFreezing);
        EXPECT_EQ(PlayerData::HintNumber(), c.stock);
        EXPECT_EQ(PlayerData::MagnetNumber(), c.stock);
        EXPECT_EQ(PlayerData::TimeFreezeNumber(), c.stock);
        // Without this the second pass would find the request lines logged by the first.
        engine::log::clearCaptured();
    }
}

TEST_F(PowerUpsTest, TheHintLastsExactlyFivePlacements) {
    PlayerData::SetHintNumber(2);
    play(2);
    tapButton(ui->hintButton);
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(placeNext());
        EXPECT_TRUE(ui->IsUsedHint()) << i;
        EXPECT_EQ(ui->HintCounter(), 5 - i);
        EXPECT_FALSE(ui->hintButton->interactable());
    }
    // While it lasts, a held sticker shows its target's silhouette.
    auto& item = *room().arrangeableItems[4];
    press(*AutoplayBot::pressPoint(item));
    EXPECT_TRUE(room().itemBlackPositions[4]->activeSelf());
    move(AutoplayBot::dropPoint(item));
    move(AutoplayBot::dropPoint(item));
    release();
    // The fifth placement ends it and opens the button in the same step.
    EXPECT_FALSE(ui->IsUsedHint());
    EXPECT_EQ(ui->HintCounter(), 0);
    EXPECT_TRUE(ui->hintButton->interactable());
    // The hint ends on release, but the sticker is given 0.3 s before it is checked as fitted.
    waitSeconds(0.3);
    ASSERT_TRUE(item.IsFit());
    auto& last = *room().arrangeableItems[5];
    press(*AutoplayBot::pressPoint(last));
    EXPECT_FALSE(room().itemBlackPositions[5]->activeSelf());  // the silhouette rule is off again
    release();
    // Two in stock and one tap leave one: placements use up the running hint, not the stock.
    EXPECT_EQ(PlayerData::HintNumber(), 1);
}

TEST_F(PowerUpsTest, TheMagnetPlacesTheNextFiveReleasedStickers) {
    PlayerData::SetMagnetNumber(1);
    play(3);
    tapButton(ui->magnetButton);
    EXPECT_EQ(PlayerData::MagnetNumber(), 0);
    for (int i = 1; i <= 5; ++i) {
        dropAnywhere();  // far from every target: the magnet takes it home
        // The tray starts with six, so the count runs 5, 4, 3, 2, 1.
        EXPECT_EQ(trayCount(), 6 - i);
    }
    EXPECT_FALSE(ui->IsMagnetActive());
    // The button opens again although the stock is 0, since a further tap can still ask for an ad.
    EXPECT_TRUE(ui->magnetButton->interactable());
    dropAnywhere();  // the sixth goes back to the tray
    EXPECT_EQ(trayCount(), 1);
}

TEST_F(PowerUpsTest, TheFreezeFromStockStopsTheClockAndColoursTheLabel) {
    PlayerData::SetTimeFreezeNumber(1);
    play(7);
    tapButton(ui->timeFreezeButton);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), 0);
    EXPECT_EQ(stockLabel(1), "0");
    EXPECT_TRUE(adBadge(1));
    EXPECT_TRUE(ui->isTimeFreezing);
    EXPECT_EQ(ui->timeText->color(), ColorDefine::TimeFreeze);
    EXPECT_FALSE(ui->timeFreezeButton->interactable());
}

TEST_F(PowerUpsTest, WinningLosingOrLeavingEndsEveryEffectAndKeepsTheStockSpent) {
    struct Case {
        const char* what;
        std::function<void()> end;
    };
    // The lambdas capture the fixture and read ui only when called, so the table can be built
    // before the scene starts.
    const std::vector<Case> cases = {
        {"win", [this] { ui->OnDoneSkip(); }},  // a skip counts as completed
        {"lose", [this] {
             // The time-up screen's decline leads to the lose screen.
             ui->timeUpCanvas->setActive(true);
             tapButton(ui->noThanksTimeUpButton);
         }},
        {"menu", [this] { ui->BackToMainMenu(false); }},
    };
    startScene(fixtureRooms(8));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress and stock are set afresh for each way of ending, since the previous pass spent
        // the stock and may have completed room 7.
        PlayerData::SetHighestRoom(7);
        PlayerData::SetHintNumber(1);
        PlayerData::SetMagnetNumber(1);
        PlayerData::SetTimeFreezeNumber(1);
        // Brings the game back to the menu from whichever screen the previous case ended on; the
        // first pass runs it too, before a room has been opened.
        ui->EndgameToMainMenu();
        step();
        openRoom(7);
        closePreview();
        tapButton(ui->hintButton);
        tapButton(ui->magnetButton);
        ui->SetCounter(100);
        tapButton(ui->timeFreezeButton);
        // Proves that all three effects run together before the level ends; otherwise the checks
        // after c.end() could pass without anything having been cleared.
        ASSERT_TRUE(ui->IsUsedHint() && ui->IsMagnetActive() && ui->isTimeFreezing);
        c.end();
        EXPECT_FALSE(ui->IsUsedHint());
        EXPECT_FALSE(ui->IsMagnetActive());
        EXPECT_FALSE(ui->isTimeFreezing);
        EXPECT_EQ(ui->timeText->color(), ColorDefine::TimeRun);
        // Each stock went from 1 to 0 on its tap and stays there: an effect cut short is not
        // refunded.
        EXPECT_EQ(PlayerData::HintNumber(), 0);
        EXPECT_EQ(PlayerData::MagnetNumber(), 0);
        EXPECT_EQ(PlayerData::TimeFreezeNumber(), 0);
        step(3);
    }
}

}  // namespace
}  // namespace level_test
