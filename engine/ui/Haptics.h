#pragma once
// Stand-in for the haptics library's preset patterns. Nothing vibrates on
// our machines; every request is counted so the game's rules can be checked.
#include <string_view>

namespace engine {

enum class HapticType { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

class Haptics {
public:
    static void play(HapticType t);
    static void lightImpact() { play(HapticType::LightImpact); }
    static void mediumImpact() { play(HapticType::MediumImpact); }
    static void heavyImpact() { play(HapticType::HeavyImpact); }
    static void selection() { play(HapticType::Selection); }
    static void success() { play(HapticType::Success); }
    static void warning() { play(HapticType::Warning); }
    static void failure() { play(HapticType::Failure); }

    static int count(HapticType t);
    static int total();
    // The latest request (Selection when none was made).
    static HapticType last();
    // Forgets the counts (tests start from zero).
    static void reset();
    static std::string_view name(HapticType t);
};

}  // namespace engine
