/*
 * Plays out a scripted remote-config service. Fetches and dependency checks are recorded, matched
 * with an answer from the script and queued; the engine's dispatch phase later runs the answers
 * that are due, which settle their tasks. A successful fetch fills one map and activateAsync
 * copies it to a second one, which the value getters read, so fetched values stay unseen until
 * activation. One mutex guards this state, and answers run with it released because a fetch's
 * answer locks it again. With no script set, fetches and checks return tasks that stay unsettled.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/platform/ImageDownloader.h"

namespace sdk {

// --- names ---------------------------------------------------------------------------

const char* toString(TaskStatus s) {
    switch (s) {
        case TaskStatus::Running: return "Running";
        case TaskStatus::Completed: return "Completed";
        case TaskStatus::Faulted: return "Faulted";
        case TaskStatus::Cancelled: return "Cancelled";
    }
    return "?";
}

namespace {
// Indexed by the enumerator's number, so the order must match DependencyStatus in the header; a
// new status needs its name here and a larger bound in dependencyStatusNamed.
constexpr const char* kDependencyNames[] = {
    "Available",          "UnavailableDisabled", "UnavailableInvalid",        "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdating", "UnavailableUpdaterequired", "UnavailableOther"};
constexpr const char* kOutcomeNames[] = {"ok", "faulted", "cancelled", "throttled", "pending", "never"};
}  // namespace

const char* toString(DependencyStatus s) { return kDependencyNames[static_cast<int>(s)]; }

std::optional<DependencyStatus> dependencyStatusNamed(std::string_view name) {
    for (int i = 0; i < 8; ++i)
        if (name == kDependencyNames[i]) return static_cast<DependencyStatus>(i);
    return std::nullopt;
}

const char* toString(FetchOutcome o) { return kOutcomeNames[static_cast<int>(o)]; }

std::optional<FetchOutcome> fetchOutcomeNamed(std::string_view name) {
    for (int i = 0; i < 6; ++i)
        if (name == kOutcomeNames[i]) return static_cast<FetchOutcome>(i);
    return std::nullopt;
}

const char* toString(LastFetchStatus s) {
    switch (s) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "?";
}

const char* toString(FetchFailureReason r) {
    switch (r) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "?";
}

// --- typed views -------------------------------------------------------------------

namespace {
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}
[[noreturn]] void wrongForm(const std::string& text, const char* kind) {
    throw RemoteConfigError(fmt::format("\"{}\" is not a valid {} value", text, kind));
}
}  // namespace

// from_chars takes no leading plus sign, hence the removal. It also stops quietly at the first
// character it can't use, so the end check is what refuses "42x"; a number past 64 bits comes back
// as an error code. " +7 " becomes "+7", then "7", and gives 7, while an empty text throws.
std::int64_t RemoteConfigValue::longValue() const {
    std::string_view s = trimmed(text_);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) wrongForm(text_, "long");
    return v;
}

// Empty text counts as false, so a key that is absent from the active values reads as false here
// but throws in longValue and doubleValue.
bool RemoteConfigValue::booleanValue() const {
    std::string s(trimmed(text_));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true" || s == "1" || s == "yes" || s == "on" || s == "t" || s == "y") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off" || s == "f" || s == "n" || s.empty()) return false;
    wrongForm(text_, "boolean");
}

double RemoteConfigValue::doubleValue() const {
    std::string_view s = trimmed(text_);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "inf" and "nan", so the isfinite test is what keeps those out; "1e999" is
    // refused earlier through its out-of-range error code.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) wrongForm(text_, "double");
    return v;
}

RemoteConfigScript RemoteConfigScript::answering(std::map<std::string, std::string> values) {
    RemoteConfigScript s;
    s.dependencies.status = DependencyStatus::Available;
    s.values = std::move(values);
    return s;
}

// --- the stand-in's state --------------------------------------------------------------

struct RemoteConfig::Shared {
    mutable std::mutex m;
    RemoteConfigScript script;
    bool scripted = false;
    std::map<std::string, std::string> fetched, active;
    // Separates a fetch that brought no values from no fetch at all: activating after the first
    // empties the active map, after the second leaves it alone.
    bool hasFetched = false;
    ConfigInfo info;
    int inFlight = 0;
    std::vector<Call> calls;

    // Answers waiting for their time: the latency counts from the first
    // dispatch phase that sees them (so a call from a worker thread never
    // reads the main thread's clocks).
    struct Pending {
        std::int64_t latencyUs = 0;
        // Negative means no dispatch has seen this answer yet, so its due time is still open.
        std::int64_t dueUs = -1;
        AnswerThread thread = AnswerThread::Worker;
        std::function<void()> run;
        bool waited = true;  // the main thread waits for it (not for a web request)
    };
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<detail::MainWaiter>> waiters;

    void record(const char* what) {
        Call c{what};
        if (auto* e = engine::Engine::current(); e && e->isMainThread()) {
            c.frame = e->clocks().frameCount;
            c.realUs = e->clocks().realUs;
        }
        calls.push_back(std::move(c));
    }
    // Like record, needs m held by the caller. Milliseconds become microseconds and a negative
    // latency counts as 0: 250 gives 250000, -5 gives 0.
    void later(std::int64_t latencyMs, AnswerThread thread, std::function<void()> run, bool waited = true) {
        pending.push_back({std::max<std::int64_t>(0, latencyMs) * 1000, -1, thread, std::move(run), waited});
    }

    // Scripted answers handed to a worker that the dispatch phase waits for.
    std::mutex runningLock;
    std::condition_variable runningDone;
    // Counted up before the worker gets the job and down after it has run, so zero means that no
    // waited answer is outstanding.
    int running = 0;

    // The dispatch phase: answers that are due run now, on their thread.
    void dispatch(engine::Engine& e) {
        const std::int64_t now = e.clocks().realUs;
        std::vector<Pending> due;
        {
            // The latency starts here for new answers. With 50 ms first seen at 1000000 us, dueUs
            // is 1050000; a dispatch at 1016000 keeps it, and the first one at or after 1050000
            // runs it. Zero latency is due in the same dispatch.
            std::lock_guard l(m);
            for (auto& p : pending)
                if (p.dueUs < 0) p.dueUs = now + p.latencyUs;
            auto split = std::stable_partition(pending.begin(), pending.end(), [&](const Pending& p) { return p.dueUs > now; });
            std::move(split, pending.end(), std::back_inserter(due));
            pending.erase(split, pending.end());
        }
        bool wait = false;
        // Runs with m released: a fetch's answer locks m itself, and one thread can't lock a
        // std::mutex twice.
        for (auto& p : due) {
            if (p.thread == AnswerThread::Main) {
                p.run();
            } else if (!p.waited) {
                // Left to finish in its own time; waiting here would hold the main thread for a
                // whole web request.
                e.runOnWorker(std::move(p.run));
            } else {
                {
                    std::lock_guard l(runningLock);
                    ++running;
                }
                wait = true;
                e.runOnWorker([this, run = std::move(p.run)] {
                    run();
                    std::lock_guard l(runningLock);
                    --running;
                    runningDone.notify_all();
                });
            }
        }
        // A scripted answer ends in the frame it is due in, whatever the
        // threads' pace, so headless runs repeat exactly. Its continuations
        // never wait for the main thread, so this cannot stall.
        if (wait) {
            std::unique_lock l(runningLock);
            runningDone.wait(l, [this] { return running == 0; });
        }
    }
};

namespace detail {
void trackWaiter(const std::shared_ptr<MainWaiter>& w) {
    if (engine::Engine::current()) RemoteConfig::instance().keepWaiter(w);
}
void runOnWorker(std::function<void()> fn) {
    if (auto* e = engine::Engine::current()) e->runOnWorker(std::move(fn));
    else fn();
}
}  // namespace detail

void RemoteConfig::keepWaiter(const std::shared_ptr<detail::MainWaiter>& w) {
    std::lock_guard l(s_->m);
    std::erase_if(s_->waiters, [](const auto& x) { return x->resumed.load(); });
    s_->waiters.push_back(w);
}

RemoteConfig::RemoteConfig() : s_(std::make_shared<Shared>()) {
    s_->info.lastFetchStatus = LastFetchStatus::Pending;
    if (auto* e = engine::Engine::current()) {
        // The hook holds a weak pointer, so it doesn't keep the state alive after this object
        // goes; it then finds nothing to lock and does nothing.
        std::weak_ptr<Shared> weak = s_;
        e->addPhaseHook(engine::Phase::Dispatch, [weak, e] {
            if (auto s = weak.lock()) s->dispatch(*e);
        });
    }
}

// Queued answers are dropped and their tasks stay unsettled, so coroutines still waiting are
// resumed as cancelled instead. The list is swapped out first and the waiters resumed with m
// released, since a resumed coroutine may call back into methods that lock it.
RemoteConfig::~RemoteConfig() {
    std::vector<std::shared_ptr<detail::MainWaiter>> left;
    {
        std::lock_guard l(s_->m);
        left.swap(s_->waiters);
        s_->pending.clear();
    }
    for (auto& w : left) {
        if (w->resumed.load()) continue;
        w->cancelled = true;
        w->resumeOnce();
    }
}

RemoteConfig& RemoteConfig::instance() { return engine::Engine::get().service<RemoteConfig>(); }

// Replaces the whole script, including unused queued fetches. Fetches under way keep the answer
// they took, but one without a url reads its values when it ends and so picks up the new ones.
void RemoteConfig::setScript(RemoteConfigScript script) {
    std::lock_guard l(s_->m);
    s_->script = std::move(script);
    s_->scripted = true;
}

std::vector<RemoteConfig::Call> RemoteConfig::calls() const {
    std::lock_guard l(s_->m);
    return s_->calls;
}

int RemoteConfig::fetchesInFlight() const {
    std::lock_guard l(s_->m);
    return s_->inFlight;
}

SdkTask<DependencyStatus> RemoteConfig::checkAndFixDependenciesAsync() {
    SdkTask<DependencyStatus> task;
    std::lock_guard l(s_->m);
    s_->record("checkAndFixDependencies");
    const DependencyAnswer a = s_->script.dependencies;
    if (!s_->scripted || !a.status) return task;  // never answers
    const DependencyStatus status = *a.status;
    s_->later(a.latencyMs, a.thread, [task, status] { task.settle(TaskStatus::Completed, status); });
    return task;
}

namespace {
// Blocks for the whole request, so it belongs on a worker. The caller takes an empty error as
// success. The connect timeout is capped by the total: a urlTimeoutMs of 2000 allows at most 2000
// for connecting.
std::map<std::string, std::string> valuesFromUrl(const RemoteConfigScript& script, std::string& error) {
    engine::DownloadLimits limits;
    limits.connectTimeoutMs = std::min<long>(limits.connectTimeoutMs, script.urlTimeoutMs);
    limits.totalTimeoutMs = script.urlTimeoutMs;
    limits.maxBytes = script.urlMaxBytes;
    engine::TextResponse r = engine::fetchText(script.url, limits);
    std::map<std::string, std::string> values;
    if (!r.ok) {
        error = r.error;
        return values;
    }
    if (auto problem = parseRemoteConfigValues(r.body, values)) {
        error = *problem;
        values.clear();
    }
    return values;
}
}  // namespace

SdkTask<Unit> RemoteConfig::fetchAsync(std::chrono::seconds /*maxCacheAge: the stand-in never caches*/) {
    SdkTask<Unit> task;
    std::lock_guard l(s_->m);
    s_->record("fetch");
    if (!s_->scripted) return task;
    // The answer is taken at call time, so outcomes follow call order even when latencies differ.
    // With a queue of one faulted answer and the ok default, the first call faults and later ones
    // succeed.
    FetchAnswer a = s_->script.fetchDefault;
    if (!s_->script.fetches.empty()) {
        a = s_->script.fetches.front();
        s_->script.fetches.pop_front();
    }
    if (a.outcome == FetchOutcome::Never) return task;
    ++s_->inFlight;
    std::weak_ptr<Shared> weak = s_;
    const std::string url = s_->script.url;
    RemoteConfigScript urlScript;
    if (!url.empty()) urlScript = s_->script;
    auto end = [weak, task, a, url, urlScript] {
        auto s = weak.lock();
        if (!s) return;
        FetchOutcome outcome = a.outcome;
        std::map<std::string, std::string> values;
        std::string error = fmt::format("fetch {} (stand-in script)", toString(outcome));
        // A url is read just for a scripted ok; other outcomes are played without a request. The
        // read comes before m is locked, so a slow server doesn't block the other calls.
        if (!url.empty() && outcome == FetchOutcome::Ok) {
            std::string why;
            values = valuesFromUrl(urlScript, why);
            if (!why.empty()) {
                engine::log::warning(fmt::format("Remote config stand-in: {}: {}", url, why));
                outcome = FetchOutcome::Faulted;
                error = why;
            }
        }
        auto* e = engine::Engine::current();
        const auto now = e ? e->wallClock().utcNow() : std::chrono::system_clock::now();
        TaskStatus status = TaskStatus::Completed;
        {
            std::lock_guard l(s->m);
            --s->inFlight;
            if (url.empty()) values = s->script.values;
            switch (outcome) {
                case FetchOutcome::Ok:
                    s->fetched = std::move(values);
                    s->hasFetched = true;
                    s->info.lastFetchStatus = LastFetchStatus::Success;
                    s->info.fetchTime = now;
                    break;
                case FetchOutcome::Faulted:
                    s->info.lastFetchStatus = LastFetchStatus::Failure;
                    s->info.lastFetchFailureReason = FetchFailureReason::Error;
                    status = TaskStatus::Faulted;
                    break;
                case FetchOutcome::Cancelled:
                    s->info.lastFetchStatus = LastFetchStatus::Failure;
                    s->info.lastFetchFailureReason = FetchFailureReason::Invalid;
                    status = TaskStatus::Cancelled;
                    break;
                case FetchOutcome::Throttled:
                    s->info.lastFetchStatus = LastFetchStatus::Failure;
                    s->info.lastFetchFailureReason = FetchFailureReason::Throttled;
                    s->info.throttledEndTime = now + std::chrono::seconds(a.throttleSeconds);
                    status = TaskStatus::Faulted;
                    break;
                case FetchOutcome::Pending:
                case FetchOutcome::Never:
                    // The task still completes; just the info says Pending, and the fetched values
                    // stay as they were.
                    s->info.lastFetchStatus = LastFetchStatus::Pending;
                    break;
            }
        }
        // Settled with m released, so code continuing from the task can call back into this
        // object.
        task.settle(status, Unit{}, status == TaskStatus::Faulted ? error : std::string());
    };
    // A web address is read on a worker thread whatever the script says: the
    // request blocks.
    s_->later(a.latencyMs, url.empty() ? a.thread : AnswerThread::Worker, std::move(end), url.empty());
    return task;
}

