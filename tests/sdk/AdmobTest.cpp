// The direct ad network stand-in: initialise, loads and shows of every
// format with every outcome, the thread switch, banners, natives, the
// foreground notifier and game time under a full-screen ad.
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/admob/AdmobStandIn.h"
#include "sdk/admob/NativeAd.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::admob {
namespace {

class Admob : public sdk::testing::SdkFixture {
protected:
    // The switch goes on before Initialize, so the load and show callbacks that follow run on the
    // main thread and may write plain locals. EventsThreadFollowsTheMainThreadSwitch also runs
    // with it off and therefore guards its ad with a mutex.
    void initialise() {
        MobileAds::SetRaiseAdEventsOnUnityMainThread(true);
        bool done = false;
        MobileAds::Initialize([&done](const InitializationStatus&) { done = true; });
        settle();
        ASSERT_TRUE(done);
    }

    // Loads one ad of the format and returns it (null when none came).
    template <class Ad>
    std::shared_ptr<Ad> loadOne(const std::string& unit, std::optional<LoadAdError>* errorOut = nullptr) {
        std::shared_ptr<Ad> got;
        // A null ad is a valid answer, so got alone cannot show whether the callback ran; this
        // flag tells "answered with nothing" from "never answered".
        bool answered = false;
        Ad::Load(unit, AdRequest{}, [&](std::shared_ptr<Ad> ad, std::optional<LoadAdError> error) {
            got = ad;
            answered = true;
            if (errorOut) *errorOut = error;
        });
        // The callback writes to locals by reference, so its answer has to arrive here, before the
        // function returns.
        settle();
        EXPECT_TRUE(answered);
        return got;
    }

    // What a shown ad told its handlers, in order.
    struct Heard {
        std::vector<std::string> events;
        // Both stay empty until their event comes, so a test can tell a missing payment or failure
        // from one with default values.
        std::optional<AdValue> paid;
        std::optional<AdError> failed;
    };
    // The handlers keep a reference to h, so it must outlive the ad's events. Call this before
    // Show and settle, or the early events are missed.
    void listen(FullScreenAd& ad, Heard& h) {
        ad.OnAdFullScreenContentOpened += [&h] { h.events.push_back("opened"); };
        ad.OnAdImpressionRecorded += [&h] { h.events.push_back("impression"); };
        ad.OnAdClicked += [&h] { h.events.push_back("clicked"); };
        ad.OnAdFullScreenContentClosed += [&h] { h.events.push_back("closed"); };
        ad.OnAdFullScreenContentFailed += [&h](AdError e) {
            h.events.push_back("failed");
            h.failed = e;
        };
        ad.OnAdPaid += [&h](AdValue v) {
            h.events.push_back("paid");
            h.paid = v;
        };
    }
};

TEST_F(Admob, ALoadBeforeInitialiseFailsAsNotInitialised) {
    std::optional<LoadAdError> error;
    // Without initialise() the load still answers through its callback, with a null ad and an
    // error, rather than throwing or staying silent.
    auto ad = loadOne<InterstitialAd>("unit-i", &error);
    EXPECT_FALSE(ad);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetMessage(), "Mobile Ads SDK is not initialized.");
}

TEST_F(Admob, InitialiseCompletesOnAWorkerThreadForEveryCall) {
    // The callbacks come off the main thread, so they are counted through ThreadSeen instead of
    // plain locals.
    ThreadSeen seen;
    MobileAds::Initialize([&](const InitializationStatus& s) {
        seen.note(engine());
        EXPECT_FALSE(s.getAdapterStatusMap().empty());
    });
    // This call is made while the first is still pending and must get its own answer, which is why
    // two worker callbacks are expected below.
    MobileAds::Initialize([&](const InitializationStatus&) { seen.note(engine()); });
    EXPECT_EQ(seen.worker + seen.main, 0) << "answered inside the call";
    settle();
    EXPECT_EQ(seen.worker, 2);
    EXPECT_EQ(seen.main, 0);
    EXPECT_TRUE(MobileAds::IsInitialized());
}

