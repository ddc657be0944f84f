#include "sdk/common/Services.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Log.h"
#include "sdk/common/AdOverlay.h"

namespace sdk {

std::string_view sdkName(Sdk s) {
    switch (s) {
        case Sdk::Admob: return "admob";
        case Sdk::Mediation: return "mediation";
        case Sdk::Consent: return "consent";
    }
    return "?";
}

// --- recorder ----------------------------------------------------------------------

void Recorder::add(Call c) {
    // Each add pushes one entry, so dropping one is enough to hold the limit: the 8193rd call
    // evicts the oldest.
    std::lock_guard l(m_);
    calls_.push_back(std::move(c));
    if (calls_.size() > kKeptCalls) calls_.pop_front();
}

std::vector<Call> Recorder::all() const {
    std::lock_guard l(m_);
    return {calls_.begin(), calls_.end()};
}

// An empty unit matches every entry with the name, so it cannot be used to pick out only the calls
// that had no unit.
std::vector<Call> Recorder::named(std::string_view name, std::string_view unit) const {
    std::lock_guard l(m_);
    std::vector<Call> out;
    for (auto& c : calls_)
        if (c.name == name && (unit.empty() || c.unit == unit)) out.push_back(c);
    return out;
}

// Uses the same filter as named() without copying entries; the two conditions must stay in step.
std::size_t Recorder::count(std::string_view name, std::string_view unit) const {
    std::lock_guard l(m_);
    return std::size_t(std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) {
        return c.name == name && (unit.empty() || c.unit == unit);
    }));
}

void Recorder::clear() {
    std::lock_guard l(m_);
    calls_.clear();
}

// --- services ------------------------------------------------------------------------

Services::Services() : plan_(ServicePlan::defaults()), engine_(&engine::Engine::get()) {
    overlay_ = std::make_unique<AdOverlay>(*this);
    // Seeds the cached clock so that an answer scheduled before the first dispatch is timed from
    // now, not from zero.
    nowRealUs_ = engine_->clocks().realUs;
    frame_ = engine_->clocks().frameCount;
    engine_->addPhaseHook(engine::Phase::Dispatch, [this] { dispatch(); });
}

Services::~Services() {
    // A show cut off by the engine going down must not leave game time held.
    while (gameTimeHolds_ > 0) holdGameTime(false);
}

Services& Services::get() { return engine::Engine::get().service<Services>(); }

Services& Services::install(engine::Engine& engine, const std::filesystem::path& planFile,
                            const std::filesystem::path& contentDir, const std::filesystem::path& dataDir) {
    Services& s = engine.service<Services>();
    s.contentDir_ = contentDir;
    s.dataDir_ = dataDir;
    std::filesystem::path file = planFile;
    if (file.empty()) file = contentDir / "services" / "default.json";
    ServicePlan plan = ServicePlan::load(file);
    // The source is logged before the plan is moved into setPlan().
    engine::log::info(fmt::format("[Services] plan: {}", plan.source));
    s.setPlan(std::move(plan));
    return s;
}

void Services::setPlan(ServicePlan plan) {
    std::lock_guard l(m_);
    plan_ = std::move(plan);
}

namespace {
// The unit's own script, else the format's.
UnitScript* scriptFor(AdSdkScript& sdk, AdFormat format, std::string_view unit, bool forLoad) {
    auto f = sdk.formats.find(format);
    if (f == sdk.formats.end()) return nullptr;
    if (auto u = f->second.units.find(unit); u != f->second.units.end()) {
        UnitScript& us = u->second;
        // A unit entry counts only if it can answer this kind of request. A unit with scripted
        // shows but no loads still takes its loads from the format's script, as does one whose
        // queue has run out and has no default.
        if (forLoad ? (!us.loads.empty() || us.loadDefault) : (!us.shows.empty() || us.showDefault)) return &us;
    }
    return &f->second.all;
}
}  // namespace

