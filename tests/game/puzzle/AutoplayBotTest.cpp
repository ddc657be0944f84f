// The autoplay bot on the shipped "Gameplay" scene: real pointer input,
// every room, from whatever progress the profile has.
#include "game/puzzle/AutoplayBot.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/harness/TestHarness.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomAsset.h"
#include "game/puzzle/RoomTemplate.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "sdk/analytics/Analytics.h"

namespace {

// The shared game fields outlive a test, so they are reset on both sides. Analytics is cleared
// before the engine starts, so the counts hold just this test's events.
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
        // The bot is installed before the scene loads and told not to quit, so this loop decides
        // when to stop. The returned report belongs to the bot.
        AutoplayBot& bot = AutoplayBot::install(engine(), rooms, /*quitWhenDone=*/false);
        loadScene("Gameplay");
        // The cap turns a stuck bot into a failed expectation instead of an endless loop.
        for (int i = 0; i < 200000 && !bot.done(); ++i) step();
        EXPECT_TRUE(bot.done());
        return bot.report();
    }
    // Rooms are numbered from 1 and the array from 0, so room 1 is rooms[0]. Both ends are
    // included. Call this after play(), since the game manager comes with the scene.
    static int stickersIn(int firstRoom, int lastRoom) {
        int n = 0;
        auto* gm = GameManager::Instance();
        for (int r = firstRoom; r <= lastRoom; ++r) {
            RoomAsset& asset = gm->rooms[r - 1];
            // The asset has to be loaded before its room, and so its stickers, can be read.
            EXPECT_TRUE(asset.ensureLoaded()) << asset.error;
            n += static_cast<int>(asset.room->stickers.size());
        }
        return n;
    }
    int count(std::string_view event) { return int(sdk::Analytics::instance().events(event).size()); }
};

// The 2500 gold is 100 for each of the 25 rooms, and the highest room stays at 25 after the last
// win.
TEST_F(AutoplayBotTest, PlaysEveryRoomFromAFreshProfile) {
    const auto& r = play(25);
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.roomsPlayed, 25);
    EXPECT_EQ(PlayerData::HighestRoom(), 25);
    EXPECT_EQ(r.stickersPlaced, stickersIn(1, 25));  // every sticker dragged home, none placed by a power-up
    EXPECT_EQ(r.missedDrops, 0);
    EXPECT_EQ(count("level_complete"), 25);
    EXPECT_EQ(count("level_fail"), 0);
    EXPECT_EQ(PlayerData::Gold(), 2500);
    EXPECT_GT(r.frames, 0);
    EXPECT_GT(r.medianFrameMs, 0);
}

// Three rooms from 24 give 24, 25 and 25 again: after the last room there is no 26th, so it is
// replayed and the stored progress stays at 25.
TEST_F(AutoplayBotTest, StartsAtTheHighestRoomReachedAndReplaysTheLastOne) {
    PlayerData::SetHighestRoom(24);
    const auto& r = play(3);
    EXPECT_TRUE(r.finished) << r.failure;
    EXPECT_EQ(r.roomsPlayed, 3);
    std::vector<std::int64_t> started;
    for (auto& e : sdk::Analytics::instance().events("level_start"))
        started.push_back(std::get<std::int64_t>(e.find("level_index")->value));
    EXPECT_EQ(started, (std::vector<std::int64_t>{24, 25, 25}));
    EXPECT_EQ(PlayerData::HighestRoom(), 25);
}

// Asking for zero rooms counts as finished, and no level is started.
TEST_F(AutoplayBotTest, NoRoomsAskedPlaysNothing) {
    const auto& r = play(0);
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.roomsPlayed, 0);
    EXPECT_EQ(count("level_start"), 0);
}

}  // namespace
