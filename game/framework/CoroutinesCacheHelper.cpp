/*
 * Starts a small engine routine that waits for game time, real time or a condition, then runs the
 * caller's callback through finish. The public calls start their routines on one Runner component,
 * reached through bridge, which makes it if start-up has not. Its object is kept across scene
 * loads, so a pending wait outlives the scene that asked for it.
 */
#include "game/framework/CoroutinesCacheHelper.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "game/state/ObjectsTag.h"

SR_REGISTER(CoroutinesCacheHelper, engine::Component, "CoroutinesCacheHelper") {}
SR_REGISTER(CoroutinesCacheHelper::Runner, engine::Component, "CoroutinesCacheHelper.Runner") {}

namespace {

void finish(const std::function<void()>& callback, bool isStopOnLoadScene) {
    // The scene is checked when the wait ends, not when it was requested. A callback that comes
    // due in the main menu is dropped for good; one due in another scene still runs.
    if (isStopOnLoadScene && engine::SceneManager::activeSceneName() == ObjectsTag::MAINMENU) return;
    if (callback) callback();
}

// The callback is taken by value so the suspended routine owns it; a reference could dangle once
// the starting call returns.
engine::Routine afterGameTime(std::function<void()> callback, float waitTime, bool stop) {
    co_await engine::wait::seconds(waitTime);
    finish(callback, stop);
}

engine::Routine afterRealTime(std::function<void()> callback, float waitTime, bool stop) {
    co_await engine::wait::realtime(waitTime);
    finish(callback, stop);
}

engine::Routine afterCondition(std::function<void()> callback, std::function<bool()> condition, bool stop) {
    co_await engine::wait::until(condition);
    finish(callback, stop);
}

}  // namespace

void CoroutinesCacheHelper::Runner::Init() {
    // Repeated calls keep the first runner, so start-up and first use may both come here.
    if (CoroutineBridge) return;
    auto& go = engine::GameObject::create("[Coroutines Cache Helper]");
    CoroutineBridge.reset(&go.addComponent<Runner>());
    engine::dontDestroyOnLoad(&go);
}

CoroutinesCacheHelper::Runner& CoroutinesCacheHelper::bridge() {
    if (!Runner::CoroutineBridge) Runner::Init();
    return *Runner::CoroutineBridge.get();
}

void CoroutinesCacheHelper::RunCoroutine(std::function<void()> callback, float waitTime, bool isStopOnLoadScene) {
    bridge().startRoutine(afterGameTime(std::move(callback), waitTime, isStopOnLoadScene));
}

void CoroutinesCacheHelper::RunRealtimeCoroutine(std::function<void()> callback, float waitTime,
                                                 bool isStopOnLoadScene) {
    bridge().startRoutine(afterRealTime(std::move(callback), waitTime, isStopOnLoadScene));
}

void CoroutinesCacheHelper::RunCoroutine(std::function<void()> callback, std::function<bool()> condition,
                                         bool isStopOnLoadScene) {
    bridge().startRoutine(afterCondition(std::move(callback), std::move(condition), isStopOnLoadScene));
}
