// The mediation SDK stand-in: every answer in the dispatch phase of a later
// frame, loads and shows of every format with every outcome, banner and MREC
// views at their positions.
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "sdk/mediation/MediationSdk.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::mediation {
namespace {

class Mediation : public sdk::testing::SdkFixture {
protected:
    void initialise() {
        bool done = false;
        // The answer is an event on the shared Callbacks and not an argument of InitializeSdk, so
        // the handler has to be in place before the call.
        Callbacks::get().OnSdkInitializedEvent += [&done](SdkConfiguration) { done = true; };
        MediationSdk::InitializeSdk();
        settle();
        ASSERT_TRUE(done);
    }
    Callbacks& cb() { return Callbacks::get(); }

    // The events of one full-screen format, in order.
    std::vector<std::string> heard;
    // Load and display failures both write here, so it holds whichever came last.
    std::optional<ErrorInfo> lastError;
    // Handlers append to one list and ignore the unit name. Listening to several formats therefore
    // mixes their events, which works as long as a test drives one format at a time.
    void listen(Callbacks::FullScreenEvents& e) {
        e.OnAdLoadedEvent += [this](std::string, AdInfo) { heard.push_back("loaded"); };
        e.OnAdLoadFailedEvent += [this](std::string, ErrorInfo err) {
            heard.push_back("loadFailed");
            lastError = err;
        };
        e.OnAdDisplayedEvent += [this](std::string, AdInfo) { heard.push_back("displayed"); };
        e.OnAdDisplayFailedEvent += [this](std::string, ErrorInfo err, AdInfo) {
            heard.push_back("displayFailed");
            lastError = err;
        };
        e.OnAdClickedEvent += [this](std::string, AdInfo) { heard.push_back("clicked"); };
        e.OnAdHiddenEvent += [this](std::string, AdInfo) { heard.push_back("hidden"); };
        // A payment without a positive amount is noted under another name, so it fails the
        // comparison with the expected list.
        e.OnAdRevenuePaidEvent += [this](std::string, AdInfo i) { heard.push_back(i.Revenue > 0 ? "revenue" : "revenue?"); };
    }
};

// This and the two helpers below map a format to its own SDK call. Any format other than
// interstitial and rewarded falls through to app open, so another format needs its own branch in
// all three.
void load(AdFormat f, const std::string& u) {
    if (f == AdFormat::Interstitial) MediationSdk::LoadInterstitial(u);
    else if (f == AdFormat::Rewarded) MediationSdk::LoadRewardedAd(u);
    else MediationSdk::LoadAppOpenAd(u);
}
bool ready(AdFormat f, const std::string& u) {
    if (f == AdFormat::Interstitial) return MediationSdk::IsInterstitialReady(u);
    if (f == AdFormat::Rewarded) return MediationSdk::IsRewardedAdReady(u);
    return MediationSdk::IsAppOpenAdReady(u);
}
void show(AdFormat f, const std::string& u) {
    if (f == AdFormat::Interstitial) MediationSdk::ShowInterstitial(u);
    else if (f == AdFormat::Rewarded) MediationSdk::ShowRewardedAd(u);
    else MediationSdk::ShowAppOpenAd(u);
}

TEST_F(Mediation, EventsComeInTheDispatchPhaseOfALaterFrameNeverInsideTheCall) {
    // Each handler calls the SDK again; none of its answers may come back
    // inside that call or in the frame that made it.
    bool inCall = false;
    int reentered = 0, sameFrame = 0, events = 0;
    std::int64_t callFrame = 0;
    // Marks the span of an SDK call and remembers its frame, so heardOne can tell an answer that
    // came inside the call or later in the same frame.
    auto guard = [&](auto&& call) {
        inCall = true;
        callFrame = engine().clocks().frameCount;
        call();
        inCall = false;
    };
    auto heardOne = [&] {
        ++events;
        if (inCall) ++reentered;
        if (engine().clocks().frameCount == callFrame) ++sameFrame;
    };
    cb().OnSdkInitializedEvent += [&](SdkConfiguration) {
        // The event must be counted before guard runs. Guard sets callFrame to the current frame,
        // so the other order would count each of these events as a same-frame answer.
        heardOne();
        guard([] { MediationSdk::LoadInterstitial("i"); });
    };
    cb().Interstitial.OnAdLoadedEvent += [&](std::string, AdInfo) {
        heardOne();
        guard([] { MediationSdk::ShowInterstitial("i"); });
    };
    cb().Interstitial.OnAdDisplayedEvent += [&](std::string, AdInfo) { heardOne(); };
    int reloads = 0;
    cb().Interstitial.OnAdHiddenEvent += [&](std::string, AdInfo) {
        heardOne();
        // The first load comes from the initialised handler and two more from here, while reloads
        // is 0 and 1. The third close ends the chain, so settle can finish.
        if (reloads++ < 2) guard([] { MediationSdk::LoadInterstitial("i"); });
    };
    guard([] { MediationSdk::InitializeSdk(); });
    EXPECT_EQ(events, 0);
    settle();
    // That makes 1 + 3 * 3 = 10 events, so a lost or doubled answer shows up as a wrong total.
    EXPECT_EQ(events, 1 + 3 * 3) << "initialised, then three rounds of loaded, displayed, hidden";
    EXPECT_EQ(reentered, 0);
    EXPECT_EQ(sameFrame, 0);
    // Reaches beyond the handlers above: the recorder also holds answers nobody subscribed to, and
    // those must be on the main thread too.
    for (const auto& c : recorder().all())
        if (c.answer) EXPECT_TRUE(c.mainThread) << c.name;
}

TEST_F(Mediation, LoadAndShowOutcomesOfEveryFullScreenFormat) {
    initialise();
    struct Case {
        AdFormat format;
        // Empty means the default fill. The scripted loads in this table are all failures, which
        // the readiness check in the loop depends on.
        std::optional<LoadOutcome> load;
        std::optional<ShowOutcome> show;
        std::vector<std::string> heard;
        bool rewarded = false;
    };
    const std::vector<std::string> shown = {"loaded", "displayed", "revenue", "hidden"};
    const Case cases[] = {
        {AdFormat::Interstitial, LoadOutcome::error(-1000, "offline"), std::nullopt, {"loadFailed"}},
        {AdFormat::Interstitial, LoadOutcome::noAd(), std::nullopt, {"loadFailed"}},
        {AdFormat::Interstitial, std::nullopt, ShowOutcome::watch(2000), shown},
        {AdFormat::Interstitial, std::nullopt, ShowOutcome::wait(1000), shown},
        {AdFormat::Interstitial, std::nullopt, ShowOutcome::fail(-4205, "display"), {"loaded", "displayFailed"}},
        {AdFormat::Interstitial, std::nullopt, ShowOutcome::click(300, 2000), {"loaded", "displayed", "revenue", "clicked", "hidden"}},
        {AdFormat::Rewarded, LoadOutcome::error(204, "no fill"), std::nullopt, {"loadFailed"}},
        {AdFormat::Rewarded, std::nullopt, ShowOutcome::watch(2000), shown, true},
        {AdFormat::Rewarded, std::nullopt, ShowOutcome::closeEarly(300, 2000), shown, false},
        {AdFormat::Rewarded, std::nullopt, ShowOutcome::fail(-4205, "display"), {"loaded", "displayFailed"}},
        {AdFormat::AppOpen, LoadOutcome::noAd(), std::nullopt, {"loadFailed"}},
        {AdFormat::AppOpen, std::nullopt, ShowOutcome::watch(2000), shown},
        {AdFormat::AppOpen, std::nullopt, ShowOutcome::fail(-4205, "display"), {"loaded", "displayFailed"}},
    };
    // Subscribed once, before the loop. Doing it for each case would add further handlers and
    // repeat the events in heard.
    listen(cb().Interstitial);
    listen(cb().Rewarded);
    listen(cb().AppOpen);
    int rewards = 0;
    cb().Rewarded.OnAdReceivedRewardEvent += [&](std::string, Reward, AdInfo) { ++rewards; };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(formatName(c.format)) + " case " + std::to_string(n));
        // A fresh unit for each case keeps a ready ad or a leftover script entry from reaching the
        // next one.
        const std::string unit = "unit-" + std::to_string(n++);
        heard.clear();
        rewards = 0;
        auto& script = plan().mediation.formats[c.format].units[unit];
        if (c.load) script.loads.push_back(*c.load);
        if (c.show) script.shows.push_back(*c.show);
        load(c.format, unit);
        settle();
        // A case with a scripted load is a failing one, so the ad is ready exactly when load is
        // empty. A filling outcome added to the table would break this shortcut.
        EXPECT_EQ(ready(c.format, unit), !c.load.has_value());
        if (c.show) {
            show(c.format, unit);
            settle();
            // A waiting ad has not been hidden yet at this point; "hidden" joins the list after
            // the tap.
            if (c.show->kind == ShowOutcome::Kind::Wait) {
                ASSERT_TRUE(cardShowing());
                tapClose();
                settle();
            }
            // This holds for a failed display as well: the ad is gone and has to be loaded again.
            EXPECT_FALSE(ready(c.format, unit)) << "a show uses the ad up";
        }
        EXPECT_EQ(heard, c.heard);
        // The early close is the case that matters here: its events equal those of a full view,
        // but no reward may come.
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0);
    }
}

