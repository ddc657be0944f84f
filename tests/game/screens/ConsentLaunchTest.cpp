// The consent step belongs to the very first launch: a later launch starts
// its ads without asking again, and a consent declined on the first launch
// starts no ad SDK in that launch.
#include <gtest/gtest.h>

#include "game/state/PlayerData.h"
#include "sdk/common/Services.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

class ConsentLaunch : public LoadingOnlyFixture {
protected:
    std::size_t calls(const char* name) { return sdk::Services::get().recorder().count(name); }
};

TEST_F(ConsentLaunch, OnlyTheFirstLaunchAsks) {
    ASSERT_EQ(PlayerData::IsFirstTimeOpenApp(), 1);
    ASSERT_TRUE(harness().loadScene("Loading"));
    waitReal(0.5);
    EXPECT_EQ(calls("ConsentInformation.Update"), 1u);
    EXPECT_TRUE(logContains("log check call aoa first time"));
}

TEST_F(ConsentLaunch, ALaterLaunchDoesNotAsk) {
    PlayerData::SetIsFirstTimeOpenApp(0);
    ASSERT_TRUE(harness().loadScene("Loading"));
    waitReal(0.5);
    EXPECT_EQ(calls("ConsentInformation.Update"), 0u);
    EXPECT_TRUE(logContains("log check call aoa not first time"));
}

TEST_F(ConsentLaunch, ADeclinedConsentStartsNoAdsInThatLaunch) {
    auto& consent = sdk::Services::get().plan().consent;
    consent.formRequired = true;
    consent.choice = sdk::ConsentScript::Choice::Decline;
    ASSERT_TRUE(harness().loadScene("Loading"));
    waitReal(0.5);
    EXPECT_EQ(PlayerData::IsFirstTimeOpenApp(), 0);  // asked once: never again
    EXPECT_FALSE(logContains("log check call aoa first time"));
    EXPECT_EQ(calls("MobileAds.Initialize"), 0u);
}

}  // namespace
}  // namespace screens_test
