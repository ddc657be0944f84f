#pragma once
// The framework's remote-configuration manager and the analytics wrappers
// the ad code reports through.
//
// Start-up (Init) checks the cloud SDK's dependencies and fetches once; the
// continuations run on worker threads and publish the fetched key list (an
// immutable snapshot) before the atomic fetch-done flag. Nothing is retried.
//
// Every wrapper builds a one-entry parameter table and hands it to the common
// sender, which holds the event (1 s real-time steps, at most 360) until the
// fetch has succeeded, cleans names and values (Checker) and sends it to the
// analytics SDK. An event still held after six minutes is dropped with the
// time-out line. The senders run on the main thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"
#include "game/framework/IChildLib.h"
#include "game/framework/Singleton.h"
#include "game/state/AdEnums.h"

namespace sdk {
class RemoteConfig;
class RemoteConfigValue;
}  // namespace sdk

namespace KORM {

enum class LEVEL_STATE_EVENT { start_level = 0, fail_level = 1, win_level = 2 };
std::string toString(LEVEL_STATE_EVENT state);

class FirebaseManager : public Singleton<FirebaseManager>, public IChildLib {
    SR_COMPONENT(FirebaseManager)
public:
    // A parameter table: (name, value) in their text forms, in table order.
    using ParamTable = std::vector<std::pair<std::string, std::string>>;

    // The sender's gate: steps of this many milliseconds of real time, until this many.
    static constexpr std::int64_t kGateStepMs = 1000;
    static constexpr std::int64_t kGateLimitMs = 360000;

    FirebaseManager();
    ~FirebaseManager() override;

    // Kind of the app-open ad on screen; the mediation manager's app-open show sets it.
    AD_TYPE adTypeShow = AD_TYPE::resume;

    // The fetch of this launch has succeeded. Readable from any thread.
    bool IsFetchDone() const;
    // The keys of the remote configuration after that fetch (empty before);
    // a snapshot that a later fetch never changes under the reader.
    std::shared_ptr<const std::vector<std::string>> KeyConfigs() const;

    // Dependency check, then the fetch. Returns at once. _onActionDone (may be
    // empty) runs on the worker thread of the dependency check's continuation,
    // right after the fetch has been started (or after a failed check); a
    // caller that touches game state hands it to the main thread itself
    // (the child-library start-up does).
    void Init(std::function<void()> _onActionDone) override;

    // --- analytics wrappers (main thread) -------------------------------------------
    // Event eventName with "value" = "1".
    void LogEventWithOneParam(const std::string& eventName);
    // "ad_event": ad_<network>_load_stats = ad_<type>_<state>.
    void LogADEvent(AD_TYPE adType, AD_STATE adState, const std::string& adNetwork);
    // The app-open variant: the type last loaded, show states told apart by adTypeShow.
    void LogADResumeEvent(AD_STATE adState, const std::string& adNetwork);
    // "ad_event": ad_<network>_load_stats = ad_<type>_click.
    void LogEventClickAds(AD_TYPE ad_type, const std::string& adNetwork);
    // "ad_click": ad_<network>_load_stats = ad_<type>_click.
    void LogEventAdsClicks(AD_TYPE ad_type, const std::string& adNetwork);
    // Revenue reports are not forwarded anywhere.
    void LogAdValueAdjust(double value);
    // Offered, no caller in the game.
    void LogEventLevel(int level, LEVEL_STATE_EVENT state);
    void LogClickBtnEvent(const std::string& name, const std::string& screen, int level,
                          const std::string& customParam);
    void LogClickRewardBtnEvent(const std::string& name, const std::string& screen, int level,
                                const std::string& customParam);

    // The common sender. The task is never awaited by the wrappers.
    engine::Task<void> LogEventWithParameter(std::string event_name, ParamTable hash);
    // Blank to "_", then everything but [0-9A-Za-z_+-] removed.
    static std::string Checker(std::string_view str);

    // Waits like the sender, then hands the SDK's value of key to waitOnDone
    // (main thread). Offered, no caller in the game.
    engine::Task<void> GetValueRemoteAsync(std::string key,
                                           std::function<void(const sdk::RemoteConfigValue&)> waitOnDone);
    // Starts another fetch. Offered, no caller in the game.
    void FetchFireBase();

    void awake() override;

    // Shared with the worker-thread continuations, which may outlive the component.
    struct FetchState {
        std::atomic<bool> fetchDone{false};
        mutable std::mutex keysLock;
        std::shared_ptr<const std::vector<std::string>> keys = std::make_shared<const std::vector<std::string>>();
    };

private:
    // Starts a fetch whose continuation (FetchComplete, a worker thread) publishes its result.
    static void FetchDataAsync(const std::shared_ptr<FetchState>& state, sdk::RemoteConfig* config);
    AD_TYPE _adTypeLoaded = AD_TYPE::open;
    std::shared_ptr<FetchState> state_;
};

}  // namespace KORM
