#pragma once
// An empty scene singleton: a scene that holds one gets a registered
// instance that does nothing else.
#include "game/framework/Singleton.h"

class TimeManager : public KORM::Singleton<TimeManager> {
    SR_COMPONENT(TimeManager)
};
