// The mediation ad manager's app-open format: loading and retries per entry
// of the unit-id list, ShowAdOpen for the launch and resume ads (which may
// hand the request to the direct network) and the resume ad itself.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdManagerSupport.h"
#include "game/ads/Advertisements.h"
#include "game/screens/UIController.h"
#include "game/state/Common.h"

using Utilities::Common;
using sdk::mediation::AdInfo;
using sdk::mediation::Callbacks;
using sdk::mediation::ErrorInfo;
using sdk::mediation::MediationSdk;

namespace KORM {

using namespace admanager;

namespace {
// Other singletons this file reaches (the analytics wrappers come through
// admanager::analytics(), in AdManager.cpp).
Callbacks& sdkEvents() { return Callbacks::get(); }
Advertisements* directAds() { return Advertisements::Instance(); }
bool adBreak() {
    const auto* screens = UIController::Existing();
    return screens && screens->isAdBreak;
}

constexpr const char* kOpenCloseGuard = "[3rdLib]==> Callback ad open error: ";
constexpr const char* kOpenFailGuard = "[3rdLib] Callback ad open error: ";
constexpr const char* kOpenRequestGuard = "[3rdLib]==> Faild invoke callback adopen/resume, error: ";

std::chrono::system_clock::time_point wallNow() {
    auto* e = engine::Engine::current();
    return e ? e->wallClock().utcNow() : std::chrono::system_clock::now();
}

void setAdTypeShow(AD_TYPE type) {
    if (auto* f = analytics()) f->adTypeShow = type;
}
}  // namespace

int AdManager::openEntryOf(const std::string& adUnitId) {
    auto it = std::find(_OpenAdUnitIDs.begin(), _OpenAdUnitIDs.end(), adUnitId);
    if (it == _OpenAdUnitIDs.end()) return -1;
    const int entry = int(it - _OpenAdUnitIDs.begin());
    // The list may have grown after Init built the counts.
    if (AdOpenRetryAttemp.size() < _OpenAdUnitIDs.size())
        AdOpenRetryAttemp.resize(_OpenAdUnitIDs.size(), 0);
    return entry;
}

bool AdManager::hasOpenEntry(int ID) const { return ID >= 0 && ID < int(_OpenAdUnitIDs.size()); }

// --- set-up and loading ----------------------------------------------------------------------

void AdManager::InitAdOpen() {
    Debug::Log("[3rdLib]==> Ad open/resume init! <==");
    auto& open = sdkEvents().AppOpen;
    listen(*this, open.OnAdLoadedEvent, &AdManager::AppOpen_OnAdLoadedEvent);
    listen(*this, open.OnAdLoadFailedEvent, &AdManager::AppOpenOnAdLoadFailedEvent);
    listen(*this, open.OnAdDisplayFailedEvent, &AdManager::AppOpen_OnAdDisplayFailedEvent);
    listen(*this, open.OnAdDisplayedEvent, &AdManager::AppOpen_OnAdDisplayedEvent);
    listen(*this, open.OnAdClickedEvent, &AdManager::AppOpen_OnAdClickedEvent);
    listen(*this, open.OnAdHiddenEvent, &AdManager::OnAppOpenDismissedEvent);
    listen(*this, open.OnAdRevenuePaidEvent, &AdManager::OnAdRevenuePaidEvent);
    listen(*this, open.OnAdRevenuePaidEvent, &AdManager::OnAppOpenRevenuePaidEvent);
    LoadAdOpen(0);
}

void AdManager::LoadAdOpen(int ID) {
    if (!hasOpenEntry(ID)) {
        // An empty list (or a stale entry number) has nothing to load.
        Debug::LogWarning(fmt::format("[3rdLib]==> No app open ad unit for ID: {}, nothing to load <==", ID));
        return;
    }
    const std::string& unit = _OpenAdUnitIDs[ID];
    Debug::Log("[3rdLib]==> Start load ad open/resume! ID:" + unit + " <==");
    if (auto* f = analytics()) f->LogADResumeEvent(AD_STATE::load, "");
    if (!MediationSdk::IsAppOpenAdReady(unit)) MediationSdk::LoadAppOpenAd(unit);
}

engine::Routine AdManager::waitLoadAdOpen(float time, int ID) {
    co_await engine::wait::seconds(time);
    Debug::Log("waitLoadAdOpen");
    LoadAdOpen(ID);
}

bool AdManager::AdsOpenIsLoaded(int ID) const {
    return hasOpenEntry(ID) && MediationSdk::IsAppOpenAdReady(_OpenAdUnitIDs[ID]);
}

// --- SDK events -------------------------------------------------------------------------------

void AdManager::AppOpen_OnAdLoadedEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Load ad open/resume success! <==");
    if (auto* f = analytics()) f->LogADResumeEvent(AD_STATE::load_done, info.NetworkName);
    oneParamEvent("ad_open_load");
    const int entry = openEntryOf(adUnitId);
    if (entry < 0) return;
    AdOpenRetryAttemp[entry] = 0;
}

