#pragma once
// The game's own analytics events: level start, complete, fail and quit, the
// login time, and sessions (a start event, an end event, and an end after
// 30 seconds of game time without an interaction mark). Events go out at
// once with typed parameters; nothing waits for the remote configuration.
#include <string>

#include "engine/core/Routine.h"
#include "game/framework/Singleton.h"

class FirebaseAnalyticsManager : public KORM::NewestSingleton<FirebaseAnalyticsManager> {
    SR_COMPONENT(FirebaseAnalyticsManager)
public:
    // Seconds of game time without an interaction mark that end a session,
    // and how often that is looked at.
    static constexpr float kInactivitySeconds = 30;
    static constexpr float kInactivityCheckSeconds = 5;

    void LogLevelStart(int level);
    void LogLevelComplete(int level, float timeSpent);
    void LogLevelFail(int level, float timeSpent, int attempts);
    void LogLevelQuit(int level, float timeSpent);
    // "timestamp": the current UTC time as yyyy-MM-ddTHH:mm:ssZ.
    void LogLastLoginTime();
    // Ends an open session first, then opens a new one with a fresh id.
    void StartNewSession(const std::string& source);
    // Sends "session_end" when a session is open; otherwise nothing.
    void EndSession();
    void UpdateInteractionTime();
    engine::Routine CheckInactivity();

    const std::string& SessionId() const { return sessionId; }
    bool SessionActive() const { return sessionActive; }

private:
    std::string sessionId;
    float sessionStartTime = 0;
    float lastInteractionTime = 0;
    bool sessionActive = false;
    engine::RoutineHandle inactivityCheck;
};
