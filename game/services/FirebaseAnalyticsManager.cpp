/*
 * Turns game moments into analytics events with typed parameters, sent to the SDK through one
 * helper, and tracks one session at a time. Starting a session stores its id and start time, then
 * launches a routine that polls for inactivity. Each interaction mark restarts that routine, and
 * both it and outside callers close the session through EndSession, whose active flag keeps the
 * end event from going out twice. Session times are game time, while the login stamp is UTC wall
 * time.
 */
#include "game/services/FirebaseAnalyticsManager.h"

#include <cstdint>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "game/services/AnalyticsConnection.h"
#include "sdk/analytics/Analytics.h"

SR_REGISTER(FirebaseAnalyticsManager, engine::Component, "FirebaseAnalyticsManager") {
    t.method("LogLevelStart", &FirebaseAnalyticsManager::LogLevelStart)
        .method("LogLastLoginTime", &FirebaseAnalyticsManager::LogLastLoginTime)
        .method("StartNewSession", &FirebaseAnalyticsManager::StartNewSession)
        .method("EndSession", &FirebaseAnalyticsManager::EndSession);
}

namespace {

// The SDK objects this file reaches.
sdk::Analytics& sdkAnalytics() { return sdk::Analytics::instance(); }

using Params = std::vector<sdk::AnalyticsParam>;

sdk::AnalyticsParam integer(const char* key, int value) { return {key, std::int64_t{value}}; }
sdk::AnalyticsParam number(const char* key, double value) { return {key, value}; }
sdk::AnalyticsParam text(const char* key, std::string value) { return {key, std::move(value)}; }

void send(const char* name, Params params) { sdkAnalytics().logEvent(name, std::move(params)); }

float gameTime() { return engine::Time::time(); }

}  // namespace

// --- level and login events ----------------------------------------------------------

void FirebaseAnalyticsManager::LogLevelStart(int level) { send("level_start", {integer("level_index", level)}); }

void FirebaseAnalyticsManager::LogLevelComplete(int level, float timeSpent) {
    send("level_complete", {integer("level_index", level), number("time_spent", timeSpent)});
}

void FirebaseAnalyticsManager::LogLevelFail(int level, float timeSpent, int attempts) {
    send("level_fail", {integer("level_index", level), number("time_spent", timeSpent), integer("attempts", attempts)});
}

void FirebaseAnalyticsManager::LogLevelQuit(int level, float timeSpent) {
    send("level_quit", {integer("level_index", level), number("time_spent", timeSpent)});
}

void FirebaseAnalyticsManager::LogLastLoginTime() {
    send("last_login_time", {text("timestamp", analytics::utcTimestamp())});
}

// --- sessions -----------------------------------------------------------------------------

void FirebaseAnalyticsManager::StartNewSession(const std::string& source) {
    // Must come before the new id and start time are stored, because the end event reports the old
    // ones.
    if (sessionActive) EndSession();
    sessionId = engine::newGuid();
    sessionStartTime = gameTime();
    sessionActive = true;
    send("session_start", {text("source", source), text("session_id", sessionId)});
    UpdateInteractionTime();
}

void FirebaseAnalyticsManager::EndSession() {
    if (!sessionActive) return;
    send("session_end", {number("duration", gameTime() - sessionStartTime), text("session_id", sessionId)});
    sessionActive = false;
}

void FirebaseAnalyticsManager::UpdateInteractionTime() {
    lastInteractionTime = gameTime();
    // The old routine is stopped first so that a single check runs at a time.
    stopRoutine(inactivityCheck);
    inactivityCheck = startRoutine(CheckInactivity());
}

// Looks again after each 5-second wait, so the session ends at the first look that finds 30
// seconds or more since the mark, and the reported duration includes that idle time. After an
// EndSession called elsewhere, the routine runs on and its own call does nothing.
engine::Routine FirebaseAnalyticsManager::CheckInactivity() {
    while (gameTime() - lastInteractionTime < kInactivitySeconds) co_await engine::wait::seconds(kInactivityCheckSeconds);
    EndSession();
}