// Queued outcomes are used up one per call, then the default repeats. With two queued loads and a
// default, the third and later calls get the default; with neither left, a plain LoadOutcome is
// returned.
LoadOutcome Services::nextLoad(Sdk sdk, AdFormat format, std::string_view unit) {
    std::lock_guard l(m_);
    AdSdkScript& script = sdk == Sdk::Mediation ? plan_.mediation : plan_.admob;
    if (UnitScript* u = scriptFor(script, format, unit, true)) {
        if (!u->loads.empty()) {
            LoadOutcome o = std::move(u->loads.front());
            u->loads.pop_front();
            return o;
        }
        if (u->loadDefault) return *u->loadDefault;
    }
    return LoadOutcome{};
}

ShowOutcome Services::nextShow(Sdk sdk, AdFormat format, std::string_view unit) {
    std::lock_guard l(m_);
    AdSdkScript& script = sdk == Sdk::Mediation ? plan_.mediation : plan_.admob;
    if (UnitScript* u = scriptFor(script, format, unit, false)) {
        if (!u->shows.empty()) {
            ShowOutcome o = std::move(u->shows.front());
            u->shows.pop_front();
            return o;
        }
        if (u->showDefault) return *u->showDefault;
    }
    return ShowOutcome{};
}

// Returns a reference into the plan, not a copy, so later edits of the plan show through it.
const InitScript& Services::initScript(Sdk sdk) const {
    std::lock_guard l(m_);
    return sdk == Sdk::Mediation ? plan_.mediation.init : plan_.admob.init;
}

void Services::add(Sdk sdk, bool answer, std::string name, std::string unit, std::string detail) {
    Call c;
    c.sdk = sdk;
    c.answer = answer;
    c.name = std::move(name);
    c.unit = std::move(unit);
    c.detail = std::move(detail);
    c.mainThread = engine_->isMainThread();
    // Off the main thread the engine's clocks are not ours to read; the
    // last dispatch's values are (no game time there: -1).
    if (c.mainThread) {
        c.frame = engine_->clocks().frameCount;
        c.gameUs = engine_->clocks().gameUs;
        c.realUs = engine_->clocks().realUs;
    } else {
        c.frame = frame_;
        c.realUs = nowRealUs_;
        c.gameUs = -1;
    }
    recorder_.add(std::move(c));
}

void Services::record(Sdk sdk, std::string name, std::string unit, std::string detail) {
    add(sdk, false, std::move(name), std::move(unit), std::move(detail));
}

void Services::recordAnswer(Sdk sdk, std::string name, std::string unit, std::string detail) {
    add(sdk, true, std::move(name), std::move(unit), std::move(detail));
}

// Answers false, false, true, true, false for one key leave three records: the first answer and
// the two changes.
void Services::recordQuery(Sdk sdk, std::string_view name, std::string_view unit, bool answer) {
    {
        std::lock_guard l(m_);
        queryKey_.assign(name);
        // The separator keeps name "a" with unit "bc" apart from name "ab" with unit "c".
        queryKey_ += '\n';
        queryKey_ += unit;
        auto it = lastQueries_.find(queryKey_);
        if (it != lastQueries_.end() && it->second == answer) return;
        if (it == lastQueries_.end()) lastQueries_.emplace(queryKey_, answer);
        else it->second = answer;
    }
    record(sdk, std::string(name), std::string(unit), answer ? "true" : "false");
}

void Services::schedule(std::int64_t latencyMs, bool onWorker, std::function<void()> fn) {
    std::lock_guard l(m_);
    Due d;
    // Negative latency counts as zero. With the cached clock at 5,000,000 us, a latency of 250 ms
    // is due at 5,250,000.
    d.dueRealUs = nowRealUs_ + std::max<std::int64_t>(0, latencyMs) * 1000;
    // The current frame's dispatch may already have run, or may be running
    // this very answer: either way the answer waits for the next one.
    d.minFrame = (engine_->isMainThread() ? engine_->clocks().frameCount : frame_.load()) + 1;
    // Numbered under the lock, so answers due at the same microsecond keep the order they were
    // scheduled in.
    d.seq = ++seq_;
    d.onWorker = onWorker;
    d.fn = std::move(fn);
    due_.push_back(std::move(d));
}

