/*
 * Checks the manager's work at start-up and at each room start: attempt records, unlocking, the
 * rate prompt, daily power-ups, ad timing and the time-limit table. Where start-up reads a switch
 * from Utilities::Common, the test sets it before the scene starts, then follows the effect
 * through preferences, PlayerData and the captured log. A second addGameManager plays the next
 * launch: stored values stay, while the manager begins anew. waitReal is used where time must pass
 * although the time scale is 0.
 */
#include "game/puzzle/GameManager.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/json/Record.h"
#include "game/puzzle/RoomButton.h"
#include "engine/ui/Button.h"

namespace puzzle_test {
namespace {

using Utilities::Common;

class GameManagerTest : public PuzzleFixture {};

TEST_F(GameManagerTest, RoomDataIsRewrittenAtEveryStartAndCountsThisLaunchOnly) {
    startScene(fixtureRooms(2));
    // Records count rooms from 0, so room 1 is stored as RoomID 0.
    EXPECT_EQ(prefs().getString("RoomData"), R"({"rooms":[{"RoomID":0,"Attempts":0},{"RoomID":1,"Attempts":0}]})");
    gm->PlayGame(2);
    gm->PlayGame(2);
    gm->PlayGame(1);
    step();
    // A start alone counts as an attempt, no win or loss needed: room 1 was started once and room
    // 2 twice.
    EXPECT_EQ(prefs().getString("RoomData"), R"({"rooms":[{"RoomID":0,"Attempts":1},{"RoomID":1,"Attempts":2}]})");
    EXPECT_TRUE(logContains(R"({"rooms":[{"RoomID":0,"Attempts":1},{"RoomID":1,"Attempts":2}]})"));

    // The next launch starts from zero again.
    addGameManager(fixtureRooms(2));
    step();
    EXPECT_EQ(prefs().getString("RoomData"), R"({"rooms":[{"RoomID":0,"Attempts":0},{"RoomID":1,"Attempts":0}]})");
    ASSERT_EQ(gm->roomData.size(), 2u);
    EXPECT_EQ(gm->roomData[1].RoomID(), 1);
}

TEST_F(GameManagerTest, LoadRoomStatesTable) {
    struct Case {
        const char* what;
        const char* stored;  // null: no key
        std::vector<std::pair<int, int>> records;
        // Null means that the stored text must stay as it was.
        const char* storedAfter;
        bool error;
    };
    const std::vector<Case> cases = {
        {"no key: an empty list, saved", nullptr, {}, R"({"rooms":[]})", false},
        {"no list: an empty list, not saved", R"({"other":1})", {}, R"({"other":1})", false},
        {"members in any order", R"({"rooms":[{"Attempts":3,"RoomID":0},{"RoomID":1,"Attempts":0}]})",
         {{0, 3}, {1, 0}}, nullptr, false},
        {"unreadable: an empty list and an error", R"({"rooms":[{"RoomID":"x"}]})", {}, nullptr, true},
        {"not JSON", "{rooms", {}, "{rooms", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this an error logged by an earlier row would still be found in the next one.
        engine::log::clearCaptured();
        if (c.stored)
            prefs().setString("RoomData", c.stored);
        else
            prefs().deleteKey("RoomData");
        const std::vector<RoomData> list = GameManager::LoadRoomStates();
        ASSERT_EQ(list.size(), c.records.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].RoomID(), c.records[i].first);
            EXPECT_EQ(list[i].Attempts(), c.records[i].second);
        }
        // Falls back to the stored text, so a row without a stored text has to give storedAfter; a
        // null pointer cannot be turned into a string here.
        EXPECT_EQ(prefs().getString("RoomData"), c.storedAfter ? c.storedAfter : c.stored);
        EXPECT_EQ(engine::log::contains("RoomData", engine::LogLevel::Error), c.error);
    }
}

TEST_F(GameManagerTest, PlayGameOutsideTheRoomsIsRefusedAndChangesNothing) {
    startScene(fixtureRooms(2));
    const std::string before = prefs().getString("RoomData");
    // Rooms run from 1 to 2 here, so these ids lie just below, just above and well below the
    // range.
    for (int id : {0, 3, -1}) {
        engine::log::clearCaptured();
        gm->PlayGame(id);
        EXPECT_TRUE(engine::log::contains("there is no room " + std::to_string(id), engine::LogLevel::Error)) << id;
    }
    // The scene was started without big rooms, so even the first one is out of range.
    gm->PlayGameBig(1);
    EXPECT_TRUE(engine::log::contains("there is no big room 1", engine::LogLevel::Error));
    EXPECT_EQ(gm->CurrentRoomGO(), nullptr);
    EXPECT_EQ(prefs().getString("RoomData"), before);
    // A refused start must not bring the rate prompt closer either.
    EXPECT_EQ(PlayerData::LevelCountForShowRate(), 0);
}

TEST_F(GameManagerTest, AMissingAttemptRecordIsAppended) {
    startScene(fixtureRooms(3));
    // Leaves the record of room 1 alone, so rooms 2 and 3 have none.
    gm->roomData.resize(1);  // a record list shorter than the rooms
    gm->PlayGame(3);
    // One record is added, for the room that was started; the gap for room 2 is not filled. Room 3
    // therefore sits at index 1 with RoomID 2, and position and RoomID no longer agree.
    ASSERT_EQ(gm->roomData.size(), 2u);
    EXPECT_EQ(gm->roomData[1].RoomID(), 2);
    EXPECT_EQ(gm->roomData[1].Attempts(), 1);
    // The lose step's look-up never reads past the records.
    EXPECT_EQ(gm->AttemptsOf(1), 0);
    EXPECT_EQ(gm->AttemptsOf(3), 0);
    EXPECT_EQ(gm->AttemptsOf(1003), 0);
}

TEST_F(GameManagerTest, RatePromptAtTheThirdStartAfterThreeRealSecondsEvenWhilePaused) {
    startScene(fixtureRooms(2));
    // The count has to exceed this value, so with 2 the prompt comes at the third start.
    Common::level_show_rate = 2;
    gm->PlayGame(1);
    gm->PlayGame(1);
    // Longer than the prompt's wait, which shows that the first two starts scheduled nothing.
    waitReal(4);
    EXPECT_FALSE(logContains("[Ads] rate popup requested"));
    gm->PlayGame(2);
    engine::Time::setTimeScale(0);
    // 2.9 s and then 3.1 s in total enclose the 3 s wait, measured in real time because the game
    // is frozen.
    waitReal(2.9);
    EXPECT_FALSE(logContains("[Ads] rate popup requested"));
    waitReal(0.2);
    EXPECT_TRUE(logContains("[Ads] rate popup requested"));
    EXPECT_EQ(prefs().getInt("RATE", 0), 1);
    engine::Time::setTimeScale(1);
}

TEST_F(GameManagerTest, TheRateCountCarriesOverToTheNextLaunch) {
    startScene(fixtureRooms(2));
    Common::level_show_rate = 2;
    gm->PlayGame(1);
    gm->PlayGame(2);
    waitReal(4);
    addGameManager(fixtureRooms(2));  // the next launch
    step();
    // The count is kept in PlayerData and not in the manager, so the start below is the third
    // although it is the first of this launch.
    EXPECT_EQ(PlayerData::LevelCountForShowRate(), 2);
    gm->PlayGame(1);
    waitReal(3.1);
    EXPECT_EQ(engine::log::count("[Ads] rate popup requested"), 1u);
}

TEST_F(GameManagerTest, TwoStartsWithinTheWaitShowThePromptOnce) {
    startScene(fixtureRooms(2));
    // With 0 the very first start already qualifies, so both starts below fall into the prompt's
    // range.
    Common::level_show_rate = 0;
    gm->PlayGame(1);
    waitReal(1);
    gm->PlayGame(2);
    // Two separate waits would end 3 s and 4 s after the first start. This reaches 6 s, so a
    // second prompt would have shown up by now.
    waitReal(5);
    EXPECT_EQ(engine::log::count("[Ads] rate popup requested"), 1u);
    gm->PlayGame(1);  // "RATE" is stored: nothing is scheduled any more
    waitReal(4);
    EXPECT_EQ(engine::log::count("[Ads] rate popup requested"), 1u);
    // Starts go on being counted after the prompt was shown: two before it and one after.
    EXPECT_EQ(PlayerData::LevelCountForShowRate(), 3);
}

TEST_F(GameManagerTest, BigRoomsLeaveRecordsAndRateCountAlone) {
    startScene(fixtureRooms(1), {fixtureAsset(1001, "Big Fixture")});
    const std::string before = prefs().getString("RoomData");
    gm->PlayGameBig(1);
    step();
    // Big rooms use ids above 1000, so the first one is 1000 + 1 and cannot be mixed up with room
    // 1.
    EXPECT_EQ(gm->CurrentRoomID, 1001);
    EXPECT_TRUE(Common::isBigLevel);
    EXPECT_EQ(prefs().getString("RoomData"), before);
    EXPECT_EQ(PlayerData::LevelCountForShowRate(), 0);
    EXPECT_FALSE(logContains("level_start"));
}

TEST_F(GameManagerTest, UnlockLevelsTable) {
    // The buttons are added after building the scene and before its first step, so the list is
    // complete when the manager starts.
    buildScene(fixtureRooms(4));
    std::vector<RoomButton*> buttons;
    for (int i = 0; i < 4; ++i) {
        auto& go = engine::GameObject::create("Room " + std::to_string(i + 1));
        auto& b = go.addComponent<RoomButton>();
        b.roomButton.reset(&go.addComponent<engine::Button>());
        for (auto* slot : {&b.unlockedHolder, &b.lockedHolder, &b.doneTick})
            slot->reset(&engine::GameObject::create("part", &go));
        b.doneTick->setActive(false);
        gm->roomButtons.emplace_back(&b);
        buttons.push_back(&b);
    }
    step();
    struct Case {
        int highest;
        const char* states;  // per button: L locked, U unlocked, D unlocked and done
    };
    // Buttons below the highest room are done, the one at it is open and those above it are
    // locked. With 2 that gives D, U, L, L; 9 lies past the last button, so all four are done.
    for (Case c : {Case{1, "ULLL"}, Case{2, "DULL"}, Case{4, "DDDU"}, Case{9, "DDDD"}}) {
        // Clears the ticks of the previous row, so a tick found below was set by this call.
        for (auto* b : buttons) b->SetRoomUndone();
        gm->UnlockLevels(c.highest);
        for (int i = 0; i < 4; ++i) {
            const char want = c.states[i];
            SCOPED_TRACE(testing::Message() << "H=" << c.highest << " button " << i + 1);
            EXPECT_EQ(buttons[i]->unlockedHolder->activeSelf(), want != 'L');
            EXPECT_EQ(buttons[i]->lockedHolder->activeSelf(), want == 'L');
            EXPECT_EQ(buttons[i]->RoomBTN()->interactable(), want != 'L');
            EXPECT_EQ(buttons[i]->doneTick->activeSelf(), want == 'D');
        }
    }
    buttons[2]->SetStarCollect(1);
    EXPECT_EQ(buttons[2]->StarCollect(), 2);
}

TEST_F(GameManagerTest, DailyPowerUpsOncePerDayAndNotAfterTheClockGoesBack) {
    // Switched on before the scene starts, because the first grant is made during start-up.
    Common::is_bonus_items_everyday_on_off = true;
    startScene(fixtureRooms(1));
    // The fixed test epoch is Monday 2026-01-05.
    EXPECT_EQ(PlayerData::OldHintClaimDate(), "01/05/2026");
    EXPECT_EQ(PlayerData::HintNumber(), 1);
    EXPECT_EQ(PlayerData::MagnetNumber(), 1);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), 1);

    gm->CheckUpdateHintAmount();  // same day: nothing
    EXPECT_EQ(PlayerData::HintNumber(), 1);

    // Moves the calendar to 01/06, one day past the stored claim date.
    advanceClock(24 * 3600);
    gm->CheckUpdateHintAmount();
    EXPECT_EQ(PlayerData::HintNumber(), 2);
    EXPECT_EQ(PlayerData::OldHintClaimDate(), "01/06/2026");

    // A stored date ahead of the device (clock set back) grants nothing until it passes.
    PlayerData::SetOldHintClaimDate("01/08/2026");
    gm->CheckUpdateHintAmount();
    EXPECT_EQ(PlayerData::HintNumber(), 2);
    advanceClock(2 * 24 * 3600);  // 01/08: still not later
    gm->CheckUpdateHintAmount();
    EXPECT_EQ(PlayerData::HintNumber(), 2);
    // 01/09 is the first day later than the stored 01/08. It brings one unit, 2 + 1 = 3, with
    // nothing made up for the days in between.
    advanceClock(24 * 3600);
    gm->CheckUpdateHintAmount();
    EXPECT_EQ(PlayerData::HintNumber(), 3);
}

