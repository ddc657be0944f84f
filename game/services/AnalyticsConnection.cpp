/*
 * Gives the analytics SDK a clock for its events and a file in the run's data directory. connect
 * sets the clock before the file; disconnect clears only the path, so the clock stays set.
 */
#include "game/services/AnalyticsConnection.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "sdk/analytics/Analytics.h"

namespace analytics {

namespace {
// The SDK objects this file reaches.
sdk::Analytics& sdkAnalytics() { return sdk::Analytics::instance(); }
}  // namespace

void connect(const std::filesystem::path& dataDir) {
    auto& a = sdkAnalytics();
    a.setClock(&utcTimestamp);
    a.setFile(dataDir / kFileName);
}

void disconnect() { sdkAnalytics().setFile({}); }

std::string utcTimestamp() {
    engine::Engine* e = engine::Engine::current();
    const auto now = e ? e->wallClock().utcNow() : std::chrono::system_clock::now();
    // The offset of 0 minutes keeps the fields in UTC, as the closing Z states.
    const engine::DateTime t = engine::WallClock::breakDown(now, 0);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

}  // namespace analytics
