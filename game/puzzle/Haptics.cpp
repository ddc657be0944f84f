/*
 * Tallies pulse requests in an atomic counter, so concurrent calls lose none.
 */
#include "game/puzzle/Haptics.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> pulses{0};
}

void Haptics::LightImpact() { ++pulses; }
std::uint64_t Haptics::LightImpactCount() { return pulses.load(); }
