#pragma once
// Small enumerations shared across the game's folders.
#include <string_view>

// How a MyWorld catalogue entry is unlocked.
enum class UnlockType {
    Free = 0,
    Gold = 1,
    Ad = 2,
};

// The language index stored under "LAN"; the member names are also the
// column names of the language table.
enum class LanguageName {
    EN = 0,
    PO = 1,
    HI = 2,
    SP = 3,
};

// The member name, or "" for a value outside the members.
constexpr std::string_view toString(LanguageName language) {
    switch (language) {
        case LanguageName::EN: return "EN";
        case LanguageName::PO: return "PO";
        case LanguageName::HI: return "HI";
        case LanguageName::SP: return "SP";
    }
    return "";
}

constexpr std::string_view toString(UnlockType type) {
    switch (type) {
        case UnlockType::Free: return "Free";
        case UnlockType::Gold: return "Gold";
        case UnlockType::Ad: return "Ad";
    }
    return "";
}