void AdManager::AppOpenOnAdLoadFailedEvent(const std::string& adUnitId, const ErrorInfo& error) {
    Debug::LogError("[3rdLib]==> Load ad open/resume failed, code: " + errorCodeName(error) + " <==");
    oneParamEvent("ad_open_fail");
    const int entry = openEntryOf(adUnitId);
    if (entry < 0) return;
    if (++AdOpenRetryAttemp[entry] > MaxAdOpenRetryAttempts) {
        // Stopped for the run: nothing loads this entry again.
        Debug::LogWarning(
            fmt::format("[3rdLib]==> Max retry attempts reached for AppOpen ID: {}, stopping retry <==", entry));
        return;
    }
    IsShowingAd = false;
    startRoutine(waitLoadAdOpen(backoffSeconds(AdOpenRetryAttemp[entry]), entry));
}

void AdManager::AppOpen_OnAdDisplayedEvent(const std::string&, const AdInfo&) {
    Debug::Log("[3rdLib]==> Show ad open/resume success! <==");
    oneParamEvent("ad_open_show");
    IsShowingAd = true;
}

void AdManager::AppOpen_OnAdDisplayFailedEvent(const std::string& adUnitId, const ErrorInfo& error, const AdInfo&) {
    Debug::LogError("[3rdLib]==> Show ad open/resume failed, code: " + errorCodeName(error) + " <==");
    invokeOpenAdCallback(false, kOpenFailGuard);
    const int entry = openEntryOf(adUnitId);
    if (entry < 0) return;
    ++AdOpenRetryAttemp[entry];
    IsShowingAd = false;
    startRoutine(waitLoadAdOpen(backoffSeconds(AdOpenRetryAttemp[entry]), entry));
}

void AdManager::OnAppOpenDismissedEvent(const std::string& adUnitId, const AdInfo&) {
    Debug::Log("[3rdLib]==> Ad open/resume close! <==");
    invokeOpenAdCallback(true, kOpenCloseGuard);
    IsShowingAd = false;
    const int entry = openEntryOf(adUnitId);
    if (entry < 0) return;
    // A dismissal counts as an attempt; the next ad loads a second later whatever the count.
    ++AdOpenRetryAttemp[entry];
    engine::Time::setTimeScale(1);
    startRoutine(waitLoadAdOpen(1.0f, entry));
}

void AdManager::AppOpen_OnAdClickedEvent(const std::string&, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Click open/resume success! <==");
    clickEvents(AD_TYPE::open, info.NetworkName);
    invokeOnce(_adOpenClickCallback, "[3rdLib]==> Callback click ad open error: ");
}

void AdManager::OnAppOpenRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info) {
    Debug::Log("[3rdLib]==> Ad open/resume paid event! <==");
    TrackAdRevenue(adUnitId, info);
}

void AdManager::invokeOpenAdCallback(bool closed, const char* guardText) {
    // Unlike the other formats, a callback that throws stays stored.
    if (!_callbackOpenAD) return;
    OpenAdCallback callback = _callbackOpenAD;
    if (invokeGuarded(callback, guardText, closed)) _callbackOpenAD = nullptr;
}

// --- showing ----------------------------------------------------------------------------------

void AdManager::ShowAdOpen(int ID, bool isAdOpen, OpenAdCallback callback) {
    if (isAdOpen ? !_isOnOrOffAdsOpen : _isOffAdsResume) return;
    auto* ads = directAds();
    // Every request past the off switch restarts the spacing countdown, shown or not.
    if (ads) ads->StartCountAppOpen();
    if (IsShowingAd) {
        setAdTypeShow(AD_TYPE::resume);
        return;
    }
    const int type = isAdOpen ? Common::open_ad_type : Common::resume_ad_type;
    if (ads && CheckInternetConnection() && ads->IsAppOpenAdAvailable() && type == 0) {
        // The controller applies its own off switch and spacing and may show
        // nothing: only a show it really made marks an ad on screen, or the
        // countdown would stay frozen for the run.
        if (ads->ShowAppOpenAd()) {
            IsShowingAd = true;
            _callbackOpenAD = std::move(callback);
        } else {
            invokeGuarded(callback, kOpenRequestGuard, false);
        }
        return;
    }
    if (ads && ads->SecondsSinceLastTimeShowAOA() < double(Common::ads_aoa_duration)) return;
    Debug::Log("================== Show AOA ==================");
    if (CheckInternetConnection() && AdsOpenIsLoaded(ID)) {
        // Any type but 1 leaves the request unanswered and shows nothing.
        if (type != 1) return;
        setAdTypeShow(isAdOpen ? AD_TYPE::open : AD_TYPE::resume);
        MediationSdk::ShowAppOpenAd(_OpenAdUnitIDs[ID]);
        _callbackOpenAD = std::move(callback);
        if (ads) ads->lastTimeShowAOA = wallNow();
        return;
    }
    setAdTypeShow(AD_TYPE::resume);
    invokeGuarded(callback, kOpenRequestGuard, false);
}

void AdManager::ShowAdOpen(OpenAdCallback callback) {
    if (_OpenAdUnitIDs.empty()) return;
    ShowAdOpen(int(_OpenAdUnitIDs.size()) - 1, false, std::move(callback));
}

void AdManager::OnAppStateChanged(bool foreground) {
    if (!foreground) return;
    if (!Common::IsInside || _isOffAdsResume) return;
    if (adBreak()) return;
    if (!canShowAOA || _OpenAdUnitIDs.empty()) return;
    ShowAdOpen(int(_OpenAdUnitIDs.size()) - 1, false, nullptr);
}

}  // namespace KORM
