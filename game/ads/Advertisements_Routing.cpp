// Show requests: each format's switch, its capping and the path that serves
// it, chosen by the remote value read at the moment of the request.
#include <fmt/format.h>

#include <exception>

#include "game/ads/AdEvents.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/screens/UIController.h"
#include "game/state/Common.h"

using Utilities::Common;

namespace {
const char* boolText(bool b) { return b ? "True" : "False"; }

// Other singletons this file reaches.
KORM::AdManager* mediation() { return KORM::AdManager::Existing(); }
UIController* screens() { return UIController::Instance(); }
}  // namespace

// Closes rewarded ads and restarts their countdown from 0. The direct path calls this before the
// show, the mediation path only after a watched ad.
void Advertisements::startRewardedCapping() {
    count_time_countdown_reward = 0;
    start_countdown_show_reward = true;
    can_show_reward = false;
}

// --- banner -----------------------------------------------------------------------

void Advertisements::ShowBannerAd() {
    // Traced ahead of the switch, so a request that is then turned down still leaves a trace.
    traceRequest("banner");
    if (is_offBanner) return;
    const int type = Common::ads_banner_type;
    Debug::LogCheck(fmt::format("log check show banner {}", type));
    // Only the value 2 leads to mediation; every other value takes the direct path.
    // can_show_banner holds back the direct banner alone, since this branch returns before it is
    // tested.
    if (type == 2) {
        Debug::LogCheck("log check show banner max");
        if (auto* m = mediation()) m->ShowBanner();
        return;
    }
    Debug::LogCheck(type == 1 ? "log check show banner admob" : "log check show banner default admob");
    if (can_show_banner) RequestBannerAdaptive();
}

void Advertisements::HideBannerAd() {
    // On the mediation side hiding destroys the banner, with the same call as DestroyBannerAd.
    // Only the direct banner has a separate hide.
    if (!Common::is_adaptive_or_MAX) {
        if (auto* m = mediation()) m->DestroyBanner();
        return;
    }
    hideDirectBanner();
}

void Advertisements::DestroyBannerAd() {
    if (!Common::is_adaptive_or_MAX) {
        if (auto* m = mediation()) m->DestroyBanner();
        return;
    }
    destroyDirectBanner();
}

// --- MREC (mediation only) --------------------------------------------------------

void Advertisements::ShowMRecAd(bool show_mrec) {
    traceRequest(show_mrec ? "mrec (forced)" : "mrec");
    Debug::Log("mrec");
    if (is_offMRec) return;
    auto* ui = screens();
    // Forcing needs the screen controller. Without it a forced request falls through and obeys the
    // capping like an ordinary one.
    if (show_mrec && ui) {
        // Forced: past the capping, and the capping is left as it is.
        ui->show_mrec = true;
        if (auto* m = mediation()) m->ShowMRec();
        return;
    }
    Debug::Log(fmt::format("mrec {}{}", boolText(can_show_MRec), count_time_countdown_MRec));
    if (!can_show_MRec) return;
    // The capping is used up before the show and does not depend on its outcome: the countdown
    // restarts even if no mediation manager exists.
    can_show_MRec = false;
    count_time_countdown_MRec = 0;
    if (auto* m = mediation()) m->ShowMRec();
}

// Does not look at is_offMRec, so an MREC already on screen can be removed after the format has
// been switched off.
void Advertisements::DestroyMRecAd() {
    traceRequest("mrec removal");
    if (auto* m = mediation()) m->DestroyMRec();
}

// --- interstitials ----------------------------------------------------------------

void Advertisements::ShowInterstitialAd(std::function<void()> callback) {
    traceRequest("interstitial");
    // Leaves before the callback is stored, so a caller's callback is not run while interstitials
    // are off.
    if (is_offInters) return;
    // Each request owns its callback: one handed to an earlier request is
    // never run by this request's result.
    callbackInter = std::move(callback);
    // Requests refused by the capping below take a number too. An older result can thereby tell
    // that callbackInter no longer belongs to it.
    const std::uint64_t request = ++interRequestSerial_;
    Debug::LogCheck(fmt::format("log check !can_show_inters {}", boolText(!can_show_inters)));
    // A capped request drops its callback without running it, so callers must not hang essential
    // progress on it.
    if (!can_show_inters) {
        callbackInter = nullptr;
        return;
    }
    const int type = Common::ads_inter_type;
    Debug::LogCheck(fmt::format("log check {}", type));
    if (type == 1) {
        Debug::LogCheck("log check show inter admob");
        // The direct show takes no argument, and callbackInter is cleared right after it returns.
        // Whatever the show needs from that field must be used or copied during this call.
        ShowInterstitialAdAdmob();
        // The capping runs again whether or not an ad was shown.
        start_countdown_show_inters = true;
        can_show_inters = false;
        callbackInter = nullptr;
        return;
    }
    Debug::LogCheck(type == 2 ? "log check show inter max" : "log check show inter default admob");
    requestMediationInterstitial(request, false);
}

