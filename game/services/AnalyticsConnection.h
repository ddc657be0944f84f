#pragma once
// Points the analytics stand-in at the run's data dir (<data-dir>/analytics.jsonl)
// and at the engine's wall clock, so the file's time stamps follow the
// same clock as the rest of the run (fixed in headless runs).
#include <filesystem>
#include <string>

namespace analytics {

inline constexpr const char* kFileName = "analytics.jsonl";

void connect(const std::filesystem::path& dataDir);
// Stops writing the file (events are still kept in memory).
void disconnect();
// The engine's wall clock in UTC as yyyy-MM-ddTHH:mm:ssZ (the system clock
// when no engine runs).
std::string utcTimestamp();

}  // namespace analytics