TEST_F(Admob, InitialiseWaitsItsDelayOrNeverCompletes) {
    // The delay is in milliseconds of virtual time. The waits bracket it: at 1.5 s nothing has
    // come, and at 1.5 + 0.6 = 2.1 s the 2.0 s are over.
    plan().admob.init = {InitScript::Mode::Delay, 2000};
    // Atomic because the completion runs on a worker thread while this thread reads the flag.
    std::atomic<bool> done = false;
    MobileAds::Initialize([&](const InitializationStatus&) { done = true; });
    waitReal(1.5);
    waitForWorkers();
    EXPECT_FALSE(done);
    waitReal(0.6);
    waitForWorkers();
    EXPECT_TRUE(done);

    // Initialisation has already completed once here, yet the new script still applies: the plan
    // governs each further Initialize call, and a finished start does not make later calls answer
    // at once.
    plan().admob.init = {InitScript::Mode::Never, 0};
    std::atomic<bool> again = false;
    MobileAds::Initialize([&](const InitializationStatus&) { again = true; });
    settle();
    waitReal(5);
    EXPECT_FALSE(again);
}

TEST_F(Admob, LoadOutcomesOfEveryFullScreenFormat) {
    initialise();
    struct Case {
        AdFormat format;
        LoadOutcome outcome;
        bool ad;
        // Empty for a fill and also for noAd, which gives neither an ad nor an error. Callers
        // therefore cannot take a missing error as proof that they hold an ad.
        std::optional<int> errorCode;
    };
    const Case cases[] = {
        {AdFormat::AppOpen, LoadOutcome::fill(), true, std::nullopt},
        {AdFormat::AppOpen, LoadOutcome::error(2, "Network error."), false, 2},
        {AdFormat::AppOpen, LoadOutcome::noAd(), false, std::nullopt},
        {AdFormat::Interstitial, LoadOutcome::fill(), true, std::nullopt},
        {AdFormat::Interstitial, LoadOutcome::error(3, "No fill."), false, 3},
        {AdFormat::Interstitial, LoadOutcome::noAd(), false, std::nullopt},
        {AdFormat::Rewarded, LoadOutcome::fill(), true, std::nullopt},
        {AdFormat::Rewarded, LoadOutcome::error(1, "Invalid request."), false, 1},
        {AdFormat::Rewarded, LoadOutcome::noAd(), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " " + detail::describe(c.outcome));
        // Scripted outcomes are used up one per load, front first, so each pass adds exactly the
        // entry its own load will take. With nothing scripted a load fills, as the show tests rely
        // on.
        plan().admob.formats[c.format].all.loads.push_back(c.outcome);
        std::optional<LoadAdError> error;
        bool gotAd = false;
        switch (c.format) {
            case AdFormat::AppOpen: gotAd = bool(loadOne<AppOpenAd>("u", &error)); break;
            case AdFormat::Interstitial: gotAd = bool(loadOne<InterstitialAd>("u", &error)); break;
            default: gotAd = bool(loadOne<RewardedAd>("u", &error)); break;
        }
        EXPECT_EQ(gotAd, c.ad);
        // This has to be fatal: the code below dereferences the expected code whenever an error
        // came, which is valid only if both sides agree on having one.
        ASSERT_EQ(error.has_value(), c.errorCode.has_value());
        if (error) {
            EXPECT_EQ(error->GetCode(), *c.errorCode);
        }
    }
}