void Services::onMain(std::function<void()> fn) {
    if (engine_->isMainThread()) fn();
    else schedule(0, false, std::move(fn));
}

ConsentScript::Update Services::nextConsentUpdate(bool& formRequired) {
    std::lock_guard l(m_);
    ConsentScript& c = plan_.consent;
    // Set before either return, so the caller gets it whether the update is queued or the default.
    formRequired = c.formRequired;
    if (c.updates.empty()) return c.updateDefault;
    ConsentScript::Update u = c.updates.front();
    c.updates.pop_front();
    return u;
}

std::size_t Services::pending() const {
    std::size_t n = workerRunning_.load();
    // The card's timeline is the main thread's; elsewhere only the queue counts.
    if (engine_->isMainThread() && overlay_->timelinePending()) ++n;
    std::lock_guard l(m_);
    return due_.size() + n;
}

void Services::deliver(bool onWorker, std::function<void()> fn) {
    if (!onWorker) {
        fn();
        return;
    }
    // Counted before the hand-over, so pending() cannot miss a job that is waiting for a worker to
    // start it.
    ++workerRunning_;
    engine_->runOnWorker([this, fn = std::move(fn)] {
        // The destructor lowers the count even when fn throws; otherwise pending() would stay
        // above zero and settle() could not succeed.
        struct Done {
            std::atomic<std::size_t>& n;
            ~Done() { --n; }
        } done{workerRunning_};
        fn();
    });
}

void Services::dispatch() {
    const std::int64_t now = engine_->clocks().realUs;
    const std::int64_t frame = engine_->clocks().frameCount;
    nowRealUs_ = now;
    frame_ = frame;
    // Due answers are moved out under the lock and run after it is released, because a handler may
    // call schedule() or nextLoad(), which take the same lock.
    std::vector<Due> ready;
    {
        std::lock_guard l(m_);
        auto isDue = [&](const Due& d) { return d.dueRealUs <= now && d.minFrame <= frame; };
        auto split = std::stable_partition(due_.begin(), due_.end(), [&](const Due& d) { return !isDue(d); });
        std::move(split, due_.end(), std::back_inserter(ready));
        due_.erase(split, due_.end());
    }
    // Several answers can fall due in one frame. Latencies of 100 and 50 ms scheduled together run
    // with the 50 ms one first, even if it was queued second.
    std::sort(ready.begin(), ready.end(), [](const Due& a, const Due& b) {
        return a.dueRealUs != b.dueRealUs ? a.dueRealUs < b.dueRealUs : a.seq < b.seq;
    });
    for (auto& d : ready) {
        try {
            // For a worker answer the try covers only the hand-over, since its body runs later on
            // the worker.
            deliver(d.onWorker, std::move(d.fn));
        } catch (const std::exception& e) {
            // A game handler that throws must not take the other answers down.
            engine::log::error(fmt::format("[Services] an answer's handler threw: {}", e.what()));
        }
    }
    overlay_->tick(now);
}

bool Services::settle(const std::function<bool()>& frame, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Workers finish first, so whatever they schedule or post shows up in the counts below.
        engine_->waitForWorkers();
        if (pending() == 0 && engine_->pendingWorkerJobs() == 0 && engine_->postedJobCount() == 0) return true;
        // When the run stops early, only this class's own pending answers decide the result, not
        // the engine's jobs.
        if (!frame()) return pending() == 0;
    }
    return false;
}

AdOverlay& Services::overlay() { return *overlay_; }

void Services::holdGameTime(bool hold) {
    // A release without a matching hold is ignored, so the engine receives no more releases than
    // holds from here. Two holds need two releases.
    if (!hold && gameTimeHolds_ == 0) return;
    gameTimeHolds_ += hold ? 1 : -1;
    engine_->holdGameTime(hold);
}

}  // namespace sdk
