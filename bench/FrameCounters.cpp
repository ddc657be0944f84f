/*
 * Replaces the plain and nothrow operator new so that each call ticks one atomic counter, and
 * reads the kernel's count of instructions retired by the calling thread. Both guards take their
 * starting point when constructed and write a per-iteration figure into the benchmark's counters
 * when destroyed, so they must outlive the loop but not the state.
 */
#include "FrameCounters.h"

#include <linux/perf_event.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define SR_CALLGRIND 1
#endif

namespace {
std::atomic<std::uint64_t> g_allocations{0};

// A request for 0 bytes asks malloc for 1, since malloc(0) may return null and would pass for a
// failure.
void* counted(std::size_t n) {
    // Relaxed order is enough, as only the total matters and no other data is published through
    // it.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// A loop that never ran reports 0 instead of dividing by zero; 1200 allocations over 400
// iterations give 3.
double perIteration(const benchmark::State& state, double n) {
    return state.iterations() ? n / double(state.iterations()) : 0.0;
}
}  // namespace

// The default deletes free() what these malloc().
void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}

std::uint64_t allocationsSoFar() { return g_allocations.load(std::memory_order_relaxed); }

AllocationCount::~AllocationCount() {
    // The right side is evaluated first, so the total is read before the new counter entry can
    // allocate.
    state_.counters["allocs_per_frame"] = perIteration(state_, double(allocationsSoFar() - start_));
}

InstructionCount::InstructionCount(benchmark::State& state, std::string name)
    : state_(state), name_(std::move(name)) {
#ifdef SR_CALLGRIND
    // Under callgrind (scripts/bench --instructions) the loop's instructions
    // are dumped with its name and iterations; the script divides.
    if (RUNNING_ON_VALGRIND) {
        CALLGRIND_ZERO_STATS;
        return;
    }
#endif
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    // Created stopped, so the setup is not counted; enabling it is the constructor's last step.
    attr.disabled = 1;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // This thread only: the stand-ins' workers are not the frame.
    fd_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ < 0) return;
    ioctl(fd_, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd_, PERF_EVENT_IOC_ENABLE, 0);
}

InstructionCount::~InstructionCount() {
#ifdef SR_CALLGRIND
    if (RUNNING_ON_VALGRIND) {
        const std::string label = name_ + " iterations=" + std::to_string(state_.iterations());
        CALLGRIND_DUMP_STATS_AT(label.c_str());
        return;
    }
#endif
    if (fd_ < 0) return;
    // Stopped before the read, which keeps the reporting below out of the figure.
    ioctl(fd_, PERF_EVENT_IOC_DISABLE, 0);
    std::uint64_t n = 0;
    if (read(fd_, &n, sizeof n) == sizeof n) state_.counters["instructions_per_frame"] = perIteration(state_, double(n));
    close(fd_);
}