TEST_F(Admob, ShowOutcomesOfEveryFullScreenFormat) {
    initialise();
    using K = ShowOutcome::Kind;
    struct Case {
        AdFormat format;
        ShowOutcome outcome;
        std::vector<std::string> heard;  // after the run, closes by tap where the ad waits
        bool rewarded;
    };
    // Watching, waiting and closing early produce the same four events, so for a rewarded ad the
    // reward flag is what tells an early close from a full view. A failed show, by contrast,
    // reports neither opened nor closed.
    const std::vector<std::string> watched = {"opened", "impression", "paid", "closed"};
    const Case cases[] = {
        {AdFormat::AppOpen, ShowOutcome::watch(3000), watched, false},
        {AdFormat::AppOpen, ShowOutcome::fail(4, "Internal error."), {"failed"}, false},
        {AdFormat::AppOpen, ShowOutcome::click(500, 3000), {"opened", "impression", "paid", "clicked", "closed"}, false},
        {AdFormat::Interstitial, ShowOutcome::watch(3000), watched, false},
        {AdFormat::Interstitial, ShowOutcome::wait(2000), watched, false},
        {AdFormat::Interstitial, ShowOutcome::closeEarly(500, 3000), watched, false},
        {AdFormat::Interstitial, ShowOutcome::fail(4, "Internal error."), {"failed"}, false},
        {AdFormat::Rewarded, ShowOutcome::watch(3000), watched, true},
        {AdFormat::Rewarded, ShowOutcome::wait(2000), watched, true},
        {AdFormat::Rewarded, ShowOutcome::closeEarly(500, 3000), watched, false},
        {AdFormat::Rewarded, ShowOutcome::click(500, 3000), {"opened", "impression", "paid", "clicked", "closed"}, true},
        {AdFormat::Rewarded, ShowOutcome::fail(4, "Internal error."), {"failed"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " show kind " + std::to_string(int(c.outcome.kind)));
        plan().admob.formats[c.format].all.shows.push_back(c.outcome);
        Heard h;
        bool earned = false;
        // Show differs by format, as the rewarded one takes a reward callback, so the branches use
        // the concrete types. The base pointer carries the ad out of its branch, for the shared
        // checks and to keep it alive while its events arrive.
        std::shared_ptr<FullScreenAd> keep;
        if (c.format == AdFormat::AppOpen) {
            auto ad = loadOne<AppOpenAd>("u");
            ASSERT_TRUE(ad);
            listen(*ad, h);
            ad->Show();
            keep = ad;
        } else if (c.format == AdFormat::Interstitial) {
            auto ad = loadOne<InterstitialAd>("u");
            ASSERT_TRUE(ad);
            listen(*ad, h);
            ad->Show();
            keep = ad;
        } else {
            auto ad = loadOne<RewardedAd>("u");
            ASSERT_TRUE(ad);
            listen(*ad, h);
            ad->Show([&](Reward) { earned = true; });
            keep = ad;
        }
        EXPECT_TRUE(h.events.empty()) << "an event came inside Show";
        // The ad counts as used from the call to Show on, before any event has been delivered.
        EXPECT_FALSE(keep->CanShowAd()) << "an ad shows once";
        settle();
        // By the time settle returns, the 2000 ms countdown has run out, so the tap on a waiting
        // rewarded ad comes after the reward is earned. The next test taps during the countdown
        // instead.
        if (c.outcome.kind == K::Wait) {
            ASSERT_TRUE(cardShowing()) << "a waiting ad stays until its close button is tapped";
            tapClose();
            settle();
        }
        EXPECT_FALSE(cardShowing());
        EXPECT_EQ(h.events, c.heard);
        EXPECT_EQ(earned, c.rewarded);
        // The optionals are asserted before they are read: a failed show fills h.failed, and the
        // other kinds fill h.paid.
        if (c.outcome.kind == K::Fail) {
            ASSERT_TRUE(h.failed);
            EXPECT_EQ(h.failed->GetMessage(), "Internal error.");
        } else {
            ASSERT_TRUE(h.paid);
            EXPECT_EQ(h.paid->Value, 1500);
            EXPECT_EQ(h.paid->CurrencyCode, "USD");
        }
    }
}

TEST_F(Admob, ClosingARewardedAdBeforeItsCountdownEndsForfeitsTheReward) {
    initialise();
    plan().admob.formats[AdFormat::Rewarded].all.shows.push_back(ShowOutcome::wait(5000));
    auto ad = loadOne<RewardedAd>("u");
    bool earned = false, closed = false;
    ad->OnAdFullScreenContentClosed += [&] { closed = true; };
    ad->Show([&](Reward) { earned = true; });
    // A fixed wait instead of settle keeps the ad in the middle of its countdown. Of 5 s about 2.5
    // s remain, and the label rounds up to 3.
    waitReal(2.5);
    ASSERT_TRUE(cardShowing());
    EXPECT_EQ(text(overlay_paths::kCountdown), "Reward in 3");
    tapClose();
    settle();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(earned);
}

TEST_F(Admob, CanShowFalseAndASecondShowBothFail) {
    initialise();
    // The lambda is called on the spot because canShow has to be changed on a filled outcome
    // before it is queued. The load then succeeds and hands over an ad that refuses to be shown.
    plan().admob.formats[AdFormat::Interstitial].all.loads.push_back([] {
        auto o = LoadOutcome::fill();
        o.canShow = false;
        return o;
    }());
    auto refused = loadOne<InterstitialAd>("u");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->CanShowAd());
    Heard h;
    listen(*refused, h);
    // Showing despite CanShowAd being false is answered with a failed event, so a caller that
    // skips the check still hears back.
    refused->Show();
    settle();
    EXPECT_EQ(h.events, std::vector<std::string>{"failed"});

    // The refusing outcome was used up by the load above, so both of these loads fall back to the
    // default fill.
    auto first = loadOne<InterstitialAd>("u");
    auto second = loadOne<InterstitialAd>("u");
    Heard h2;
    listen(*second, h2);
    first->Show();
    // No frame runs between the two calls: the first Show claims the screen at once, before its ad
    // has opened, and the second ad fails even though it was ready.
    second->Show();
    settle();
    EXPECT_EQ(h2.events, std::vector<std::string>{"failed"}) << "one full-screen ad at a time";
}

