/*
 * Records haptic requests in process-wide atomic counters, one per type, plus the latest type; a
 * run state reset clears them all.
 */
#include "engine/ui/Haptics.h"

#include <array>
#include <atomic>

#include "engine/core/RunState.h"

namespace engine {

namespace {
// Must equal the number of HapticType values: a type beyond it is ignored by play and counted as
// 0.
constexpr std::size_t kTypes = 9;
std::array<std::atomic<int>, kTypes> g_counts{};
std::atomic<int> g_last{0};
}  // namespace

void Haptics::play(HapticType t) {
    // A negative value becomes huge when cast to unsigned, so the single upper bound check rejects
    // it too.
    auto i = std::size_t(t);
    if (i >= kTypes) return;
    ++g_counts[i];
    g_last = int(i);
}

int Haptics::count(HapticType t) {
    auto i = std::size_t(t);
    return i < kTypes ? g_counts[i].load() : 0;
}

int Haptics::total() {
    int n = 0;
    // Each counter is loaded separately, so a total taken during concurrent plays is not one
    // consistent snapshot.
    for (auto& c : g_counts) n += c.load();
    return n;
}

HapticType Haptics::last() { return HapticType(g_last.load()); }

void Haptics::reset() {
    for (auto& c : g_counts) c = 0;
    g_last = 0;
}
SR_RUN_STATE_RESET("the haptics record") { Haptics::reset(); }

std::string_view Haptics::name(HapticType t) {
    switch (t) {
        case HapticType::Selection: return "Selection";
        case HapticType::Success: return "Success";
        case HapticType::Warning: return "Warning";
        case HapticType::Failure: return "Failure";
        case HapticType::LightImpact: return "LightImpact";
        case HapticType::MediumImpact: return "MediumImpact";
        case HapticType::HeavyImpact: return "HeavyImpact";
        case HapticType::RigidImpact: return "RigidImpact";
        case HapticType::SoftImpact: return "SoftImpact";
    }
    return "Unknown";
}

}  // namespace engine
