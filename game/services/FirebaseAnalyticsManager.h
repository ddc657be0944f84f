#pragma once
// Filled by the analytics issue: for now each event is logged and nothing is sent.
#include <string>

#include "game/framework/Singleton.h"

class FirebaseAnalyticsManager : public KORM::NewestSingleton<FirebaseAnalyticsManager> {
    SR_COMPONENT(FirebaseAnalyticsManager)
public:
    void LogLevelStart(int level);
    void LogLevelComplete(int level, float timeSpent);
    void LogLevelFail(int level, float timeSpent, int attempts);
    void LogLevelQuit(int level, float timeSpent);
    void LogLastLoginTime();
    void StartNewSession(const std::string& source);
};