TEST_F(GameManagerTest, DailyPowerUpsNeedTheRemoteSwitch) {
    startScene(fixtureRooms(1));
    EXPECT_EQ(PlayerData::HintNumber(), 0);
    // This default has 18 where the month belongs, so ClaimDate::parse turns it into 1/1/1. That
    // lies before any date a device shows, so the first claim is not held back.
    EXPECT_EQ(PlayerData::OldHintClaimDate(), "18/10/2000");
}

TEST_F(GameManagerTest, ClaimDatesUseAFixedSlashWhateverTheRegion) {
    struct Case {
        const char* text;
        int y, m, d;
    };
    // The month comes first, with two-digit month and day and slashes between. 02/29 stands in
    // 2024, a leap year, but not in 2025; that date, a month of 18, dots, missing zeros and an
    // empty text all give 1/1/1.
    for (Case c : {Case{"01/05/2026", 2026, 1, 5}, Case{"12/31/1999", 1999, 12, 31}, Case{"02/29/2024", 2024, 2, 29},
                   Case{"18/10/2000", 1, 1, 1}, Case{"01.05.2026", 1, 1, 1}, Case{"1/5/2026", 1, 1, 1},
                   Case{"02/29/2025", 1, 1, 1}, Case{"", 1, 1, 1}}) {
        const ClaimDate d = ClaimDate::parse(c.text);
        EXPECT_EQ(d, (ClaimDate{c.y, c.m, c.d})) << c.text;
    }
    // Writes the leading zeros that parse insists on, so a stored date can be read back.
    EXPECT_EQ((ClaimDate{2026, 3, 7}).text(), "03/07/2026");
}