// Uses the same callback field and serial as ShowInterstitialAd but its own capping flag, so a
// request from either side replaces the other's stored callback.
void Advertisements::ShowInterstitialAdMyworld(std::function<void()> callback) {
    traceRequest("interstitial myworld");
    if (is_offInters) return;
    callbackInter = std::move(callback);
    const std::uint64_t request = ++interRequestSerial_;
    if (!can_show_inters_myworld) {
        callbackInter = nullptr;
        return;
    }
    if (Common::ads_inter_type == 1) {
        ShowInterstitialAdAdmob();
        // The MyWorld countdown itself runs only while MyWorld is open.
        can_show_inters_myworld = false;
        callbackInter = nullptr;
        return;
    }
    requestMediationInterstitial(request, true);
}

void Advertisements::requestMediationInterstitial(std::uint64_t request, bool myWorld) {
    auto* m = mediation();
    // Without a manager no result will come, so the callback is dropped here. The capping flags
    // stay open and the next request may try at once.
    if (!m) {
        callbackInter = nullptr;
        return;
    }
    engine::Ref<Advertisements> self(this);
    // The result handler carries its own copy, because a later request overwrites or clears
    // callbackInter. If request 7 is pending and request 8 is refused by the capping, the field is
    // empty, yet the result of 7 still runs the callback of 7.
    std::function<void()> own = callbackInter;
    auto onResult = [self, request, myWorld, own](KORM::InterVideoState) {
        if (auto* ads = self.get()) ads->onInterstitialResult(request, myWorld, own);
    };
    m->ShowInterstitial(onResult, false);
}

void Advertisements::onInterstitialResult(std::uint64_t request, bool myWorld, const std::function<void()>& own) {
    // Whatever the result: the mediation path answers once per request,
    // also when it had nothing to show.
    ad_events::oneParam(fmt::format("ad_inters_call_show_{}", TYPE_REWARD));
    if (auto* m = mediation()) m->isShowingInter = false;
    // Closes the capping of the side that asked and leaves the other's flag alone.
    if (myWorld) {
        can_show_inters_myworld = false;
    } else {
        start_countdown_show_inters = true;
        can_show_inters = false;
    }
    // Cleared only by the newest request: the result of 7 leaves the field alone once the serial
    // is 8. It also happens before own() runs, so a callback stored by a request made inside own()
    // is not wiped.
    if (request == interRequestSerial_) callbackInter = nullptr;
    // The callback is optional; calling an empty std::function would throw.
    if (!own) return;
    // An exception from the callback is logged here instead of unwinding into the mediation code
    // that delivered the result.
    try {
        own();
    } catch (const std::exception& e) {
        Debug::LogError(fmt::format("callback inter error: {} <==", e.what()));
    } catch (...) {
        Debug::LogError("callback inter error: unknown exception <==");
    }
}

// --- rewarded ---------------------------------------------------------------------

void Advertisements::ShowRewardedAd() {
    traceRequest(fmt::format("rewarded ({})", TYPE_REWARD));
    // Counts the request, not a show: it is sent before the switch and the capping are looked at.
    ad_events::oneParam(fmt::format("ad_rewarded_call_show_{}", TYPE_REWARD));
    if (is_offReward) return;
    // While the capping is closed the player gets a popup, whereas a switched-off format returns
    // above without any sign.
    if (!can_show_reward) {
        if (auto* m = mediation()) m->ShowPopupNoAds();
        return;
    }
    const int type = Common::ads_reward_type;
    Debug::LogCheck(fmt::format("log check {}", type));
    engine::Ref<Advertisements> self(this);
    if (type == 1) {
        // The capping starts before the show, whatever its outcome.
        startRewardedCapping();
        auto onCompleted = [self](bool earned) {
            auto* ads = self.get();
            // Pays only if the ad was earned and the controller still exists. EndofReward waits
            // first and then reads TYPE_REWARD, so the code must stay set until that routine has
            // finished.
            if (earned && ads) ads->startRoutine(ads->EndofReward());
        };
        ShowRewardedAdAdmob(onCompleted);
        return;
    }
    auto* m = mediation();
    if (!m) return;
    auto onResult = [self](KORM::RewardVideoState state) {
        auto* ads = self.get();
        // A result other than Watched pays nothing and leaves can_show_reward open, so the player
        // can ask again immediately.
        if (!ads || state != KORM::RewardVideoState::Watched) return;
        ads->startRoutine(ads->EndofReward());
        ads->startRewardedCapping();
        ad_events::oneParam("ad_rewarded_show");
    };
    m->ShowRewardVideo(onResult, true);
}
