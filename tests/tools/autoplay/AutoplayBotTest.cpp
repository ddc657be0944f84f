// The autoplay bot on the shipped "Gameplay" scene: real pointer input,
// every room, from whatever progress the profile has.
#include "tools/autoplay/AutoplayBot.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/harness/TestHarness.h"
#include "engine/core/Application.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/screens/UIController.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomAsset.h"
#include "game/puzzle/RoomTemplate.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "sdk/analytics/Analytics.h"

namespace {

// Lets the bot play the real scene and holds its report against what the game itself recorded:
// analytics events, saved player data and the sticker lists of the room assets. play() installs
// the bot, loads the scene and steps frames until the bot is done. Progress set before play()
// decides which room comes first. The common fields and the analytics log are global, so they are
// cleared before the engine is set up and counts cover one test alone.
class AutoplayBotTest : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        Utilities::CommonFields::resetAll();
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
    }
    void TearDown() override {
        HarnessFixture::TearDown();
        Utilities::CommonFields::resetAll();
    }
    // Runs frames until the bot is done (or far past any sane length).
    const AutoplayBot::Report& play(int rooms) {
        // The bot goes in before the scene and waits by itself until the game's managers have
        // started. Passing false keeps it from calling Application::quit at the end.
        AutoplayBot& bot = AutoplayBot::install(engine(), rooms, /*quitWhenDone=*/false);
        loadScene("Gameplay");
        // A bot that gives up ends in its done state too, so the loop stops early on failure and
        // callers still have to check finished.
        for (int i = 0; i < 200000 && !bot.done(); ++i) step();
        EXPECT_TRUE(bot.done());
        return bot.report();
    }
    static int stickersIn(int firstRoom, int lastRoom) {
        int n = 0;
        auto* gm = GameManager::Instance();
        // Rooms are numbered from 1 but stored from 0, so room 25 is rooms[24].
        for (int r = firstRoom; r <= lastRoom; ++r) n += stickersOf(gm->rooms[r - 1]);
        return n;
    }
    static int stickersOf(RoomAsset& asset) {
        EXPECT_TRUE(asset.ensureLoaded()) << asset.error;
        return asset.room ? static_cast<int>(asset.room->stickers.size()) : 0;
    }
    int count(std::string_view event) { return int(sdk::Analytics::instance().events(event).size()); }
};

TEST_F(AutoplayBotTest, PlaysEveryRoomFromAFreshProfile) {
    // The list of opened addresses is static and may hold entries from earlier tests, so only its
    // growth is compared.
    const std::size_t urlsBefore = engine::Application::openedUrls().size();
    const auto& r = play(25);
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.roomsPlayed, 25);
    // The big-map tour after room 5 leads through the first big room.
    EXPECT_EQ(r.bigRoomsPlayed, 1);
    EXPECT_EQ(PlayerData::HighestRoom(), 25);
    // Every sticker dragged home, none placed by a power-up.
    EXPECT_EQ(r.stickersPlaced, stickersIn(1, 25) + stickersOf(GameManager::Instance()->bigRooms[0]));
    EXPECT_EQ(r.missedDrops, 0);
    // The big room is counted apart in the report and adds no level_complete event, so this stays
    // at 25 although 26 rooms were played.
    EXPECT_EQ(count("level_complete"), 25);
    EXPECT_EQ(count("level_fail"), 0);
    EXPECT_EQ(PlayerData::Gold(), 25 * 100 + 300);
    // Both tours were followed to their end, and the rate-us prompt declined.
    EXPECT_FALSE(MyWorldManager::Existing()->IsTutorial());
    EXPECT_FALSE(UIController::Existing()->isTutorBigmap);
    EXPECT_EQ(prefs().getInt("my_world_notif", 0), 1);
    EXPECT_EQ(prefs().getInt("RATE", 0), 1);
    EXPECT_EQ(engine::Application::openedUrls().size(), urlsBefore) << "no thanks opens no store page";
    EXPECT_GT(r.frames, 0);
    EXPECT_GT(r.medianFrameMs, 0);
}

TEST_F(AutoplayBotTest, StartsAtTheHighestRoomReachedAndReplaysTheLastOne) {
    PlayerData::SetHighestRoom(24);
    const auto& r = play(3);
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.roomsPlayed, 3);
    std::vector<std::int64_t> started;
    for (auto& e : sdk::Analytics::instance().events("level_start"))
        started.push_back(std::get<std::int64_t>(e.find("level_index")->value));
    // The menu starts the highest room reached, capped at the last: 24 is played first, finishing
    // it opens 25, and with no room 26 the third play is 25 again.
    EXPECT_EQ(started, (std::vector<std::int64_t>{24, 25, 25}));
    EXPECT_EQ(PlayerData::HighestRoom(), 25);
}

// With zero rooms the bot finishes on its first tick, before it looks for the game's managers, and
// an empty failure text counts as finished.
TEST_F(AutoplayBotTest, NoRoomsAskedPlaysNothing) {
    const auto& r = play(0);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.roomsPlayed, 0);
    EXPECT_EQ(count("level_start"), 0);
}

}  // namespace