// Frames of exactly 0.25 s make the sums exact.
class QuarterSecondFrames : public PuzzleFixture {
protected:
    // 250,000 microseconds are 0.25 s, which a float holds exactly, so four frames add up to
    // exactly 1.0 and the comparison with the delay has no rounding in it.
    void configure(engine::HarnessOptions& options) override { options.stepUs = 250'000; }
};

TEST_F(QuarterSecondFrames, FirstInterstitialGateOpensStrictlyAfterItsDelay) {
    Common::first_inters_delay = 1;
    startScene(fixtureRooms(1));
    while (gm->countTimeFirstInterstitialAd < 1.0f) step();
    EXPECT_EQ(gm->countTimeFirstInterstitialAd, 1.0f);
    EXPECT_FALSE(Common::is_first_inters_OK);  // exactly the delay: still closed
    step();
    EXPECT_EQ(gm->countTimeFirstInterstitialAd, 1.25f);
    EXPECT_TRUE(Common::is_first_inters_OK);
}

TEST_F(GameManagerTest, FirstInterstitialGateStandsStillWhilePaused) {
    Common::first_inters_delay = 1;
    startScene(fixtureRooms(1));
    engine::Time::setTimeScale(0);
    // Three times the delay in real time adds nothing, so the gate counts scaled game time.
    waitReal(3);
    EXPECT_FALSE(Common::is_first_inters_OK);
    engine::Time::setTimeScale(1);
    waitSeconds(1.1);
    EXPECT_TRUE(Common::is_first_inters_OK);
}

TEST_F(GameManagerTest, BannerRequestedOneSecondAfterStart) {
    startScene(fixtureRooms(1));
    // Start-up logs its check at once, but the request itself waits for a second, so the two
    // messages are tested apart.
    EXPECT_TRUE(logContains("log check show banner"));
    EXPECT_FALSE(logContains("[Ads] banner requested"));
    waitSeconds(1.05);
    EXPECT_TRUE(logContains("[Ads] banner requested"));
}

// --- the time-limit table -------------------------------------------------------------

std::string remoteTable(int entries, int minutes) {
    std::string s = R"({"levelTimes":[)";
    // Levels are written downwards: remoteTable(25, 7) begins with level 25 and ends with level 1.
    // This order shows whether an entry is found by its position or by its level number.
    for (int i = 1; i <= entries; ++i)
        s += (i > 1 ? "," : "") + std::string(R"({"level":)") + std::to_string(entries + 1 - i) +
             R"(,"timeRank":)" + std::to_string(minutes) + "}";
    return s + "]}";
}

TEST_F(GameManagerTest, TimeLimitTableFromTheRemoteValueOrTheDefaultBrackets) {
    // One value per room: 5 for the first two, 3 for the next eight, 4 for the ten after those and
    // 5 for the last five.
    const std::vector<int> defaults = {5, 5, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5};
    struct Case {
        const char* what;
        std::string remote;
        bool online;
        bool used;
    };
    // A remote table is taken whole or not at all. With 24 entries for 25 rooms all the defaults
    // apply, and being offline rules out even a complete table.
    const std::vector<Case> cases = {
        {"good", remoteTable(25, 7), true, true},
        {"short", remoteTable(24, 7), true, false},
        {"empty string", "", true, false},
        {"empty list", R"({"levelTimes":[]})", true, false},
        {"no list", R"({"other":1})", true, false},
        {"malformed", R"({"levelTimes":[{"level":1,"timeRank":"x"}]})", true, false},
        {"not json", "{levelTimes", true, false},
        {"good but offline", remoteTable(25, 7), false, false},
    };
    buildScene(fixtureRooms(25));
    step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Common::time_Limit_level = c.remote;
        engine::Application::config().internet = c.online;
        engine::log::clearCaptured();
        gm->GenerateTimeLimitLevel();
        ASSERT_EQ(gm->timeLimit.levelTimes.size(), 25u);
        // 7 occurs nowhere in the defaults, so each entry shows which table it came from.
        for (int i = 0; i < 25; ++i) EXPECT_EQ(gm->timeLimit.levelTimes[i].timeRank, c.used ? 7 : defaults[i]) << i;
        EXPECT_EQ(gm->timeLimit.levelTimes[0].level, c.used ? 25 : 1);  // a remote table is used by position
        // The received text is logged even when it is turned down, and the table actually in use
        // is logged after it.
        EXPECT_TRUE(logContains("log check " + c.remote));
        EXPECT_TRUE(logContains("log check " + engine::toJson(gm->timeLimit)));
    }
    // The last row leaves the setting offline, so it is put back for whatever runs next.
    engine::Application::config().internet = true;
}

}  // namespace
}  // namespace puzzle_test
