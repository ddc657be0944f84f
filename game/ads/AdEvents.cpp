#include "game/ads/AdEvents.h"

#include <fmt/format.h>

#include "game/framework/Debug.h"
#include "game/services/FirebaseManager.h"
#include "sdk/analytics/Analytics.h"

namespace ad_events {

namespace {
// Paid values come in millionths of the currency unit.
double units(std::int64_t micros) { return static_cast<double>(micros) / 1'000'000.0; }
}  // namespace

void oneParam(const std::string& eventName) {
    // TODO(ads): KORM::FirebaseManager::LogEventWithOneParam once the wrappers land.
    Debug::Log(fmt::format("[3rdLib]==> LogEvent {} <==", eventName));
}

void clicks(AD_TYPE type, std::string_view network) {
    // TODO(ads): KORM::FirebaseManager::LogEventClickAds / LogEventAdsClicks once the wrappers land.
    Debug::Log(fmt::format("[Ads] click {} {}", toString(type), network));
}

void impression(std::int64_t valueMicros, const std::string& currency) {
    sdk::Analytics::instance().logEvent(
        "ad_impression", {{"ad_platform", std::string("Admob")}, {"value", units(valueMicros)}, {"currency", currency}});
}

void impression(std::int64_t valueMicros, const std::string& currency, const std::string& unitId,
                const std::string& format) {
    sdk::Analytics::instance().logEvent("ad_impression", {{"ad_platform", std::string("Admob")},
                                                          {"ad_source", std::string("Admob")},
                                                          {"ad_unit_name", unitId},
                                                          {"ad_format", format},
                                                          {"value", units(valueMicros)},
                                                          {"currency", currency}});
}

}  // namespace ad_events
