// The loading scene: its bar, its hand-over to "Gameplay", the launch
// counter and the ad start-up, the first launch's consent step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/ads/AdManager.h"
#include "game/screens/LoadingScene.h"
#include "game/state/PlayerData.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

using Utilities::Common;

// A later launch unless a test says otherwise, so the routines start at once.
class LoadingSceneTest : public LoadingOnlyFixture {
protected:
    void SetUp() override {
        LoadingOnlyFixture::SetUp();
        PlayerData::SetIsFirstTimeOpenApp(0);
    }
    void enter() {
        ASSERT_TRUE(harness().loadScene("Loading"));
    }
    float markerX() { return find("Canvas/Loading Bar/Marker")->transform().anchoredPosition().x; }
    float fill() { return find("Canvas/Loading Bar/Fill")->getComponent<engine::Image>()->fillAmount(); }
};

// Half a second of game time a frame (the longest real step is a third of a
// second, so a quarter at time scale 2): the bar moves by 1/30 each frame.
class HalfSecondSteps : public LoadingSceneTest {
protected:
    void configure(engine::HarnessOptions& o) override { o.stepUs = 250000; }
};

TEST_F(HalfSecondSteps, BarLabelsAndMarkerFollowGameTimeAndHandOverOnTheThirtyFirstStep) {
    engine::Time::setTimeScale(2);
    enter();
    EXPECT_EQ(text("Canvas/Percent"), "1%");
    const std::vector<std::string> firstLabels = {"3%", "7%", "10%", "13%", "17%", "20%"};
    for (int frame = 1; frame <= 31; ++frame) {
        step();
        if (frame <= 30) {
            ASSERT_EQ(activeScene(), "Loading") << "frame " << frame;
            const float p = frame / 30.0f;
            EXPECT_NEAR(fill(), p, 1e-5) << "frame " << frame;
            EXPECT_NEAR(markerX(), p * 790 - 395, 1e-3) << "frame " << frame;
            if (frame <= int(firstLabels.size())) {
                EXPECT_EQ(text("Canvas/Percent"), firstLabels[frame - 1]);
            }
            if (frame == 30) {
                EXPECT_EQ(text("Canvas/Percent"), "100%");
            }
        } else {
            EXPECT_EQ(activeScene(), "Gameplay");
        }
    }
    EXPECT_NE(tryFind("Gameplay Probe"), nullptr);
    EXPECT_EQ(tryFind("Canvas/Loading Bar"), nullptr) << "the loading scene is gone";
}

TEST_F(HalfSecondSteps, MarkerKeepsItsHeight) {
    engine::Time::setTimeScale(2);
    enter();
    const float y = find("Canvas/Loading Bar/Marker")->transform().anchoredPosition().y;
    step(10);
    EXPECT_EQ(find("Canvas/Loading Bar/Marker")->transform().anchoredPosition().y, y);
}

// The hand-over never comes before 15 s of game time, whatever the step.
struct StepCase {
    std::int64_t stepUs;
    float timeScale;
};
class HandOverAtAnyStep : public LoadingSceneTest, public ::testing::WithParamInterface<StepCase> {
protected:
    void configure(engine::HarnessOptions& o) override { o.stepUs = GetParam().stepUs; }
};