// Needs no script and settles before returning, on the calling thread. changed compares whole
// maps: after fetching a=1 over an empty configuration the first call gives true, a second gives
// false.
SdkTask<bool> RemoteConfig::activateAsync() {
    SdkTask<bool> task;
    bool changed = false;
    {
        std::lock_guard l(s_->m);
        s_->record("activate");
        if (s_->hasFetched) {
            changed = s_->active != s_->fetched;
            s_->active = s_->fetched;
        }
    }
    task.settle(TaskStatus::Completed, changed);
    return task;
}

std::vector<std::string> RemoteConfig::keys() const {
    std::lock_guard l(s_->m);
    std::vector<std::string> out;
    out.reserve(s_->active.size());
    for (auto& [k, v] : s_->active) out.push_back(k);
    return out;
}

std::map<std::string, RemoteConfigValue> RemoteConfig::allValues() const {
    std::lock_guard l(s_->m);
    std::map<std::string, RemoteConfigValue> out;
    for (auto& [k, v] : s_->active) out.emplace(k, RemoteConfigValue(v));
    return out;
}

// An absent key gives an empty value, the same as a key stored with empty text; keys() tells them
// apart.
RemoteConfigValue RemoteConfig::getValue(const std::string& key) const {
    std::lock_guard l(s_->m);
    auto it = s_->active.find(key);
    return it == s_->active.end() ? RemoteConfigValue() : RemoteConfigValue(it->second);
}

ConfigInfo RemoteConfig::info() const {
    std::lock_guard l(s_->m);
    return s_->info;
}

}  // namespace sdk