TEST_F(Admob, LatencyHoldsTheAnswerBackInVirtualTime) {
    initialise();
    // A script under a unit name applies to that unit alone, which the load of "other" confirms
    // further down.
    plan().admob.formats[AdFormat::Rewarded].units["slow"].loads.push_back(LoadOutcome::fill(3000));
    bool loaded = false;
    // Loaded by hand because loadOne settles before it returns, which would hide when the answer
    // came. The checks fall at 2.9 s and 3.1 s, on either side of the 3000 ms latency.
    RewardedAd::Load("slow", AdRequest{}, [&](std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError>) { loaded = bool(ad); });
    waitReal(2.9);
    EXPECT_FALSE(loaded);
    waitReal(0.2);
    EXPECT_TRUE(loaded);
    // Another unit of the format keeps the format's own answer.
    EXPECT_TRUE(loadOne<RewardedAd>("other"));
    auto calls = recorder().named("RewardedAd.Load:loaded", "slow");
    ASSERT_EQ(calls.size(), 1u);
    // The record is stamped in microseconds, so an answer held back by 3000 ms cannot carry less
    // than 3,000,000.
    EXPECT_GE(calls[0].realUs, 3'000'000);
    EXPECT_TRUE(calls[0].answer);
}

TEST_F(Admob, EventsThreadFollowsTheMainThreadSwitch) {
    // A null callback is accepted; the test needs the initialised state and not the answer.
    MobileAds::Initialize(nullptr);
    settle();
    // One initialisation serves both passes. The switch is flipped between them and takes effect
    // for the next load and show without initialising again.
    for (bool onMain : {false, true}) {
        SCOPED_TRACE(onMain ? "switch on" : "switch off");
        MobileAds::SetRaiseAdEventsOnUnityMainThread(onMain);
        ThreadSeen load, events;
        std::shared_ptr<InterstitialAd> held;
        std::mutex m;
        InterstitialAd::Load("u", AdRequest{}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError>) {
            load.note(engine());
            // With the switch off this runs on a worker thread while the test thread reads held,
            // so both sides take the lock.
            std::lock_guard l(m);
            held = ad;
        });
        settle();
        // The ad is copied out under the lock, so the rest of the pass can use it without holding
        // the mutex.
        std::shared_ptr<InterstitialAd> ad;
        {
            std::lock_guard l(m);
            ad = held;
        }
        ASSERT_TRUE(ad);
        ad->OnAdFullScreenContentOpened += [&] { events.note(engine()); };
        ad->OnAdFullScreenContentClosed += [&] { events.note(engine()); };
        ad->Show();
        settle();
        EXPECT_EQ(load.main, onMain ? 1 : 0);
        EXPECT_EQ(load.worker, onMain ? 0 : 1);
        // Opened and closed are the two events subscribed, so both must land on the same side: 0
        // main and 2 worker with the switch off, 2 and 0 with it on.
        EXPECT_EQ(events.main, onMain ? 2 : 0);
        EXPECT_EQ(events.worker, onMain ? 0 : 2);
    }
}

