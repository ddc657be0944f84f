// The showcase plan on every device profile: each kind of ad comes up on
// screen, inside it, and goes away as a player would make it.
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/harness/ObjectLookup.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/consent/Consent.h"
#include "sdk/mediation/MediationSdk.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk {
namespace {

// Takes each device name through one long run: ads loaded and shown through admob, then through
// mediation, then the consent form, all under the plan read from showcase.json. Two helpers carry
// the checks: expectOnScreen measures an object against the screen edges, and closeCard waits for
// a full-screen card, measures its parts and taps it away. The sections share one fixture, so a
// card has to be gone before the next Show, or closeCard's wait would be met by the old one.
class Showcase : public sdk::testing::SdkFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void configure(engine::HarnessOptions& o) override { o.device = GetParam(); }
    void SetUp() override {
        SdkFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so it is checked
        // here before services() is used.
        if (HasFatalFailure()) return;
        setPlan(ServicePlan::load(std::filesystem::path(SR_SOURCE_DIR) / "content/services/showcase.json"));
    }
    void setPlan(ServicePlan p) { services().setPlan(std::move(p)); }

    // The object's rectangle lies on the screen.
    void expectOnScreen(std::string_view path) {
        SCOPED_TRACE(std::string(path));
        auto* go = find(path);
        const engine::Vec2 centre = engine::screenCentreOf(*go);
        const auto size = go->transform().sizeDelta();
        // Half a pixel of slack absorbs rounding: a centre at 50 with a width of 101 puts the left
        // edge at -0.5, which still passes.
        EXPECT_GE(centre.x - size.x / 2, -0.5f);
        EXPECT_GE(centre.y - size.y / 2, -0.5f);
        EXPECT_LE(centre.x + size.x / 2, float(engine::Screen::width()) + 0.5f);
        EXPECT_LE(centre.y + size.y / 2, float(engine::Screen::height()) + 0.5f);
    }
    void closeCard() {
        ASSERT_TRUE(runUntil([&] { return cardShowing(); }));
        for (auto p : {overlay_paths::kClose, overlay_paths::kTitle, overlay_paths::kPicture, overlay_paths::kCountdown})
            expectOnScreen(p);
        tapClose();
        settle();
        EXPECT_FALSE(cardShowing());
    }
};

TEST_P(Showcase, EveryKindOfAdShowsInsideTheScreenAndCloses) {
    using namespace admob;
    MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
    MobileAds::Initialize(nullptr);
    mediation::MediationSdk::InitializeSdk();
    settle();

    std::shared_ptr<InterstitialAd> inter;
    InterstitialAd::Load("ca-inter", {}, [&](auto ad, auto) { inter = ad; });
    std::shared_ptr<RewardedAd> rewarded;
    RewardedAd::Load("ca-reward", {}, [&](auto ad, auto) { rewarded = ad; });
    std::shared_ptr<AppOpenAd> open;
    AppOpenAd::Load("ca-open", {}, [&](auto ad, auto) { open = ad; });
    settle();
    // The load callbacks fill these locals by reference during settle(), and an empty pointer must
    // stop the test before Show() is called on it.
    ASSERT_TRUE(inter && rewarded && open);
    inter->Show();
    closeCard();
    bool earned = false;
    rewarded->Show([&](Reward) { earned = true; });
    // The reward is awaited while the card is still open, so closing the card cannot be what
    // grants it.
    ASSERT_TRUE(runUntil([&] { return earned; }, 2000)) << "the reward comes at the countdown's end";
    closeCard();
    open->Show();
    closeCard();

    auto banner = BannerView::Create(
        "ca-banner", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
        AdPosition::Bottom);
    banner->LoadAd({});
    settle();
    expectOnScreen(std::string(overlay_paths::kAdViewPrefix) + "ca-banner");
    banner->Destroy();

    using mediation::MediationSdk;
    MediationSdk::CreateBanner("max-banner", mediation::AdViewPosition::TopCenter);
    MediationSdk::ShowBanner("max-banner");
    MediationSdk::CreateMRec("max-mrec", mediation::AdViewPosition::Centered);
    MediationSdk::ShowMRec("max-mrec");
    MediationSdk::LoadInterstitial("max-inter");
    MediationSdk::LoadRewardedAd("max-reward");
    MediationSdk::LoadAppOpenAd("max-open");
    settle();
    expectOnScreen(std::string(overlay_paths::kAdViewPrefix) + "max-banner");
    expectOnScreen(std::string(overlay_paths::kAdViewPrefix) + "max-mrec");
    // The three show calls share one signature, so a table of function pointers runs them through
    // the same steps; their units were loaded before the settle() above.
    const std::pair<void (*)(const std::string&, const std::string&, const std::string&), const char*> shows[] = {
        {&MediationSdk::ShowInterstitial, "max-inter"},
        {&MediationSdk::ShowRewardedAd, "max-reward"},
        {&MediationSdk::ShowAppOpenAd, "max-open"}};
    for (auto [show, unit] : shows) {
        show(unit, "", "");
        closeCard();
    }

    consent::ConsentInformation::Update({}, nullptr);
    settle();
    bool answered = false;
    consent::ConsentForm::LoadAndShowConsentFormIfRequired([&](auto) { answered = true; });
    settle();
    // Both answers are measured before the tap, though only Consent is pressed.
    for (auto b : {"ServiceOverlay/Dialog/Card/Consent", "ServiceOverlay/Dialog/Card/Decline"}) expectOnScreen(b);
    tap("ServiceOverlay/Dialog/Card/Consent");
    settle();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(consent::ConsentInformation::CanRequestAds());
}

INSTANTIATE_TEST_SUITE_P(Devices, Showcase, ::testing::Values("phone", "tall", "small", "tablet"));

}  // namespace
}  // namespace sdk
