#pragma once
// The ad events of the direct path and the controller: the paid-value
// "ad_impression" goes straight to the analytics SDK; the one-parameter and
// click events go through the framework's wrappers, which hold them until
// the framework's remote fetch has succeeded.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/state/AdEnums.h"

namespace ad_events {

// Through KORM::FirebaseManager::LogEventWithOneParam.
void oneParam(const std::string& eventName);
// KORM::FirebaseManager::LogEventClickAds then LogEventAdsClicks.
void clicks(AD_TYPE type, std::string_view network);
// "ad_impression" with "ad_platform" = "Admob", "value" and "currency"
// (app-open, banner and native paid values).
void impression(std::int64_t valueMicros, const std::string& currency);
// The same with "ad_source" = "Admob", "ad_unit_name" and "ad_format"
// between the platform and the value (interstitial and rewarded paid values).
void impression(std::int64_t valueMicros, const std::string& currency, const std::string& unitId,
                const std::string& format);

}  // namespace ad_events