TEST_F(Admob, ExecuteInUpdateRunsOnTheMainThreadInALaterFrame) {
    const auto frame = engine().clocks().frameCount;
    // The value -1 marks "not run yet", so the check straight after the call proves the action was
    // queued and not run in place.
    std::int64_t ranIn = -1;
    bool main = false;
    MobileAdsEventExecutor::ExecuteInUpdate([&] {
        ranIn = engine().clocks().frameCount;
        main = engine().isMainThread();
    });
    EXPECT_EQ(ranIn, -1);
    settle();
    EXPECT_GT(ranIn, frame);
    EXPECT_TRUE(main);
}

TEST_F(Admob, GameTimeStandsStillWhileAFullScreenAdShowsUnlessThePlanSaysOtherwise) {
    initialise();
    for (bool suspend : {true, false}) {
        SCOPED_TRACE(suspend ? "suspended" : "running");
        plan().suspendGameTime = suspend;
        plan().admob.formats[AdFormat::Interstitial].all.shows.push_back(ShowOutcome::wait(1000));
        auto ad = loadOne<InterstitialAd>("u");
        ad->Show();
        // Stops as soon as the card is up, so the snapshot of game time is taken while the ad
        // covers the game.
        ASSERT_TRUE(runUntil([&] { return cardShowing(); }));
        const auto game = engine().clocks().gameUs;
        waitReal(2);
        // One comparison serves both passes: after 2 s of real time the game clock must be
        // unchanged when suspended and must have moved when not.
        EXPECT_EQ(engine().clocks().gameUs == game, suspend);
        tapClose();
        settle();
        const auto after = engine().clocks().gameUs;
        // Compared with a snapshot taken after the close, so only time gained in these ten frames
        // counts.
        step(10);
        EXPECT_GT(engine().clocks().gameUs, after) << "game time runs again after the close";
    }
}

TEST_F(Admob, WaitingGameTimeUnderAnAdLeftOpenEndsWithAClearError) {
    initialise();
    plan().admob.formats[AdFormat::Interstitial].all.shows.push_back(ShowOutcome::wait(1000));
    auto ad = loadOne<InterstitialAd>("u");
    ad->Show();
    // Nobody taps the close button, so the card stays and game time stands still. A wait on game
    // time could never end, and the harness throws instead of hanging.
    EXPECT_THROW(waitSeconds(1), engine::HarnessError);
    EXPECT_TRUE(cardShowing());
}

