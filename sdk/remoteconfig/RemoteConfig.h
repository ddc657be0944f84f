#pragma once
// Stand-in for the cloud remote-configuration SDK, with its shape: a
// dependency check answering a status, one default configuration object
// with fetch (max cache age), activate, its keys, all values and typed views
// of a value, and the shared information on the last fetch. Results come as
// SdkTasks ended on worker threads.
//
// A script decides the answers: the dependency status, each fetch's outcome
// (ok, faulted, cancelled, throttled, pending, never) from a queue with a
// default for when it runs dry, the latency in the engine's real time (so
// headless runs stay exact), the answering thread, and the values - or a web
// address each fetch reads them from. Without a script nothing answers, as
// if the service could not be reached. docs/remote-config.md has the format.
//
// One stand-in per engine (an engine service): each run starts clean.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/remoteconfig/SdkTask.h"

namespace sdk {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
const char* toString(DependencyStatus s);
std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name);

// A value under a key, held as the service sends it: text. The typed views
// throw RemoteConfigError on a value of another form.
class RemoteConfigValue {
public:
    RemoteConfigValue() = default;
    explicit RemoteConfigValue(std::string text) : text_(std::move(text)) {}
    // A whole number in the signed 64-bit range ("42", "-1", " 7 ").
    std::int64_t longValue() const;
    // "true", "1", "yes", "on", "t", "y" / "false", "0", "no", "off", "f", "n", "" (any case).
    bool booleanValue() const;
    const std::string& stringValue() const { return text_; }
    // A finite decimal number ("1", "0.25", "-3e2").
    double doubleValue() const;

private:
    std::string text_;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* toString(LastFetchStatus s);
const char* toString(FetchFailureReason r);

// Shared by every fetch: the last one to end writes it.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Success;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::chrono::system_clock::time_point fetchTime{};
    std::chrono::system_clock::time_point throttledEndTime{};
};

// --- the script ------------------------------------------------------------------
enum class AnswerThread { Worker, Main };
enum class FetchOutcome { Ok, Faulted, Cancelled, Throttled, Pending, Never };
const char* toString(FetchOutcome o);
std::optional<FetchOutcome> fetchOutcomeNamed(std::string_view name);

struct DependencyAnswer {
    std::optional<DependencyStatus> status;  // nullopt: never answers
    std::int64_t latencyMs = 0;
    AnswerThread thread = AnswerThread::Worker;
};

struct FetchAnswer {
    FetchOutcome outcome = FetchOutcome::Ok;
    std::int64_t latencyMs = 0;
    AnswerThread thread = AnswerThread::Worker;
    std::int64_t throttleSeconds = 3600;  // throttled: how long
};

struct RemoteConfigScript {
    DependencyAnswer dependencies;
    std::deque<FetchAnswer> fetches;  // one per fetch, in call order
    FetchAnswer fetchDefault;         // once the queue has run dry
    std::map<std::string, std::string> values;
    // When set, every fetch reads its values from here (a worker thread, the
    // real network); a failed request is a faulted fetch.
    std::string url;
    long urlTimeoutMs = 10000;
    std::size_t urlMaxBytes = 1024 * 1024;

    // The script of a service that answers at once with these values.
    static RemoteConfigScript answering(std::map<std::string, std::string> values);
};

// Parses a script or a plain object of values (see docs/remote-config.md).
// Nothing on success; the problem, naming the JSON path, otherwise.
std::optional<std::string> parseRemoteConfigScript(std::string_view text, RemoteConfigScript& out);
// The values of a document that is either a script (its "values") or a
// plain object of values; the problem otherwise.
std::optional<std::string> parseRemoteConfigValues(std::string_view text, std::map<std::string, std::string>& out);

class RemoteConfig : public engine::EngineService {
public:
    RemoteConfig();
    ~RemoteConfig() override;

    // The running engine's stand-in (made on first use).
    static RemoteConfig& instance();

    // --- the SDK's calls ---------------------------------------------------------
    SdkTask<DependencyStatus> checkAndFixDependenciesAsync();
    SdkTask<Unit> fetchAsync(std::chrono::seconds maxCacheAge);
    // Makes the last fetched values the active ones; true when they changed.
    SdkTask<bool> activateAsync();
    // The active configuration.
    std::vector<std::string> keys() const;
    std::map<std::string, RemoteConfigValue> allValues() const;
    RemoteConfigValue getValue(const std::string& key) const;
    ConfigInfo info() const;

    // --- the stand-in's controls -------------------------------------------------
    void setScript(RemoteConfigScript script);
    struct Call {
        std::string what;  // "checkAndFixDependencies", "fetch", "activate"
        std::int64_t frame = 0;
        std::int64_t realUs = 0;
    };
    std::vector<Call> calls() const;
    // Fetches started and not yet ended.
    int fetchesInFlight() const;

    // Coroutines waiting on one of its tasks from the main thread (resumed as
    // cancelled when the stand-in goes with its engine).
    void keepWaiter(const std::shared_ptr<detail::MainWaiter>& w);

    struct Shared;

private:
    std::shared_ptr<Shared> s_;
};

}  // namespace sdk
