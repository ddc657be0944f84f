#pragma once
// Runs a callback later for code that is not attached to a scene object:
// after game-time seconds, after real-time seconds, or once a condition
// holds. The waits run on one kept runner object made at engine start
// (Runner::Init; made on first use if the app did not).
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoroutinesCacheHelper : public engine::Component {
    SR_COMPONENT(CoroutinesCacheHelper)
public:
    // With isStopOnLoadScene, a callback whose wait ends while the active
    // scene is "Main Menu" is not called.
    static void RunCoroutine(std::function<void()> callback, float waitTime, bool isStopOnLoadScene);
    static void RunRealtimeCoroutine(std::function<void()> callback, float waitTime, bool isStopOnLoadScene);
    static void RunCoroutine(std::function<void()> callback, std::function<bool()> condition,
                             bool isStopOnLoadScene);

    // The routines' host; no behaviour of its own.
    class Runner : public engine::Component {
        SR_COMPONENT(Runner)
    public:
        static inline engine::Ref<Runner> CoroutineBridge;
        // Makes the kept "[Coroutines Cache Helper]" object; the app calls it
        // at start-up, before the first scene loads.
        static void Init();
    };

private:
    static Runner& bridge();
};