TEST_F(Admob, ABannerLoadsAtItsPositionWithItsRealSizeAndHides) {
    initialise();
    // The adaptive size picks its own height, so the check below converts size.Height to pixels
    // instead of expecting a fixed number.
    auto size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    auto banner = BannerView::Create("unit-b", size, AdPosition::Bottom);
    std::vector<std::string> heard;
    std::optional<AdValue> paid;
    banner->OnBannerAdLoaded += [&] { heard.push_back("loaded"); };
    banner->OnAdImpressionRecorded += [&] { heard.push_back("impression"); };
    banner->OnAdPaid += [&](AdValue v) { paid = v; };
    banner->LoadAd(AdRequest{});
    settle();
    // No Show call is needed: a banner is visible once loaded and so records its impression
    // straight after the load.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "impression"}));
    EXPECT_TRUE(paid);
    auto* view = find(std::string(overlay_paths::kAdViewPrefix) + "unit-b");
    const auto r = view->transform().sizeDelta();
    EXPECT_NEAR(r.x, float(engine::Screen::width()), 2.0f) << "full width";
    EXPECT_NEAR(r.y, AdOverlay::dpToPx(float(size.Height)), 0.5f);
    // Vertical positions count up from the bottom of the screen, so a bottom banner rests on the
    // lower edge of the safe area and not on the screen's own edge.
    EXPECT_FLOAT_EQ(view->transform().anchoredPosition().y, engine::Screen::safeArea().y) << "at the bottom";

    banner->Hide();
    step(2);
    EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + "unit-b"));
    EXPECT_FALSE(banner->IsVisible());
    // The loaded ad survives Hide: Show brings the view back without another LoadAd.
    banner->Show();
    step();
    EXPECT_TRUE(tryFind(std::string(overlay_paths::kAdViewPrefix) + "unit-b"));
}

TEST_F(Admob, ATappedBannerReportsAClickAndOpensFullScreenContent) {
    initialise();
    auto banner = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Top);
    std::vector<std::string> heard;
    banner->OnAdClicked += [&] { heard.push_back("clicked"); };
    banner->OnAdFullScreenContentOpened += [&] { heard.push_back("opened"); };
    banner->OnAdFullScreenContentClosed += [&] { heard.push_back("closed"); };
    banner->LoadAd(AdRequest{});
    settle();
    // Unlike a waiting interstitial, the content opened by this tap closes by itself during
    // settle, so no close button is tapped.
    tap(std::string(overlay_paths::kAdViewPrefix) + "unit-b");
    settle();
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked", "opened", "closed"}));
}

TEST_F(Admob, ABannerLoadFailureReportsItsError) {
    initialise();
    // Two outcomes for two loads. A banner reports noAd as a failure with code 3, whereas a
    // full-screen load answers it with a null ad and no error.
    plan().admob.formats[AdFormat::Banner].all.loads = {LoadOutcome::error(2, "Network error."), LoadOutcome::noAd()};
    auto banner = BannerView::Create("unit-b", AdSize::Banner(), AdPosition::Bottom);
    std::vector<LoadAdError> errors;
    banner->OnBannerAdLoadFailed += [&](LoadAdError e) { errors.push_back(e); };
    banner->LoadAd(AdRequest{});
    // Called again before the first load has answered; both loads still report separately and in
    // order.
    banner->LoadAd(AdRequest{});
    settle();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetMessage(), "Network error.");
    EXPECT_EQ(errors[1].GetCode(), 3);
    EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + "unit-b"));
}

TEST_F(Admob, NativeAdsGiveTheirAssetsTakeViewsAndReportPaidOnceSeen) {
    initialise();
    auto& natives = plan().admob.formats[AdFormat::Native].all.loads;
    LoadOutcome bare = LoadOutcome::fill();
    // This ad loads normally but lacks an icon and refuses views, which separates "loaded" from
    // "usable" for the checks on ads[1].
    bare.icon = false;
    bare.registerViews = false;
    // One outcome for each LoadAd below, in order: two ads, one reported failure and one
    // exception.
    natives = {LoadOutcome::fill(), bare, LoadOutcome::error(3, "No fill."), LoadOutcome::throws("boom")};

    std::vector<std::shared_ptr<NativeAd>> ads;
    int failed = 0;
    auto loader = AdLoader::Builder("unit-n").ForNativeAd().Build();
    loader->OnNativeAdLoaded += [&](AdLoader*, NativeAdEventArgs a) { ads.push_back(a.nativeAd); };
    loader->OnAdFailedToLoad += [&](AdLoader*, AdFailedToLoadEventArgs) { failed++; };
    loader->LoadAd(AdRequest{});
    loader->LoadAd(AdRequest{});
    loader->LoadAd(AdRequest{});
    // A throwing outcome comes out of the call itself, not through OnAdFailedToLoad, so it does
    // not add to failed.
    EXPECT_THROW(loader->LoadAd(AdRequest{}), std::runtime_error);
    settle();
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(ads.size(), 2u);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(ads[0]->GetIconTexture());
    EXPECT_FALSE(ads[1]->GetIconTexture());
    EXPECT_EQ(ads[0]->GetHeadlineText(), plan().houseAd.nativeHeadline);
    EXPECT_FALSE(ads[0]->GetCallToActionText().empty());

    std::optional<AdValue> paid;
    // Subscribed before a view is registered, because registering the headline is what lets the ad
    // count as seen and report its payment.
    ads[0]->OnPaidEvent += [&](AdValue v) { paid = v; };
    auto& view = engine::GameObject::create("Headline");
    EXPECT_TRUE(ads[0]->RegisterHeadlineTextGameObject(&view));
    // A null object is turned down with false and does not throw.
    EXPECT_FALSE(ads[0]->RegisterIconImageGameObject(nullptr));
    EXPECT_FALSE(ads[1]->RegisterHeadlineTextGameObject(&view)) << "the plan refuses this ad's views";
    settle();
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->Value, 1500);
}