TEST_F(Mediation, ErrorsCarryTheirCodeNames) {
    initialise();
    listen(cb().Interstitial);
    // One outcome for each of the two loads below. Here noAd arrives as a load failure with an
    // error of its own.
    plan().mediation.formats[AdFormat::Interstitial].all.loads = {LoadOutcome::error(-1009, "offline"), LoadOutcome::noAd()};
    MediationSdk::LoadInterstitial("i");
    settle();
    ASSERT_TRUE(lastError);
    EXPECT_EQ(toString(lastError->Code), "NoNetwork");
    MediationSdk::LoadInterstitial("i");
    settle();
    EXPECT_EQ(toString(lastError->Code), "NoFill");
    // Both loads failed, so there is nothing to show. The show is answered with a display failure,
    // which replaces the error of the last load.
    MediationSdk::ShowInterstitial("i");
    settle();
    EXPECT_EQ(toString(lastError->Code), "FullscreenAdNotReady");
}

TEST_F(Mediation, CanShowFalseKeepsTheAdFromBeingReady) {
    initialise();
    auto o = LoadOutcome::fill();
    // The load itself succeeds; the flag alone makes the ad report that it is not ready.
    o.canShow = false;
    plan().mediation.formats[AdFormat::Rewarded].all.loads.push_back(o);
    MediationSdk::LoadRewardedAd("r");
    settle();
    EXPECT_FALSE(MediationSdk::IsRewardedAdReady("r"));
}

