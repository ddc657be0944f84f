/*
 * Fetches the remote configuration and sends analytics events that are held back until that fetch
 * has succeeded. Init checks the SDK's dependencies and starts the fetch; its completion stores
 * the key list and raises a flag in a state object shared with the senders. The logging wrappers
 * build one key and value and hand them to LogEventWithParameter, which polls the flag for a
 * limited time and then sends or drops the event. GetValueRemoteAsync waits at the same gate
 * before it looks up a key.
 */
#include "game/services/FirebaseManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace KORM {

SR_REGISTER(FirebaseManager, engine::Component, "KORM.FirebaseManager") {}

namespace {
// The SDK objects this file reaches.
sdk::RemoteConfig& sdkRemoteConfig() { return sdk::RemoteConfig::instance(); }
sdk::Analytics& sdkAnalytics() { return sdk::Analytics::instance(); }
}  // namespace

std::string toString(LEVEL_STATE_EVENT state) {
    switch (state) {
        case LEVEL_STATE_EVENT::start_level: return "start_level";
        case LEVEL_STATE_EVENT::fail_level: return "fail_level";
        case LEVEL_STATE_EVENT::win_level: return "win_level";
    }
    // A value outside the named states becomes its number in decimal, so the event still gets a
    // name.
    return std::to_string(static_cast<int>(state));
}

namespace {

using FetchState = FirebaseManager::FetchState;

// The SDK's dates as the logs show them: month/day/year and a 12-hour clock,
// in the device's local time ("1/5/2026 9:00:00 AM").
std::string dateText(std::chrono::system_clock::time_point t) {
    auto* e = engine::Engine::current();
    const engine::DateTime d = engine::WallClock::breakDown(t, e ? e->wallClock().utcOffsetMinutes() : 0);
    // Hours 0 and 12 both leave 0 here and are shown as 12: 00:05:00 gives "12:05:00 AM" and
    // 13:05:00 gives "1:05:00 PM".
    int h = d.hour % 12;
    if (h == 0) h = 12;
    return fmt::format("{}/{}/{} {}:{:02}:{:02} {}", d.month, d.day, d.year, h, d.minute, d.second,
                       d.hour < 12 ? "AM" : "PM");
}

// Runs on the worker thread that ended the fetch. Publishes the key list
// before the flag, so a sender that sees the flag sees the list.
void FetchComplete(const std::shared_ptr<FetchState>& state, sdk::RemoteConfig* config,
                   const sdk::SdkTask<sdk::Unit>& fetchTask) {
    if (fetchTask.isCancelled()) Debug::Log("[3rdLib]==> Fetch canceled. <==");
    else if (fetchTask.isFaulted()) Debug::Log("[3rdLib]==> Fetch encountered an error <==");
    else if (fetchTask.isCompleted()) Debug::Log("[3rdLib]==> Fetch completed successfully! <==");

    // The task's outcome above is only logged; what happens next depends on the status the SDK
    // reports here.
    const sdk::ConfigInfo info = config->info();
    switch (info.lastFetchStatus) {
        case sdk::LastFetchStatus::Success: {
            (void)config->activateAsync();
            // The list is built outside the lock and is const, so readers can go on using an older
            // list after a later fetch has put a new one in its place.
            auto keys = std::make_shared<const std::vector<std::string>>(config->keys());
            {
                std::lock_guard l(state->keysLock);
                state->keys = std::move(keys);
            }
            // This release store pairs with the acquire loads in waitForFetch and IsFetchDone,
            // which is what makes the list visible to them.
            state->fetchDone.store(true, std::memory_order_release);
            Debug::Log(fmt::format("[3rdLib]==> Remote data loaded and ready (last fetch time {0}).<==",
                                   dateText(info.fetchTime)));
            break;
        }
        // A failed fetch leaves fetchDone as it was: after an earlier success the gate stays open,
        // otherwise waiting senders run out their budget. Failure reasons other than the two below
        // are not logged.
        case sdk::LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == sdk::FetchFailureReason::Throttled)
                Debug::Log("[3rdLib]==> Fetch throttled until " + dateText(info.throttledEndTime) + " <==");
            else if (info.lastFetchFailureReason == sdk::FetchFailureReason::Error)
                Debug::Log("[3rdLib]==> Fetch failed for unknown reason <==");
            break;
        case sdk::LastFetchStatus::Pending: Debug::Log("[3rdLib]==> Latest Fetch call still pending. <=="); break;
    }
}