TEST_F(Admob, TappingARegisteredNativeViewIsAClick) {
    initialise();
    std::shared_ptr<NativeAd> ad;
    int clicks = 0;
    auto loader = AdLoader::Builder("unit-n").ForNativeAd().Build();
    loader->OnNativeAdLoaded += [&](AdLoader*, NativeAdEventArgs a) { ad = a.nativeAd; };
    loader->OnNativeAdClicked += [&](AdLoader*) { ++clicks; };
    loader->LoadAd(AdRequest{});
    settle();
    ASSERT_TRUE(ad);
    // The game's placeholder: a button-sized image on a canvas.
    auto& canvas = engine::GameObject::create("Placeholder");
    // The tapped object belongs to the game and not to the service overlay. The click must reach
    // the loader because this very object was handed to RegisterCallToActionGameObject.
    canvas.transform().makeRect();
    auto& c = canvas.addComponent<engine::Canvas>();
    c.renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas.addComponent<engine::CanvasScaler>();
    canvas.addComponent<engine::GraphicRaycaster>();
    auto& cta = engine::GameObject::create("CallToAction", &canvas);
    cta.transform().makeRect();
    cta.transform().setSizeDelta({300, 120});
    cta.addComponent<engine::Image>();
    ASSERT_TRUE(ad->RegisterCallToActionGameObject(&cta));
    step();
    tap("Placeholder/CallToAction");
    settle();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Admob, TheForegroundNotifierFollowsTheEnginesBackgroundSwitch) {
    std::vector<AppState> heard;
    AppStateEventNotifier::AppStateChanged() += [&](AppState s) { heard.push_back(s); };
    // Nothing is settled before the check, so both states must have been delivered by the time
    // these calls return. The notifier also works without initialise().
    background();
    foreground();
    EXPECT_EQ(heard, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(Admob, TheAdInspectorOpensAsACardAndReportsItsClose) {
    // The outer optional tells whether the callback came, the inner one whether it carried an
    // error. A single optional could not tell a clean close from no answer.
    std::optional<std::optional<AdInspectorError>> result;
    MobileAds::OpenAdInspector([&](std::optional<AdInspectorError> e) { result = e; });
    settle();
    ASSERT_TRUE(result) << "before initialise the inspector answers at once";
    // Opening too early is answered with an error, and no dialog has to be closed first.
    EXPECT_TRUE(result->has_value());

    initialise();
    result.reset();
    MobileAds::OpenAdInspector([&](std::optional<AdInspectorError> e) { result = e; });
    settle();
    // Once initialised, the inspector stays open and unanswered however long things settle; the
    // answer comes with the tap on Close.
    EXPECT_FALSE(result);
    tap("ServiceOverlay/Dialog/Card/Close");
    settle();
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->has_value());
}

}  // namespace
}  // namespace sdk::admob
