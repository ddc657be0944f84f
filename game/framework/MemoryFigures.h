#pragma once
// The memory figures the stats overlay shows, in bytes, from the C heap:
// allocated (in use), reserved (taken from the system), unused (reserved,
// free), and the main heap's size and the part of it in use.
#include <cstdint>

struct MemoryFigures {
    std::uint64_t totalAllocated = 0;
    std::uint64_t totalReserved = 0;
    std::uint64_t unusedReserved = 0;
    std::uint64_t heapSize = 0;
    std::uint64_t heapUsed = 0;

    static MemoryFigures read();
};
