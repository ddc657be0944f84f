#pragma once
// The framework's preference keys.

namespace KORM {

struct CONSTANT {
    static constexpr const char* LANGUAGE_ID = "LAN";     // stored LanguageName index
    static constexpr const char* RATE_CHECK = "RATE";     // 1 once the rate-us prompt was offered
    static constexpr const char* FORCE_UPDATE = "FORCE_UPDATE";
};

}  // namespace KORM