TEST_F(Mediation, LoadsBeforeInitialisationFail) {
    listen(cb().Interstitial);
    // A load that comes too early is not dropped or held until initialisation; it is answered with
    // a load failure.
    MediationSdk::LoadInterstitial("i");
    settle();
    EXPECT_EQ(heard, std::vector<std::string>{"loadFailed"});
    // With this mode the initialised event never comes, so the fixture's initialise() would fail
    // its assertion; the SDK is called directly instead.
    plan().mediation.init.mode = InitScript::Mode::Never;
    MediationSdk::InitializeSdk();
    settle();
    EXPECT_FALSE(MediationSdk::IsInitialized());
}

TEST_F(Mediation, BannersShowAtEachOfTheNinePositionsInsideTheScreen) {
    initialise();
    const AdViewPosition all[] = {AdViewPosition::TopLeft,     AdViewPosition::TopCenter,  AdViewPosition::TopRight,
                                  AdViewPosition::Centered,    AdViewPosition::CenterLeft, AdViewPosition::CenterRight,
                                  AdViewPosition::BottomLeft,  AdViewPosition::BottomCenter, AdViewPosition::BottomRight};
    const engine::Rect safe = engine::Screen::safeArea();
    for (auto p : all) {
        SCOPED_TRACE(std::string(toString(p)));
        // The view's path contains the unit name, so a separate unit for each position keeps the
        // lookups apart.
        const std::string unit = "b-" + std::string(toString(p));
        // Creating a banner loads it but does not put it on screen; that takes ShowBanner.
        MediationSdk::CreateBanner(unit, p);
        settle();
        EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + unit)) << "not shown yet";
        MediationSdk::ShowBanner(unit);
        step();
        auto* view = find(std::string(overlay_paths::kAdViewPrefix) + unit);
        const auto at = view->transform().anchoredPosition();
        const auto size = view->transform().sizeDelta();
        EXPECT_NEAR(size.x, AdOverlay::dpToPx(320), 0.5f);
        EXPECT_NEAR(size.y, AdOverlay::dpToPx(50), 0.5f);
        // The position is the view's lower left corner, so adding the size gives the opposite
        // corner. Checking both against the safe area covers all four edges, with half a pixel for
        // rounding.
        EXPECT_GE(at.x, safe.x - 0.5f);
        EXPECT_GE(at.y, safe.y - 0.5f);
        EXPECT_LE(at.x + size.x, safe.x + safe.width + 0.5f);
        EXPECT_LE(at.y + size.y, safe.y + safe.height + 0.5f);
        MediationSdk::HideBanner(unit);
        step(2);
        EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + unit));
    }
}