TEST_P(HandOverAtAnyStep, ComesAtTheFirstStepAfterFifteenSecondsOfGameTime) {
    engine::Time::setTimeScale(GetParam().timeScale);
    enter();
    const double stepSeconds = GetParam().stepUs / 1e6 * GetParam().timeScale;
    double handOverAt = -1;
    for (int i = 0; i < 5000 && handOverAt < 0; ++i) {
        step();
        if (activeScene() != "Loading") handOverAt = engine::Time::gameMicros() / 1e6;
    }
    ASSERT_GT(handOverAt, 0) << "no hand-over";
    EXPECT_GE(handOverAt, 15.0);
    EXPECT_LE(handOverAt, 15.0 + 2 * stepSeconds + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Steps, HandOverAtAnyStep,
                         ::testing::Values(StepCase{16667, 1}, StepCase{20000, 1}, StepCase{33333, 1},
                                           StepCase{100000, 0.5f}, StepCase{250000, 2}));

// --- the launch counter -------------------------------------------------------------
struct AppOpenCase {
    const char* name;
    bool show;          // ads_aoa_show
    int stored;         // "appOpen" before the launch (-1: absent)
    int aoaType;        // ads_aoa_type
    int openAdType;     // open_ad_type
    const char* branch; // the log line of the path taken, or "" for none
    int after;          // "appOpen" once the loading scene has handed over
};

class AppOpenCounter : public LoadingSceneTest, public ::testing::WithParamInterface<AppOpenCase> {};

TEST_P(AppOpenCounter, CountsTheLaunchOnlyWhenTheRoutineReachesItsEnd) {
    const AppOpenCase& c = GetParam();
    Common::ads_aoa_show = c.show;
    Common::ads_aoa_type = c.aoaType;
    Common::open_ad_type = c.openAdType;
    if (c.stored >= 0) prefs().setInt("appOpen", c.stored);
    enter();
    waitReal(10.9);
    EXPECT_FALSE(logContains("log check show AOA")) << "the launch ad is considered after 11 s";
    waitReal(5);
    EXPECT_EQ(activeScene(), "Gameplay");
    EXPECT_TRUE(logContains("log check show AOA"));
    if (*c.branch) {
        EXPECT_TRUE(logContains(c.branch));
    }
    EXPECT_FALSE(logContains("log check vao show AOA") && !*c.branch);
    EXPECT_EQ(prefs().getInt("appOpen", -1), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Launches, AppOpenCounter,
    ::testing::Values(
        // A fresh install with the defaults: no launch ad, counted after 11 s.
        AppOpenCase{"FreshInstall", false, -1, 1, 0, "", 1},
        // Launch ads switched off (as before any remote read): counted all the same.
        AppOpenCase{"AdsOff", false, 4, 1, 0, "", 5},
        // Switched on but too few launches so far: counted at once.
        AppOpenCase{"TooEarly", true, 0, 1, 0, "", 1},
        // Eligible, but no ad ever becomes ready: the hand-over stops the wait
        // and the launch stays uncounted, so the next one is eligible again.
        AppOpenCase{"DirectNeverReady", true, 1, 1, 0, "log check vao show AOA admob", 1},
        // open_ad_type 1 is the mediation path (the value the app-open
        // operation shows for); 2 is no path of its own and goes direct.
        AppOpenCase{"MediationNeverReady", true, 2, 0, 1, "log check vao show AOA MAX", 2},
        AppOpenCase{"OpenAdTypeTwoGoesDirect", true, 2, 0, 2, "log check vao show AOA defauft admob", 2},
        AppOpenCase{"DefaultPathNeverReady", true, 3, 0, 0, "log check vao show AOA defauft admob", 3},
        // A counter at the top of its range stays there instead of wrapping negative.
        AppOpenCase{"CounterAtItsLimit", false, 2147483647, 1, 0, "", 2147483647}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingSceneTest, ReportsTheCounterAgainstTheThresholdWithTheTypeInForce) {
    prefs().setInt("appOpen", 2);
    Common::ads_aoa_type = 3;
    enter();
    waitReal(11.1);
    EXPECT_TRUE(logContains("log check True"));
    EXPECT_TRUE(logContains("log check ads_aoa_type 3"));
}

// --- the mediation launch ad ----------------------------------------------------------------
TEST_F(LoadingSceneTest, ASecondLaunchShowsTheMediationAppOpenAdForOpenAdTypeOne) {
    // What the remote read stores: launch ads on, the mediation path for the launch ad.
    Common::ads_aoa_show = true;
    Common::ads_aoa_type = 0;
    Common::open_ad_type = 1;
    Common::ads_aoa_id_max = "mx-open";
    Common::ads_aoa_id_admob = "";
    prefs().setInt("appOpen", 1);
    enter();
    waitReal(11.5);
    EXPECT_TRUE(logContains("log check vao show AOA MAX"));
    EXPECT_TRUE(logContains("================== Show AOA =================="));
    auto* mediation = KORM::AdManager::Existing();
    ASSERT_NE(mediation, nullptr);
    EXPECT_TRUE(mediation->IsShowingAd);
    waitReal(1);
    EXPECT_EQ(prefs().getInt("appOpen", -1), 2) << "counted a second after the ad went up";
}

// --- the ad start-up ------------------------------------------------------------------
TEST_F(LoadingSceneTest, NeverStartsTheAdPathsWhenTheRemoteValueNeverArrives) {
    enter();
    waitReal(16);
    ASSERT_EQ(activeScene(), "Gameplay");
    step(60);
    EXPECT_FALSE(logContains("Ad start Init!"));
    EXPECT_FALSE(logContains("InitAdmob requested"));
    EXPECT_FALSE(logContains("log check init done"));
}

TEST_F(LoadingSceneTest, StartsBothAdPathsOnTheFrameTheRemoteValueArrives) {
    enter();
    waitSeconds(5);
    EXPECT_FALSE(logContains("log check init done"));
    Common::ads_aoa_id_admob = "";
    step();
    EXPECT_TRUE(logContains("Ad start Init!"));
    EXPECT_TRUE(logContains("InitAdmob requested"));
    EXPECT_TRUE(logContains("log check init done"));
    EXPECT_EQ(activeScene(), "Loading");
}

// --- start step ------------------------------------------------------------------------
TEST_F(LoadingSceneTest, KeepsTheScreenAwakeAndMarksTheGameAsNotInside) {
    Common::IsInside = true;
    engine::Application::setSleepTimeout(30);
    enter();
    step();
    EXPECT_EQ(engine::Application::sleepTimeout(), -1);
    EXPECT_FALSE(Common::IsInside);
    EXPECT_TRUE(logContains("log check PlayerData.IsFirstTimeOpenApp 0"));
    EXPECT_TRUE(logContains("log check call aoa not first time"));
}

class FirstLaunch : public LoadingOnlyFixture {};

TEST_F(FirstLaunch, ClearsTheFlagAtOnceWhileTheConsentStepIsStillPending) {
    ASSERT_EQ(PlayerData::IsFirstTimeOpenApp(), 1);
    ASSERT_TRUE(harness().loadScene("Loading"));
    step();  // the start step: the consent step has been asked and has not answered
    EXPECT_EQ(PlayerData::IsFirstTimeOpenApp(), 0);
    EXPECT_TRUE(logContains("log check PlayerData.IsFirstTimeOpenApp 1"));
    EXPECT_FALSE(logContains("log check call aoa first time"));
    engine::Time::setTimeScale(0.5f);
    waitReal(0.1);  // the answer, in a later frame: the pause and resume hooks leave the game running
    EXPECT_TRUE(logContains("log check call aoa first time"));
    EXPECT_FALSE(logContains("log check call aoa not first time"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The routines started from the answer count this launch as any other.
    waitReal(11.5);
    EXPECT_EQ(prefs().getInt("appOpen", -1), 1);
}

// --- the background ------------------------------------------------------------------------
struct BackgroundCase {
    const char* device;
    float width, height;  // the background's size for that screen
};
class BackgroundSizing : public LoadingSceneTest, public ::testing::WithParamInterface<BackgroundCase> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam().device; }
};

TEST_P(BackgroundSizing, FollowsTheSixteenByNineRule) {
    enter();
    step();
    const engine::Vec2 size = find("Canvas/Background")->transform().sizeDelta();
    EXPECT_NEAR(size.x, GetParam().width, 0.5);
    EXPECT_NEAR(size.y, GetParam().height, 0.5);
}

// The canvas keeps the whole 1080 x 1920 reference on screen: 1080 units
// across a phone, more across a wider tablet.
INSTANTIATE_TEST_SUITE_P(Devices, BackgroundSizing,
                         ::testing::Values(BackgroundCase{"phone", 2160, 1920},   // exactly 16:9: tall enough
                                           BackgroundCase{"tall", 2160, 2340},    // taller
                                           BackgroundCase{"tablet", 1440, 2880}), // wider: (w, 2w)
                         [](const auto& info) { return std::string(info.param.device); });

}  // namespace
}  // namespace screens_test
