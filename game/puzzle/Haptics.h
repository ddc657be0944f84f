#pragma once
// The light haptic tick of a sticker pick-up and placement. Desktop builds
// have no vibration motor, so a pulse is counted and logged; a phone build
// routes the same call to its motor.
#include <cstdint>

namespace Haptics {
void LightImpact();
// Pulses requested since start (tests read it).
std::uint64_t LightImpactCount();
}  // namespace Haptics
