// A mediation ad on screen in a level: the countdown stands still while the
// mediation manager says a full-screen ad shows, and the ad break waits for
// its interstitial to close. The stand-in's own hold on game time is switched
// off, so only the game's flags can stop the clock.
#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "sdk/common/Services.h"

namespace level_test {
namespace {

using Utilities::Common;

class MediationOnScreenTest : public LevelFixture {
protected:
    void play(int n) {
        sdk::Services::get().plan().suspendGameTime = false;
        PlayerData::SetHighestRoom(n);
        startScene(fixtureRooms(10));
        // What the remote read stores for the mediation path.
        Common::ads_inter_id_max = "mx-inter";
        Common::ads_reward_id_max = "mx-reward";
        Common::ads_banner_id_max = "mx-banner";
        Common::ads_aoa_id_max = "mx-open";
        step();
        // The fixture's preview control sits where the MRec would go.
        adManager->_isOffMRec = true;
        adManager->Init(nullptr);
        waitSeconds(3);  // the SDK is up, the interstitial set up and loaded
        ASSERT_TRUE(adManager->InterstitialIsLoaded());
        openRoom(n);
    }
    void interstitialShows(sdk::ShowOutcome outcome) {
        sdk::Services::get().plan().mediation.formats[sdk::AdFormat::Interstitial].all.shows.push_back(outcome);
    }
};

TEST_F(MediationOnScreenTest, TheCountdownStandsStillWhileAnInterstitialIsOnScreen) {
    interstitialShows(sdk::ShowOutcome::wait(2000));
    play(3);
    closePreview();
    waitSeconds(1);
    adManager->ShowInterstitial(nullptr, false);
    const float held = ui->Counter();
    waitReal(4);
    EXPECT_TRUE(adManager->IsShowingAd);
    EXPECT_EQ(ui->Counter(), held);
    tap(sdk::overlay_paths::kClose);
    waitReal(1);
    EXPECT_FALSE(adManager->IsShowingAd);
    EXPECT_LT(ui->Counter(), held) << "running again once the ad has closed";
}

TEST_F(MediationOnScreenTest, AnInterstitialThatFailsToDisplayDoesNotFreezeTheCountdown) {
    interstitialShows(sdk::ShowOutcome::fail(-4205, "display failed"));
    play(3);
    closePreview();
    adManager->ShowInterstitial(nullptr, false);
    const float before = ui->Counter();
    waitReal(2);
    EXPECT_FALSE(adManager->IsShowingAd);
    EXPECT_LT(ui->Counter(), before);
}

TEST_F(MediationOnScreenTest, TheAdBreakWaitsForItsMediationInterstitialToClose) {
    interstitialShows(sdk::ShowOutcome::wait(2000));
    Common::ads_inter_type = 2;  // the mediation path
    play(3);
    closePreview();
    const float gold = PlayerData::Gold();
    ui->ShowInterstitialAdBreakCanvas();
    waitReal(3.5);  // "3", "2", "1", then the interstitial
    ASSERT_TRUE(adManager->isShowingInter);
    waitReal(10);
    EXPECT_TRUE(ui->isAdBreak) << "the break waits while the interstitial stays up";
    EXPECT_EQ(PlayerData::Gold(), gold);
    tap(sdk::overlay_paths::kClose);
    waitReal(1);
    EXPECT_FALSE(adManager->isShowingInter);
    waitSeconds(1.6);
    EXPECT_FALSE(ui->isAdBreak);
    EXPECT_EQ(PlayerData::Gold(), gold + 3);
}

TEST_F(MediationOnScreenTest, NoResumeAppOpenAdDuringTheAdBreakButOneAfterIt) {
    Common::resume_ad_type = 1;  // the mediation path
    play(3);
    closePreview();
    ASSERT_TRUE(adManager->AdsOpenIsLoaded(0));
    const char* shown = "[3rdLib]==> Show ad open/resume success! <==";
    ui->ShowInterstitialAdBreakCanvas();
    waitReal(1);
    ASSERT_TRUE(ui->isAdBreak);
    background();
    step();
    foreground();
    waitReal(1);
    EXPECT_FALSE(logContains(shown));
    EXPECT_TRUE(adManager->canShowAOA) << "refused before the spacing countdown restarts";
    waitReal(8);
    ASSERT_FALSE(ui->isAdBreak);
    background();
    step();
    foreground();
    waitReal(1);
    EXPECT_TRUE(logContains(shown));
    EXPECT_TRUE(adManager->IsShowingAd);
}

}  // namespace
}  // namespace level_test
