// What a watched rewarded ad pays, by the pending code read when the reward
// is paid, through the direct network's stand-in: the ad is shown, watched to
// its reward, and half a second of real time later the code's handler runs.
#include <functional>

#include "LevelFixture.h"
#include "sdk/common/Services.h"

namespace level_test {
namespace {

using Utilities::Common;

class RewardDispatch : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        auto& rewarded = sdk::Services::get().plan().admob.formats[sdk::AdFormat::Rewarded].all;
        rewarded.showDefault = sdk::ShowOutcome::watch(200);
        Common::ads_reward_type = 1;
    }
    // Room 3 in play, its countdown running, the direct network up.
    void enterRoomWithAds() {
        startScene(fixtureRooms(6));
        openRoom(3);
        closePreview();
        startDirect();
    }
    void startDirect() {
        ads = Advertisements::Existing();
        ads->rewardedAdUnitId = "rewarded";
        ads->config_time_countdown_show_reward = 1;
        ads->InitAdmob();
        settle();
        waitReal(0.6);  // the rewarded start-up's half-second delay
        settle();
    }
    // Frames until every stand-in answer due has been handed over (the SDK
    // initialises on a worker thread).
    void settle() {
        ASSERT_TRUE(sdk::Services::get().settle([this] {
            step();
            return true;
        }));
    }
    // The reward comes 200 ms into the ad, its payment half a second of real time later.
    void watch(int code) {
        Advertisements::TYPE_REWARD = code;
        ads->ShowRewardedAd();
        waitReal(1.5);
        waitSeconds(1.5);  // the rewarded capping runs out; the next ad has loaded
        settle();
    }
    Advertisements* ads = nullptr;
};

TEST_F(RewardDispatch, CodeTable) {
    enterRoomWithAds();
    struct Case {
        int code;
        const char* pays;
        std::function<bool()> paid;
    };
    const auto gold = [] { return PlayerData::Gold(); };
    int64_t goldBefore = 0;
    float counterBefore = 0;
    const Case cases[] = {
        {0, "nothing", [&] { return gold() == goldBefore; }},
        {12, "nothing, the code cleared", [&] { return gold() == goldBefore; }},
        {-1, "nothing, the code cleared", [&] { return gold() == goldBefore; }},
        {1, "the hint", [&] { return ui->IsUsedHint(); }},
        {2, "the time freeze", [&] { return timeText->color() == ColorDefine::TimeFreeze; }},
        {3, "the magnet", [&] { return ui->IsMagnetActive(); }},
        {4, "200 gold", [&] { return gold() == goldBefore + 200; }},
        {5, "bonus time", [&] { return ui->Counter() > counterBefore + 290; }},
        {7, "bonus time, as 5", [&] { return ui->Counter() > counterBefore + 290; }},
        {6, "the room, as completed", [&] { return shown(ui->victoryCanvas); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pays);
        goldBefore = gold();
        counterBefore = ui->Counter();
        watch(c.code);
        EXPECT_TRUE(c.paid());
        EXPECT_EQ(Advertisements::TYPE_REWARD, 0);
    }
    EXPECT_GE(sdk::Services::get().recorder().count("RewardedAd.Show"), 10u);
}

TEST_F(RewardDispatch, TheCodeIsReadWhenTheRewardIsPaid) {
    enterRoomWithAds();
    const int64_t gold = PlayerData::Gold();
    Advertisements::TYPE_REWARD = 1;
    ads->ShowRewardedAd();
    waitReal(0.3);  // the reward has come; its payment waits half a second
    Advertisements::TYPE_REWARD = 4;
    waitReal(1);
    EXPECT_EQ(PlayerData::Gold(), gold + 200);
    EXPECT_FALSE(ui->IsUsedHint());
}

TEST_F(RewardDispatch, TwoRewardsInsideHalfASecondPayOnce) {
    enterRoomWithAds();
    const int64_t gold = PlayerData::Gold();
    Advertisements::TYPE_REWARD = 4;
    ads->startRoutine(ads->EndofReward());
    waitReal(0.2);
    ads->startRoutine(ads->EndofReward());
    waitReal(1);
    EXPECT_EQ(PlayerData::Gold(), gold + 200);  // the second found the code cleared
}

TEST_F(RewardDispatch, ThePaymentComesWhileTheGameIsPaused) {
    enterRoomWithAds();
    const int64_t gold = PlayerData::Gold();
    engine::Time::setTimeScale(0);
    Advertisements::TYPE_REWARD = 4;
    ads->ShowRewardedAd();
    waitReal(1.5);
    EXPECT_EQ(PlayerData::Gold(), gold + 200);
    engine::Time::setTimeScale(1);
}

TEST_F(RewardDispatch, AnAdClosedBeforeItsRewardPaysNothingAndKeepsTheCode) {
    auto& rewarded = sdk::Services::get().plan().admob.formats[sdk::AdFormat::Rewarded].all;
    rewarded.showDefault = sdk::ShowOutcome::closeEarly(100, 2000);
    enterRoomWithAds();
    const int64_t gold = PlayerData::Gold();
    Advertisements::TYPE_REWARD = 4;
    ads->ShowRewardedAd();
    waitReal(3);
    EXPECT_EQ(PlayerData::Gold(), gold);
    EXPECT_EQ(Advertisements::TYPE_REWARD, 4);  // pending until the next caller sets another
}

}  // namespace
}  // namespace level_test
