#pragma once
// The consent-management SDK stand-in: request parameters (under-age tag,
// debug geography, test device ids), the consent information update, the form
// loaded and shown when required, whether ads may be requested, and the
// user's choice kept in <data-dir>/consent.json across launches. Callbacks run
// on the plan's thread (main by default), always in a later frame.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk::consent {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2, RegulatedUSState = 3, Other = 4 };

struct ConsentDebugSettings {
    sdk::consent::DebugGeography DebugGeography = sdk::consent::DebugGeography::Disabled;
    std::vector<std::string> TestDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool TagForUnderAgeOfConsent = false;
    std::optional<sdk::consent::ConsentDebugSettings> ConsentDebugSettings;
};

struct FormError {
    int ErrorCode = 0;
    std::string Message;
};

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

class ConsentInformation {
public:
    using Callback = std::function<void(std::optional<FormError>)>;
    static void Update(const ConsentRequestParameters& request, Callback onUpdated);
    static ConsentStatus GetConsentStatus();
    static bool CanRequestAds();
    static bool IsConsentFormAvailable();
    // Forgets the stored choice (a test device's reset).
    static void Reset();
};

class ConsentForm {
public:
    // Shows the form when the last update said one is required and no choice
    // is stored; the callback hears an error or none, either way.
    static void LoadAndShowConsentFormIfRequired(ConsentInformation::Callback onDismissed);
};

}  // namespace sdk::consent
