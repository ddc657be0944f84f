#include "game/services/FirebaseAnalyticsManager.h"

#include <fmt/format.h>

#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

SR_REGISTER(FirebaseAnalyticsManager, engine::Component, "FirebaseAnalyticsManager") {}

void FirebaseAnalyticsManager::LogLevelStart(int level) {
    Debug::Log(fmt::format("[Analytics] level_start level_index={}", level));
}
void FirebaseAnalyticsManager::LogLevelComplete(int level, float timeSpent) {
    Debug::Log(fmt::format("[Analytics] level_complete level_index={} time_spent={}", level, timeSpent));
}
void FirebaseAnalyticsManager::LogLevelFail(int level, float timeSpent, int attempts) {
    Debug::Log(fmt::format("[Analytics] level_fail level_index={} time_spent={} attempts={}", level, timeSpent,
                           attempts));
}
void FirebaseAnalyticsManager::LogLevelQuit(int level, float timeSpent) {
    Debug::Log(fmt::format("[Analytics] level_quit level_index={} time_spent={}", level, timeSpent));
}
void FirebaseAnalyticsManager::LogLastLoginTime() { Debug::Log("[Analytics] last_login_time"); }
void FirebaseAnalyticsManager::StartNewSession(const std::string& source) {
    Debug::Log(fmt::format("[Analytics] session_start source={}", source));
}
