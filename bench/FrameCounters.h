#pragma once
// What a benchmark loop's frames cost beyond their time: the heap
// allocations they make (a steady frame should make none) and the user-space
// instructions they retire, which a noisy machine does not blur. The
// instruction figure is left out where the kernel refuses the counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <utility>

// Every operator new of the benchmark binary counts here.
std::uint64_t allocationsSoFar();

// Counts the allocations of the benchmark loop it spans (allocs_per_frame).
class AllocationCount {
public:
    explicit AllocationCount(benchmark::State& state) : state_(state), start_(allocationsSoFar()) {}
    ~AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

// Counts the user-space instructions of the loop it spans
// (instructions_per_frame), the benchmark's own loop included (a few per
// iteration).
class InstructionCount {
public:
    // name labels the loop's figure under callgrind.
    InstructionCount(benchmark::State& state, std::string name);
    ~InstructionCount();
    InstructionCount(const InstructionCount&) = delete;
    InstructionCount& operator=(const InstructionCount&) = delete;

private:
    benchmark::State& state_;
    std::string name_;
    int fd_ = -1;
};

// Both, for a frame loop.
struct FrameCounters {
    FrameCounters(benchmark::State& state, std::string name) : allocations(state), instructions(state, std::move(name)) {}
    AllocationCount allocations;
    InstructionCount instructions;
};