// The sender's gate: true once the fetch is done, false after the whole budget.
engine::Task<bool> waitForFetch(std::shared_ptr<FetchState> state) {
    // Counts the steps asked for, not measured time. If the flag is already set, the loop is
    // skipped and the gate opens without a wait.
    std::int64_t waited = 0;
    while (!state->fetchDone.load(std::memory_order_acquire) && waited < FirebaseManager::kGateLimitMs) {
        waited += FirebaseManager::kGateStepMs;
        co_await engine::Delay(FirebaseManager::kGateStepMs);
    }
    // The budget decides: an event whose last step ends just after the fetch is dropped all the same.
    co_return waited < FirebaseManager::kGateLimitMs;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Joins the parts with underscores and leaves out a negative level and a blank custom part.
// "play", "home", 3 and "x" give "play_home_3_x"; with level -1 and "  " the result is
// "play_home". Level 0 is kept.
std::string clickId(const std::string& name, const std::string& screen, int level, const std::string& customParam) {
    std::string id = name + "_" + screen;
    if (level >= 0) id += "_" + std::to_string(level);
    if (!blank(customParam)) id += "_" + customParam;
    return id;
}

}  // namespace

// The state is held by shared_ptr because fetch continuations and waiting senders keep their own
// reference and can outlast the component.
FirebaseManager::FirebaseManager() : state_(std::make_shared<FetchState>()) {}
FirebaseManager::~FirebaseManager() = default;

void FirebaseManager::awake() {
    Singleton::awake();
    // An instance that is not the registered one stops here, so it is never marked to survive
    // scene loads.
    if (!isRegisteredInstance()) return;
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

bool FirebaseManager::IsFetchDone() const { return state_->fetchDone.load(std::memory_order_acquire); }

// Only the pointer is copied under the lock; the caller then reads its list without holding it.
std::shared_ptr<const std::vector<std::string>> FirebaseManager::KeyConfigs() const {
    std::lock_guard l(state_->keysLock);
    return state_->keys;
}

// --- start-up -----------------------------------------------------------------------

void FirebaseManager::Init(std::function<void()> _onActionDone) {
    Debug::Log("[3rdLib]==========> Firebase start Init! <==========");
    // Taken here, on the main thread: the continuations must not look the engine's services up.
    sdk::RemoteConfig* config = &sdkRemoteConfig();
    // The continuation captures this copy rather than the component, so it stays valid if the
    // component is destroyed first.
    std::shared_ptr<FetchState> state = state_;
    auto check = config->checkAndFixDependenciesAsync();
    check.continueWith([state, config, done = std::move(_onActionDone)](const sdk::SdkTask<sdk::DependencyStatus>& t) {
        // The result is read only from a task that succeeded; a cancelled or faulted check counts
        // as UnavailableOther and takes the error branch.
        const sdk::DependencyStatus status =
            t.isCompletedSuccessfully() ? t.result() : sdk::DependencyStatus::UnavailableOther;
        if (status != sdk::DependencyStatus::Available) {
            // Straight to the engine's error log: this line stays off the console.
            engine::log::error(
                fmt::format("[3rdLib]==> Could not resolve all Firebase dependencies: {0} <==", sdk::toString(status)));
            if (done) done();
            return;
        }
        FetchDataAsync(state, config);
        // Called once the fetch has been started, without waiting for it to end, so the callback
        // does not mean that remote values are ready. The failed dependency check calls it too. It
        // runs inside the continuation, so it should not assume the main thread.
        if (done) done();
    });
}

void FirebaseManager::FetchDataAsync(const std::shared_ptr<FetchState>& state, sdk::RemoteConfig* config) {
    Debug::Log("Fetching data...");
    // The zero is the cache expiration: values cached earlier count as stale, so the SDK is asked
    // for new ones.
    auto fetch = config->fetchAsync(std::chrono::seconds(0));
    fetch.continueWith([state, config](const sdk::SdkTask<sdk::Unit>& t) { FetchComplete(state, config, t); });
}

// Fetches again into the same shared state; a success replaces the key list.
void FirebaseManager::FetchFireBase() { FetchDataAsync(state_, &sdkRemoteConfig()); }

// --- the common sender and the name cleaning ----------------------------------------------

std::string FirebaseManager::Checker(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    // Spaces become underscores, and anything but ASCII letters, digits, '_', '+' and '-' is
    // dropped: "gold pack #2" gives "gold_pack_2". The unsigned char matters because isalnum is
    // undefined for negative values.
    for (char c : str) {
        if (c == ' ') c = '_';
        const auto u = static_cast<unsigned char>(c);
        const bool ascii = u < 0x80;
        if (ascii && (std::isalnum(u) || c == '_' || c == '+' || c == '-')) out += c;
    }
    return out;
}

// The arguments are taken by value because the coroutine goes on after its caller has returned;
// references could dangle across the wait.
engine::Task<void> FirebaseManager::LogEventWithParameter(std::string event_name, ParamTable hash) {
    // Only the shared state is used after a wait: the component may be gone by then.
    std::shared_ptr<FetchState> state = state_;
    try {
        const bool open = co_await waitForFetch(state);
        if (!open) {
            Debug::LogError(fmt::format(
                "[3rdLib]==> Logevent {0} fail, becuz time out! Check your network please! <==", event_name));
            co_return;
        }
        // An event without parameters is not sent, even when the gate is open.
        if (hash.empty()) co_return;
        std::vector<sdk::AnalyticsParam> params;
        for (auto& [key, value] : hash) {
            std::string name = Checker(key), text = Checker(value);
            Debug::Log("[3rdLib]==> LogEvent " + event_name + "- Key = " + name + " -  Value =" + text + " <==");
            params.push_back({std::move(name), std::move(text)});
        }
        sdkAnalytics().logEvent(event_name, std::move(params));
    } catch (...) {
        // Nobody observes the sender: an event that cannot be sent just ends.
    }
}

// waitOnDone is called only when the gate opens and the key is in the fetched list. A timeout or
// an unknown key ends in an error log without a call, so callers must not count on being called
// back.
engine::Task<void> FirebaseManager::GetValueRemoteAsync(
    std::string key, std::function<void(const sdk::RemoteConfigValue&)> waitOnDone) {
    std::shared_ptr<FetchState> state = state_;
    const bool open = co_await waitForFetch(state);
    if (!open) {
        Debug::LogError(
            fmt::format("[3rdLib]==> Fetch data {0} fail, becuz time out! Check your network please! <==", key));
        co_return;
    }
    std::shared_ptr<const std::vector<std::string>> keys;
    {
        std::lock_guard l(state->keysLock);
        // The list is set by now, since the gate opens only after FetchComplete has stored it.
        keys = state->keys;
    }
    if (std::find(keys->begin(), keys->end(), key) != keys->end()) {
        if (waitOnDone) waitOnDone(sdkRemoteConfig().getValue(key));
    } else {
        Debug::LogError(fmt::format("[3rdLib]==> Remote dont have key {0} ! <==", key));
    }
}

// --- wrappers ----------------------------------------------------------------------------

void FirebaseManager::LogEventWithOneParam(const std::string& eventName) {
    Debug::Log("[3rdLib]==> LogEvent " + eventName + " <==");
    // The placeholder pair is needed because the sender skips an event with an empty table.
    engine::forget(LogEventWithParameter(eventName, {{"value", "1"}}));
}

// The network goes into the key, the ad type and state into the value: for a network "net" the key
// is "ad_net_load_stats".
void FirebaseManager::LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork) {
    engine::forget(LogEventWithParameter(
        "ad_event", {{fmt::format("ad_{0}_load_stats", adNetwork), fmt::format("ad_{0}_{1}", toString(adType), toString(adState))}}));
}

