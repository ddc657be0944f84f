#include "game/ads/AdEvents.h"

#include <fmt/format.h>

#include "game/framework/Debug.h"
#include "game/services/FirebaseManager.h"
#include "sdk/analytics/Analytics.h"

namespace ad_events {

namespace {
// Other singletons this file reaches.
KORM::FirebaseManager* wrappers() { return KORM::FirebaseManager::Existing(); }
sdk::Analytics& sdkAnalytics() { return sdk::Analytics::instance(); }

// Paid values come in millionths of the currency unit.
double units(std::int64_t micros) { return static_cast<double>(micros) / 1'000'000.0; }
}  // namespace

// Without the framework's manager the wrappers have nowhere to go; the
// event is lost, as it would be after the wrappers' fetch gate timed out.
void oneParam(const std::string& eventName) {
    if (auto* firebase = wrappers()) firebase->LogEventWithOneParam(eventName);
    else Debug::LogWarning(fmt::format("[Ads] no analytics wrappers for {}", eventName));
}

void clicks(AD_TYPE type, std::string_view network) {
    auto* firebase = wrappers();
    if (!firebase) return;
    firebase->LogEventClickAds(type, std::string(network));
    firebase->LogEventAdsClicks(type, std::string(network));
}

void impression(std::int64_t valueMicros, const std::string& currency) {
    sdkAnalytics().logEvent(
        "ad_impression", {{"ad_platform", std::string("Admob")}, {"value", units(valueMicros)}, {"currency", currency}});
}

void impression(std::int64_t valueMicros, const std::string& currency, const std::string& unitId,
                const std::string& format) {
    sdkAnalytics().logEvent("ad_impression", {{"ad_platform", std::string("Admob")},
                                              {"ad_source", std::string("Admob")},
                                              {"ad_unit_name", unitId},
                                              {"ad_format", format},
                                              {"value", units(valueMicros)},
                                              {"currency", currency}});
}

}  // namespace ad_events
