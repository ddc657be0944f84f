/*
 * Takes one snapshot of glibc's heap counters through mallinfo2; on glibc older than 2.33, or
 * another C library, every figure stays zero.
 */
#include "game/framework/MemoryFigures.h"

#include <malloc.h>

MemoryFigures MemoryFigures::read() {
    MemoryFigures m;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 mi = mallinfo2();
    m.totalAllocated = mi.uordblks + mi.hblkhd;
    m.totalReserved = mi.arena + mi.hblkhd;
    m.unusedReserved = mi.fordblks;
    m.heapSize = mi.arena;
    m.heapUsed = mi.uordblks;
#endif
    return m;
}
