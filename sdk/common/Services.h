#pragma once
// The stand-ins' shared machinery, owned by the running engine (so every test
// and every launch starts fresh): the plan, the recorder of every call and
// answer, and the queue of answers due later.
//
// Answers never run inside the call that asked for them. Each is due at a
// virtual real time (the engine's unscaled clock plus the outcome's latency)
// and is handed over in the dispatch phase of the first frame at or after it:
// main-thread answers run there, worker answers are handed to a worker thread
// there and counted by the engine as pending worker jobs until they end.
//
// Tests and the harness wait for quiet with settle(): frames until nothing is
// due and no worker answer is running.
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "sdk/common/ServicePlan.h"

namespace engine {
class GameObject;
}

namespace sdk {

enum class Sdk { Admob, Mediation, Consent };
std::string_view sdkName(Sdk s);

// One call into a stand-in, or one answer out of it.
struct Call {
    Sdk sdk = Sdk::Admob;
    bool answer = false;       // false: the game called the SDK; true: the SDK answered
    std::string name;          // "InterstitialAd.Load", "OnAdFullScreenContentClosed"...
    std::string unit;          // the unit id, when there is one
    std::string detail;        // arguments or outcome, readable
    bool mainThread = true;    // where it ran
    std::int64_t frame = 0;    // the engine's frame count then
    std::int64_t gameUs = 0;   // game clock then
    std::int64_t realUs = 0;   // unscaled clock then
};

// Keeps the newest calls only, so a long session's memory stays flat; tests
// read far fewer than it keeps.
class Recorder {
public:
    static constexpr std::size_t kKeptCalls = 8192;

    void add(Call c);
    // The newest calls (at most kKeptCalls), oldest first.
    std::vector<Call> all() const;
    // Calls and answers with this name (and unit, when given).
    std::vector<Call> named(std::string_view name, std::string_view unit = {}) const;
    std::size_t count(std::string_view name, std::string_view unit = {}) const;
    bool has(std::string_view name, std::string_view unit = {}) const { return count(name, unit) > 0; }
    void clear();

private:
    mutable std::mutex m_;
    std::deque<Call> calls_;
};

class AdOverlay;

class Services : public engine::EngineService {
public:
    Services();
    ~Services() override;

    // The running engine's stand-ins; made with the built-in default plan on
    // first use when nobody installed them.
    static Services& get();
    // Sets the stand-ins up for a launch: the plan from `planFile`, or from
    // content/services/default.json when it is empty; the data dir keeps the
    // consent choice; the content dir resolves the house ad's pictures.
    static Services& install(engine::Engine& engine, const std::filesystem::path& planFile,
                             const std::filesystem::path& contentDir, const std::filesystem::path& dataDir);

    // --- the plan (main thread; tests edit it between frames) ---------------
    ServicePlan& plan() { return plan_; }
    void setPlan(ServicePlan plan);
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // Takes the next load / show outcome for a unit of a format (thread-safe).
    LoadOutcome nextLoad(Sdk sdk, AdFormat format, std::string_view unit);
    ShowOutcome nextShow(Sdk sdk, AdFormat format, std::string_view unit);
    const InitScript& initScript(Sdk sdk) const;

    // --- the recorder ----------------------------------------------------------
    Recorder& recorder() { return recorder_; }
    void record(Sdk sdk, std::string name, std::string unit = {}, std::string detail = {});
    void recordAnswer(Sdk sdk, std::string name, std::string unit = {}, std::string detail = {});
    // A query (is-ready, can-request-ads): games poll these every frame, so
    // one is recorded only when its answer differs from the last one for the
    // same name and unit.
    void recordQuery(Sdk sdk, std::string_view name, std::string_view unit, bool answer);

    // --- answers due later -------------------------------------------------------
    // Runs `fn` at now + latencyMs of real time, in the dispatch phase of a
    // later frame (never the current one), on the main thread or a worker.
    // Thread-safe.
    void schedule(std::int64_t latencyMs, bool onWorker, std::function<void()> fn);
    // Answers scheduled and not yet run, worker ones still running included.
    std::size_t pending() const;
    bool idle() const { return pending() == 0; }
    // Runs frames through `frame` (false: the run stopped) until idle, the
    // engine's worker jobs and posted jobs included. False when `maxFrames`
    // ran out first (an answer due too far away, or one that keeps coming).
    bool settle(const std::function<bool()>& frame, int maxFrames = 100000);

    // --- on screen -----------------------------------------------------------------
    AdOverlay& overlay();
    // Fills the house ad's picture holder for a picture name of the plan
    // (houseAd.pictures); false when it does not know the name. Without one,
    // or when it answers false, the name is looked up as a sprite, and a
    // plain gradient stands in for an unknown name.
    using PictureSource = std::function<bool(engine::GameObject& holder, std::string_view name)>;
    void setPictureSource(PictureSource source) { pictureSource_ = std::move(source); }
    const PictureSource& pictureSource() const { return pictureSource_; }
    // Runs `fn` now when called on the main thread, else in the next
    // dispatch phase there (what touches the screen must run there).
    void onMain(std::function<void()> fn);
    // The next consent update outcome and whether the plan asks for the form
    // (thread-safe).
    ConsentScript::Update nextConsentUpdate(bool& formRequired);
    // Runs `fn` now on a worker (counted as pending) or on this thread.
    // Stand-ins call it from a due answer to honour the answering thread.
    void deliver(bool onWorker, std::function<void()> fn);
    // The unscaled clock and frame as the last dispatch phase saw them
    // (readable from any thread).
    std::int64_t nowRealUs() const { return nowRealUs_.load(); }
    std::int64_t frame() const { return frame_.load(); }
    // Game time stands still while a full-screen ad shows (plan: suspendGameTime).
    void holdGameTime(bool hold);

private:
    void dispatch();
    void add(Sdk sdk, bool answer, std::string name, std::string unit, std::string detail);

    struct Due {
        std::int64_t dueRealUs;
        std::int64_t minFrame;
        std::uint64_t seq;
        bool onWorker;
        std::function<void()> fn;
    };

    mutable std::mutex m_;
    ServicePlan plan_;
    Recorder recorder_;
    std::filesystem::path dataDir_, contentDir_;
    std::vector<Due> due_;
    std::map<std::string, bool, std::less<>> lastQueries_;
    std::string queryKey_;  // reused, so a poll allocates nothing
    std::uint64_t seq_ = 0;
    std::unique_ptr<AdOverlay> overlay_;
    PictureSource pictureSource_;
    std::atomic<std::int64_t> nowRealUs_{0};
    std::atomic<std::int64_t> frame_{0};
    std::atomic<std::size_t> workerRunning_{0};
    engine::Engine* engine_ = nullptr;
    int gameTimeHolds_ = 0;
};

// Object paths of what the stand-ins put on screen (scenarios tap these).
namespace overlay_paths {
inline constexpr std::string_view kRoot = "ServiceOverlay";
inline constexpr std::string_view kFullScreen = "ServiceOverlay/FullScreenAd";
inline constexpr std::string_view kClose = "ServiceOverlay/FullScreenAd/Card/Close";
inline constexpr std::string_view kCountdown = "ServiceOverlay/FullScreenAd/Card/Countdown";
inline constexpr std::string_view kTitle = "ServiceOverlay/FullScreenAd/Card/Title";
inline constexpr std::string_view kPicture = "ServiceOverlay/FullScreenAd/Card/Picture";
// Banners and MRECs: "ServiceOverlay/AdView_<unit id>".
inline constexpr std::string_view kAdViewPrefix = "ServiceOverlay/AdView_";
}  // namespace overlay_paths

}  // namespace sdk
