// A launch tuned by a remote-configuration file: the loading scene reads it,
// starts the ad paths, and "Gameplay" follows it (room 3's countdown from the
// remote table, the daily free power-ups switched on).
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/ui/Text.h"
#include "game/framework/FrameworkStart.h"
#include "game/services/RemoteConfigConnection.h"

namespace screens_test {
namespace {

class RemoteTuningTest : public GameplayFixture {
protected:
    void setUpGame(engine::Harness& h) override {
        KORM::StartFramework();
        remoteconfig::connect(h.contentDir(), std::string(SR_SOURCE_DIR) + "/tests/game/services/fixtures/remote_tuned.json");
    }
    // A later launch of a player who has reached room 3.
    void launch() {
        PlayerData::SetIsFirstTimeOpenApp(0);
        PlayerData::SetHighestRoom(3);
        prefs().setInt("LAN", 0);
        loadScene("Loading");
        for (int i = 0; i < 20 && activeScene() != "Gameplay"; ++i) {
            waitForWorkers();
            waitReal(1);
        }
        ASSERT_EQ(activeScene(), "Gameplay");
        step();
    }
};

TEST_F(RemoteTuningTest, TheRemoteTableAndTheDailyBonusTakeEffect) {
    launch();
    EXPECT_TRUE(logContains("log check receive remote config"));
    EXPECT_TRUE(logContains("log check init done"));
    // The daily free power-ups: one of each on the first check of the day.
    EXPECT_EQ(PlayerData::HintNumber(), 1);
    EXPECT_EQ(PlayerData::MagnetNumber(), 1);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), 1);
    playFromList(3);
    // The countdown shows its full length until the player starts it.
    EXPECT_EQ(ui().timeText->text(), "07:00");
}

}  // namespace
}  // namespace screens_test
