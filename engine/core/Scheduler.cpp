/*
 * Runs coroutine routines, named delayed calls and task delays against the engine's frame clocks.
 * The wait helpers describe what a routine waits for; start() runs its first step at once, step()
 * stamps the clocks when it suspends, and later passes ask due() whether to resume it. While
 * passDepth_ is above zero, new routines are parked in addedRoutines_ and stopped entries stay in
 * place until sweep(), so loops over the lists stay valid. shutdown() destroys routines and
 * resumes waiting tasks so that they unwind.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"

namespace engine {

namespace wait {
namespace {
Awaiter make(WaitSpec::Kind k) {
    Awaiter a;
    a.spec.kind = k;
    return a;
}
}  // namespace
Awaiter nextFrame() { return make(WaitSpec::Kind::NextFrame); }
Awaiter seconds(float s) {
    auto a = make(WaitSpec::Kind::GameTime);
    a.spec.microseconds = std::llround(double(s) * 1e6);
    return a;
}
Awaiter realtime(float s) {
    auto a = make(WaitSpec::Kind::RealTime);
    a.spec.microseconds = std::llround(double(s) * 1e6);
    return a;
}
Awaiter endOfFrame() { return make(WaitSpec::Kind::EndOfFrame); }
Awaiter until(std::function<bool()> p) {
    auto a = make(WaitSpec::Kind::Until);
    // Tested once before p is moved into the spec, so a condition that already holds marks the
    // awaiter ready. An empty std::function would throw here.
    a.ready = p();
    a.spec.predicate = std::move(p);
    return a;
}
Awaiter whileTrue(std::function<bool()> p) {
    return until([p = std::move(p)] { return !p(); });
}
Awaiter operation(std::shared_ptr<AsyncOperation> op) {
    auto a = make(WaitSpec::Kind::Operation);
    a.ready = !op || op->isDone();
    a.spec.operation = std::move(op);
    return a;
}
Awaiter routine(RoutineHandle h) {
    auto a = make(WaitSpec::Kind::Routine);
    a.ready = !Engine::get().scheduler().isRunning(h.id);
    a.spec.routineId = h.id;
    return a;
}
}  // namespace wait

Scheduler::~Scheduler() { shutdown(); }

RoutineHandle Scheduler::start(Component& host, Routine r) {
    auto h = r.release();
    if (!h) return {};
    auto e = std::make_unique<RoutineEntry>();
    e->id = ++nextId_;
    e->host.reset(&host);
    e->hostKey = &host;
    e->h = h;
    // The entry lives on the heap, so this pointer stays valid when a nested start() grows or
    // merges the lists.
    RoutineEntry* raw = e.get();
    // Registered before the first step so the routine can stop itself or be
    // waited for from inside that step.
    addedRoutines_.push_back(std::move(e));
    // Taken before sweep(), which frees the entry if the routine ended in its first step.
    RoutineHandle handle{raw->id};
    step(*raw);
    if (passDepth_ == 0) sweep();
    return handle;
}

void Scheduler::step(RoutineEntry& e) {
    auto& clocks = Engine::get().clocks();
    e.running = true;
    try {
        e.h.resume();
    } catch (...) {
        e.h.promise().error = std::current_exception();
    }
    e.running = false;
    if (e.h.promise().error) {
        try {
            std::rethrow_exception(e.h.promise().error);
        } catch (const std::exception& ex) {
            log::error(std::string("Exception in routine: ") + ex.what(), e.host.get());
        } catch (...) {
            log::error("Unknown exception in routine", e.host.get());
        }
        finish(e);
        return;
    }
    if (e.stopped || e.h.done()) {
        finish(e);
        return;
    }
    // Waits count from the moment the routine suspends. With seconds(0.5) reached at gameUs
    // 2,000,000, it is due once gameUs is at least 2,500,000 in a later frame.
    e.startGameUs = clocks.gameUs;
    e.startRealUs = clocks.realUs;
    e.startFrame = clocks.frameCount;
}

void Scheduler::finish(RoutineEntry& e) {
    e.stopped = true;
    if (e.h) {
        // The handle is cleared before the frame is destroyed, so re-entering finish() from a
        // destructor in that frame cannot destroy it twice.
        auto h = std::exchange(e.h, {});
        h.destroy();
    }
}

bool Scheduler::due(const RoutineEntry& e, bool eof) const {
    auto& c = Engine::get().clocks();
    const WaitSpec& w = e.h.promise().wait;
    if (eof) return w.kind == WaitSpec::Kind::EndOfFrame;
    // Clock and next-frame waits need a later frame, so seconds(0) still yields until the next
    // one. Until, Operation and Routine waits skip this test and may end in the frame they began.
    bool later = c.frameCount > e.startFrame;
    switch (w.kind) {
        case WaitSpec::Kind::None:
        case WaitSpec::Kind::NextFrame: return later;
        case WaitSpec::Kind::GameTime: return later && c.gameUs - e.startGameUs >= w.microseconds;
        case WaitSpec::Kind::RealTime: return later && c.realUs - e.startRealUs >= w.microseconds;
        case WaitSpec::Kind::EndOfFrame: return false;
        case WaitSpec::Kind::Until: return w.predicate && w.predicate();
        case WaitSpec::Kind::Operation: return !w.operation || w.operation->isDone();
        case WaitSpec::Kind::Routine: return !isRunning(w.routineId);
    }
    return false;
}

void Scheduler::stop(std::uint64_t id) {
    auto stopIn = [&](auto& list) {
        for (auto& e : list)
            if (e->id == id && !e->stopped) {
                e->stopped = true;
                // A routine stopping itself is still executing, and destroying its frame there
                // would be undefined behaviour; step() finishes it when resume() returns.
                if (!e->running) finish(*e);
                return true;
            }
        return false;
    };
    if (!stopIn(routines_)) stopIn(addedRoutines_);
    if (passDepth_ == 0) sweep();
}

void Scheduler::stopAll(const Component& host) {
    auto stopIn = [&](auto& list) {
        for (auto& e : list)
            if (e->hostKey == &host && !e->stopped) {
                e->stopped = true;
                if (!e->running) finish(*e);
            }
    };
    stopIn(routines_);
    stopIn(addedRoutines_);
    if (passDepth_ == 0) sweep();
}

bool Scheduler::isRunning(std::uint64_t id) const {
    if (!id) return false;
    for (auto* list : {&routines_, &addedRoutines_})
        for (auto& e : *list)
            if (e->id == id) return !e->stopped;
    return false;
}

std::size_t Scheduler::routineCount() const {
    std::size_t n = 0;
    for (auto* list : {&routines_, &addedRoutines_})
        for (auto& e : *list) n += e->stopped ? 0 : 1;
    return n;
}

void Scheduler::sweep() {
    auto dead = [](const std::unique_ptr<RoutineEntry>& e) { return e->stopped && !e->running; };
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), dead), routines_.end());
    if (passDepth_ == 0) {
        for (auto& e : addedRoutines_)
            if (!dead(e)) routines_.push_back(std::move(e));
        addedRoutines_.clear();
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](auto& i) { return i.cancelled; }),
                   invokes_.end());
}

void Scheduler::invoke(Component& host, std::string method, float delay, float repeat) {
    InvokeEntry e;
    e.seq = ++nextSeq_;
    e.host.reset(&host);
    e.hostKey = &host;
    e.method = std::move(method);
    // Times are whole microseconds of game time: a delay of 1.5 is 1,500,000. A negative delay
    // counts as zero, making the call due in the next timer pass.
    e.dueGameUs = Engine::get().clocks().gameUs + std::max<std::int64_t>(0, std::llround(double(delay) * 1e6));
    e.repeatUs = std::llround(double(repeat) * 1e6);
    invokes_.push_back(std::move(e));
}

void Scheduler::cancelInvoke(const Component& host, std::string_view method) {
    // Entries are only marked, as this may be called from a delayed call inside runTimers();
    // sweep() erases them later.
    for (auto& i : invokes_)
        if (i.hostKey == &host && (method.empty() || i.method == method)) i.cancelled = true;
}

bool Scheduler::isInvoking(const Component& host, std::string_view method) const {
    for (auto& i : invokes_)
        if (!i.cancelled && i.hostKey == &host && (method.empty() || i.method == method)) return true;
    return false;
}

std::vector<Scheduler::PendingInvoke> Scheduler::pendingInvokes() const {
    std::vector<PendingInvoke> out;
    for (auto& i : invokes_)
        if (!i.cancelled && i.host) out.push_back({i.method, i.host->objectName(), i.dueGameUs});
    std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.dueGameUs < b.dueGameUs; });
    return out;
}

void Scheduler::addDelay(std::int64_t dueRealUs, std::coroutine_handle<> h, std::shared_ptr<bool> cancelled) {
    delays_.push_back({dueRealUs, ++nextSeq_, h, std::move(cancelled)});
}

bool DelayAwaiter::await_suspend(std::coroutine_handle<> h) {
    auto* e = Engine::current();
    // Returning false continues the coroutine at once, and await_resume() then sees the flag and
    // throws TaskCancelled.
    if (!e || e->scheduler().shuttingDown()) {
        *cancelled = true;
        return false;
    }
    e->scheduler().addDelay(e->clocks().realUs + ms * 1000, h, cancelled);
    return true;
}

void Scheduler::runTimers() {
    auto& clocks = Engine::get().clocks();
    ++passDepth_;
    // Delayed calls made before this pass that are due, in due order.
    std::uint64_t seqLimit = nextSeq_;
    std::vector<std::size_t> dueIdx;
    for (std::size_t i = 0; i < invokes_.size(); ++i)
        if (!invokes_[i].cancelled && invokes_[i].seq <= seqLimit && invokes_[i].dueGameUs <= clocks.gameUs)
            dueIdx.push_back(i);
    std::sort(dueIdx.begin(), dueIdx.end(), [&](auto a, auto b) {
        return std::tie(invokes_[a].dueGameUs, invokes_[a].seq) < std::tie(invokes_[b].dueGameUs, invokes_[b].seq);
    });
    // The calls are tracked by sequence number and looked up afresh each time, because a called
    // method may add entries or clear the list.
    std::vector<std::uint64_t> dueSeqs;
    for (auto i : dueIdx) dueSeqs.push_back(invokes_[i].seq);
    for (auto seq : dueSeqs) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [seq](auto& e) { return e.seq == seq; });
        if (it == invokes_.end() || it->cancelled) continue;
        Component* host = it->host.get();
        // Copied because the call may reallocate invokes_, leaving the iterator dangling while the
        // name is still needed for the log.
        std::string method = it->method;
        // Updated before the call so that a cancel made inside it sticks. The next time builds on
        // the due time, not on now: due at 1,000,000 with a repeat of 300,000 and run at 1,016,000
        // gives 1,300,000.
        if (it->repeatUs > 0) it->dueGameUs += it->repeatUs;
        else it->cancelled = true;
        if (!host) {
            it->cancelled = true;
            continue;
        }
        const MethodInfo* m = host->typeInfo().findMethod(method);
        try {
            if (m) m->call(*host, Arg::none());
        } catch (const std::exception& ex) {
            log::error("Exception in delayed call " + method + ": " + ex.what(), host);
        }
    }

    stepDueRoutines(false);

    // Task delays due now, in due order.
    std::vector<DelayEntry> ready;
    // Due entries leave delays_ before any is resumed, since a resumed task may add a new delay to
    // the same list.
    for (auto it = delays_.begin(); it != delays_.end();) {
        if (it->dueRealUs <= clocks.realUs) {
            ready.push_back(*it);
            it = delays_.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(ready.begin(), ready.end(),
              [](auto& a, auto& b) { return std::tie(a.dueRealUs, a.seq) < std::tie(b.dueRealUs, b.seq); });
    for (auto& d : ready) d.h.resume();

    --passDepth_;
    sweep();
}

void Scheduler::runEndOfFrame() {
    ++passDepth_;
    stepDueRoutines(true);
    --passDepth_;
    sweep();
}

// Steps the routines that existed when the pass began; a host that is gone
// or inactive ends its routine here.
void Scheduler::stepDueRoutines(bool endOfFrame) {
    // start() adds to addedRoutines_ and sweeping is held back during the pass, so indexes below n
    // keep their entries.
    std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped) continue;
        Component* host = e.host.get();
        if (!host || !host->gameObject().activeInHierarchy()) {
            finish(e);
            continue;
        }
        if (due(e, endOfFrame)) step(e);
    }
}

void Scheduler::shutdown() {
    if (shuttingDown_) return;
    shuttingDown_ = true;
    for (auto* list : {&routines_, &addedRoutines_})
        for (auto& e : *list) finish(*e);
    routines_.clear();
    addedRoutines_.clear();
    invokes_.clear();
    // Waiting tasks resume with TaskCancelled so their frames unwind.
    while (!delays_.empty() || !completionWaits_.empty()) {
        // Batches are moved out because a resumed task may touch these lists again; the outer loop
        // repeats until both are empty.
        auto batch = std::move(delays_);
        delays_.clear();
        for (auto& d : batch) {
            *d.cancelled = true;
            d.h.resume();
        }
        auto waits = std::move(completionWaits_);
        completionWaits_.clear();
        for (auto& w : waits) {
            auto state = w.lock();
            if (!state) continue;
            std::coroutine_handle<> h;
            {
                // The lock must be released before resuming, as Completion::await_resume() takes
                // the same mutex. Taking the handle out also keeps a later complete() from
                // resuming it again.
                std::lock_guard l(state->m);
                h = std::exchange(state->waiter, {});
            }
            if (h) h.resume();  // no value: the await throws TaskCancelled
        }
    }
}

void Scheduler::addCompletionWait(std::weak_ptr<task_detail::CompletionWait> wait) {
    // Waits that ended (completed, or their state dropped) are swept now and then.
    if (completionWaits_.size() >= pruneCompletionsAt_) {
        std::erase_if(completionWaits_, [](const auto& w) {
            auto s = w.lock();
            if (!s) return true;
            std::lock_guard l(s->m);
            return !s->waiter;
        });
        // Doubling keeps the scan cost low per added wait: 100 survivors put the next scan at 200,
        // while 10 put it at 64.
        pruneCompletionsAt_ = std::max<std::size_t>(64, 2 * completionWaits_.size());
    }
    // Added after the scan, which would drop it: Completion::await_suspend() stores the waiter
    // only after registering.
    completionWaits_.push_back(std::move(wait));
}

}  // namespace engine
