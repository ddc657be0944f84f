#pragma once
// Routines, delayed calls and task delays. Re-entrancy rules:
// - a routine or delayed call started during a pass is first considered in
//   the next frame's pass (its synchronous part runs at once);
// - stopping marks the entry and it is swept after the pass; a routine that
//   stops itself ends when its current step returns;
// - several delayed calls due in one frame fire in due order, ties in the
//   order they were made.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"

namespace engine {

class Component;

class Scheduler {
public:
    struct PendingInvoke {
        std::string method;
        std::string owner;
        std::int64_t dueGameUs;
    };

    ~Scheduler();

    RoutineHandle start(Component& host, Routine r);
    void stop(std::uint64_t id);
    void stopAll(const Component& host);
    bool isRunning(std::uint64_t id) const;
    std::size_t routineCount() const;

    void invoke(Component& host, std::string method, float delay, float repeat);
    void cancelInvoke(const Component& host, std::string_view method);  // empty: all
    bool isInvoking(const Component& host, std::string_view method) const;  // empty: any
    std::vector<PendingInvoke> pendingInvokes() const;

    void addDelay(std::int64_t dueRealUs, std::coroutine_handle<> h, std::shared_ptr<bool> cancelled);
    std::size_t pendingDelays() const { return delays_.size(); }
    // A task waiting on a Completion; resumed as cancelled at shutdown.
    void addCompletionWait(std::weak_ptr<task_detail::CompletionWait> wait);

    // Phase 8: delayed calls, routines, task delays.
    void runTimers();
    // Phase 11.
    void runEndOfFrame();
    // Engine shutdown: routines destroyed, task delays resumed as cancelled.
    void shutdown();

private:
    struct RoutineEntry {
        std::uint64_t id;
        Ref<Component> host;
        const Component* hostKey;
        Routine::Handle h;
        std::int64_t startGameUs = 0, startRealUs = 0;
        std::int64_t startFrame = 0;
        bool stopped = false;
        bool running = false;
    };
    struct InvokeEntry {
        std::uint64_t seq;
        Ref<Component> host;
        const Component* hostKey;
        std::string method;
        std::int64_t dueGameUs;
        std::int64_t repeatUs;  // <= 0: once
        bool cancelled = false;
    };
    struct DelayEntry {
        std::int64_t dueRealUs;
        std::uint64_t seq;
        std::coroutine_handle<> h;
        std::shared_ptr<bool> cancelled;
    };
    // Resumes one step; decides what the routine waits for next.
    void step(RoutineEntry& e);
    bool due(const RoutineEntry& e, bool endOfFrame) const;
    void finish(RoutineEntry& e);
    void stepDueRoutines(bool endOfFrame);
    void sweep();

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> addedRoutines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<DelayEntry> delays_;
    std::vector<std::weak_ptr<task_detail::CompletionWait>> completionWaits_;
    std::size_t pruneCompletionsAt_ = 64;
    std::uint64_t nextId_ = 0, nextSeq_ = 0;
    int passDepth_ = 0;
    bool shuttingDown_ = false;

public:
    bool shuttingDown() const { return shuttingDown_; }
};

}  // namespace engine