void FirebaseManager::LogADResumeEvent(AD_STATE adState, const std::string& adNetwork) {
    // Read before the reset below, so the event carries the type that was loaded and not the
    // resume default.
    const AD_TYPE type = _adTypeLoaded;
    if (adState == AD_STATE::show_fail || adState == AD_STATE::show) {
        // A show or show_fail is split by what was being shown: with adTypeShow at open, show
        // becomes show_open, otherwise show_resume. Other states pass unchanged and leave both
        // fields alone.
        const bool open = adTypeShow == AD_TYPE::open;
        if (adState == AD_STATE::show_fail) adState = open ? AD_STATE::show_open_fail : AD_STATE::show_resume_fail;
        else adState = open ? AD_STATE::show_open : AD_STATE::show_resume;
        // Both fields fall back to resume after a show attempt, failed or not, so an open ad has
        // to be marked again before its next event.
        _adTypeLoaded = AD_TYPE::resume;
        adTypeShow = AD_TYPE::resume;
    }
    LogADEvent(type, adState, adNetwork);
}

void FirebaseManager::LogEventClickAds(AD_TYPE ad_type, const std::string& adNetwork) {
    engine::forget(LogEventWithParameter(
        "ad_event", {{fmt::format("ad_{0}_load_stats", adNetwork), fmt::format("ad_{0}_click", toString(ad_type))}}));
}

// Sends the same key and value as LogEventClickAds, but under the event name "ad_click" instead of
// "ad_event".
void FirebaseManager::LogEventAdsClicks(AD_TYPE ad_type, const std::string& adNetwork) {
    engine::forget(LogEventWithParameter(
        "ad_click", {{fmt::format("ad_{0}_load_stats", adNetwork), fmt::format("ad_{0}_click", toString(ad_type))}}));
}

void FirebaseManager::LogAdValueAdjust(double /*value*/) {}

// The state itself is the event name: level 7 with win_level sends "win_level" with id_level "7".
void FirebaseManager::LogEventLevel(int level, LEVEL_STATE_EVENT state) {
    engine::forget(LogEventWithParameter(toString(state), {{"id_level", std::to_string(level)}}));
}

void FirebaseManager::LogClickBtnEvent(const std::string& name, const std::string& screen, int level,
                                       const std::string& customParam) {
    engine::forget(LogEventWithParameter("btn_click", {{"id_click", clickId(name, screen, level, customParam)}}));
}

void FirebaseManager::LogClickRewardBtnEvent(const std::string& name, const std::string& screen, int level,
                                             const std::string& customParam) {
    // Uses the same id as LogClickBtnEvent, so only the event name tells a reward button's click
    // from a plain one.
    engine::forget(
        LogEventWithParameter("reward_ad_on_click", {{"id_click", clickId(name, screen, level, customParam)}}));
}

}  // namespace KORM
