#pragma once
// Helpers shared by the AdManager*.cpp files (not for other code).
#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "game/ads/AdManager.h"
#include "game/framework/Debug.h"
#include "game/state/AdEnums.h"
#include "game/services/FirebaseManager.h"
#include "sdk/mediation/MediationSdk.h"

namespace KORM::admanager {

// The analytics wrappers (in AdManager.cpp): every wrapped event goes through
// the framework's remote-configuration manager, which holds it until its
// fetch has succeeded.
FirebaseManager* analytics();
void oneParamEvent(const std::string& name);
void adEvent(AD_TYPE type, AD_STATE state, const std::string& network);
void clickEvents(AD_TYPE type, const std::string& network);

inline bool isBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// 2, 4, 8, 16, 32, then 64 seconds for every further failure.
inline float backoffSeconds(int failures) { return float(1 << std::clamp(failures, 0, 6)); }

inline const char* boolText(bool b) { return b ? "True" : "False"; }

inline std::string errorCodeName(const sdk::mediation::ErrorInfo& error) {
    return std::string(sdk::mediation::toString(error.Code));
}

// Subscribes a handler of the manager to an SDK event. Handlers are never
// removed; one that outlives its manager finds it gone and does nothing.
template <class... Args, class... Params>
void listen(AdManager& manager, sdk::Signal<Args...>& signal, void (AdManager::*handler)(Params...)) {
    engine::Ref<AdManager> self(&manager);
    signal += [self, handler](Args... args) {
        if (auto* m = self.get()) (m->*handler)(args...);
    };
}

// A caller's callback: an exception it throws is logged with the guard's
// text and the caller carries on.
template <class F, class... Args>
bool invokeGuarded(const F& callback, std::string_view guardText, Args&&... args) {
    if (!callback) return true;
    try {
        callback(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception& e) {
        Debug::LogError(std::string(guardText) + e.what() + " <==");
    } catch (...) {
        Debug::LogError(std::string(guardText) + "unknown exception <==");
    }
    return false;
}

// One-shot: taken out before the call, so it is cleared whatever happens
// and a callback that asks for a new ad does not find itself still stored.
template <class F, class... Args>
void invokeOnce(F& slot, std::string_view guardText, Args&&... args) {
    F callback = std::exchange(slot, F{});
    invokeGuarded(callback, guardText, std::forward<Args>(args)...);
}

}  // namespace KORM::admanager
