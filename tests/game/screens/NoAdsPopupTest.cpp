// The no-ads popup of the shipped scenes: opened when a rewarded ad is asked
// for and none can be shown, closed by its own button, in the player's language.
#include <gtest/gtest.h>

#include "game/ads/AdManager.h"
#include "game/framework/LanguageManager.h"
#include "ScreensFixture.h"

namespace screens_test {
namespace {

class NoAdsPopupTest : public GameplayFixture {};

TEST_F(NoAdsPopupTest, ARewardedRequestWithNothingToShowOpensItAndItsButtonClosesIt) {
    enter();
    KORM::LanguageManager::Instance()->ChangeLanguage(LanguageName::SP);
    auto* mediation = KORM::AdManager::Existing();
    ASSERT_NE(mediation, nullptr);
    mediation->_isOffReward = false;
    // Nothing is loaded (the SDK was never started): the caller hears None at once.
    bool heard = false;
    mediation->ShowRewardVideo([&](KORM::RewardVideoState) { heard = true; }, true);
    step();
    EXPECT_TRUE(heard);
    ASSERT_TRUE(shown("KORM3rdLib/No Ads Popup"));
    EXPECT_EQ(text("KORM3rdLib/No Ads Popup/Panel/Ribbon/Title"), "Sin vídeo");
    tap("KORM3rdLib/No Ads Popup/Panel/OK");
    step();
    EXPECT_FALSE(shown("KORM3rdLib/No Ads Popup"));
}

}  // namespace
}  // namespace screens_test