TEST_F(Mediation, AnAdaptiveBannerSpansTheScreenAndShowsAgainAtEachLoad) {
    initialise();
    int loads = 0, revenue = 0;
    cb().Banner.OnAdLoadedEvent += [&](std::string, AdInfo) { ++loads; };
    cb().Banner.OnAdRevenuePaidEvent += [&](std::string, AdInfo) { ++revenue; };
    MediationSdk::CreateBanner("b", AdViewPosition::BottomCenter);
    // The parameter is set after creation and must still apply: the view then takes the screen's
    // width instead of the 320 dp of a plain banner.
    MediationSdk::SetBannerExtraParameter("b", "adaptive_banner", "true");
    MediationSdk::SetBannerBackgroundColor("b", Color{1, 1, 1, 0});
    MediationSdk::ShowBanner("b");
    settle();
    auto* view = find(std::string(overlay_paths::kAdViewPrefix) + "b");
    EXPECT_NEAR(view->transform().sizeDelta().x, float(engine::Screen::width()), 2.0f);
    // The banner is still showing, so this load pays revenue again without another ShowBanner.
    MediationSdk::LoadBanner("b");
    settle();
    // CreateBanner started the first load by itself, and LoadBanner added the second.
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(revenue, 2) << "one impression per load while shown";
}

TEST_F(Mediation, AnMRecMovesToItsPositionInDensityIndependentPixels) {
    initialise();
    MediationSdk::CreateMRec("m", AdViewPosition::BottomCenter);
    settle();
    // Given as distances from the left and top of the screen, replacing BottomCenter. The move is
    // made while the view is still hidden and must hold once it is shown.
    MediationSdk::UpdateMRecPosition("m", 30, 465);
    MediationSdk::ShowMRec("m");
    step();
    auto* view = find(std::string(overlay_paths::kAdViewPrefix) + "m");
    const auto size = view->transform().sizeDelta();
    EXPECT_NEAR(size.x, AdOverlay::dpToPx(300), 0.5f);
    EXPECT_NEAR(size.y, AdOverlay::dpToPx(250), 0.5f);
    const auto at = view->transform().anchoredPosition();
    // Vertically the view's own position counts up from the bottom, so the top edge is at.y +
    // size.y. An offset of 465 dp with a height of 250 dp puts the lower edge about 715 dp below
    // the top of the screen.
    EXPECT_NEAR(at.x, AdOverlay::dpToPx(30), 0.5f);
    // 465 dp from the top to the view's top edge.
    EXPECT_NEAR(float(engine::Screen::height()) - (at.y + size.y), AdOverlay::dpToPx(465), 0.5f);
    int clicks = 0;
    cb().MRec.OnAdClickedEvent += [&](std::string, AdInfo) { ++clicks; };
    tap(std::string(overlay_paths::kAdViewPrefix) + "m");
    settle();
    EXPECT_EQ(clicks, 1);
    MediationSdk::HideMRec("m");
    step(2);
    EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + "m"));
}

TEST_F(Mediation, PolledReadinessIsRecordedOnlyWhenItsAnswerChanges) {
    initialise();
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(MediationSdk::IsInterstitialReady("i"));
    // The first answer counts as a change, so ten equal polls leave one record and not none.
    EXPECT_EQ(recorder().count("IsInterstitialReady", "i"), 1u);
    MediationSdk::LoadInterstitial("i");
    settle();
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(MediationSdk::IsInterstitialReady("i"));
    auto calls = recorder().named("IsInterstitialReady", "i");
    // Ten polls before the load and ten after it give two records, one for false and one for true.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].detail, "true");
}

TEST_F(Mediation, ShowingAViewThatWasNeverCreatedDoesNothing) {
    initialise();
    MediationSdk::ShowBanner("never");
    MediationSdk::ShowMRec("never");
    settle();
    EXPECT_FALSE(tryFind(std::string(overlay_paths::kAdViewPrefix) + "never"));
    // The call has no visible effect, but the recorder still notes it, so a show without a create
    // can be found afterwards.
    EXPECT_EQ(recorder().count("ShowBanner", "never"), 1u);
}

TEST_F(Mediation, TheCreativeDebuggerOpensAndCloses) {
    initialise();
    MediationSdk::ShowCreativeDebugger();
    // The debugger waits for a tap on Close, so one frame is enough to see it open; the overlay
    // then gets two frames to take it down.
    step();
    ASSERT_TRUE(services().overlay().dialogShowing());
    tap("ServiceOverlay/Dialog/Card/Close");
    step(2);
    EXPECT_FALSE(services().overlay().dialogShowing());
}

}  // namespace
}  // namespace sdk::mediation
