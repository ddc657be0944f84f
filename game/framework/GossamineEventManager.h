#pragma once
// Gossamine, the small in-house utility library: a string-keyed event bus
// with per-event data and sender stores and delayed posting.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/framework/Callback.h"

namespace Gossamine {

class GossamineEventManager {
public:
    GossamineEventManager() = delete;

    using Action = KORM::Callback<>;
    // Listeners of one event, invoked together; a delayed post keeps the list
    // it took, so callbacks added during the wait run too.
    using ListenerList = std::vector<Action>;

    static void StartListening(std::string_view eventName, Action callBack);
    static void StopListening(std::string_view eventName, const Action& callBack);

    static void PostEvent(std::string_view eventName);
    // Delays are real time, whole milliseconds; under 1 ms posts at once.
    static void PostEvent(std::string_view eventName, float delay);
    static void PostEvent(std::string_view eventName, std::any sender);
    static void PostEvent(std::string_view eventName, float delay, std::any sender);
    static void PostEventData(std::string_view eventName, std::any data);
    static void PostEventData(std::string_view eventName, float delay, std::any data);

    // An empty std::any is the null object.
    static void SetData(std::string_view eventName, std::any data);
    static std::any GetData(std::string_view eventName);
    // A stored engine::GameObject* or Ref<GameObject>; null otherwise.
    static engine::GameObject* GetDataSceneObject(std::string_view eventName);
    static int GetDataInt(std::string_view eventName);
    static float GetDataFloat(std::string_view eventName);
    static bool GetDataBool(std::string_view eventName);
    // "" when absent or of another type; nullopt for a stored null.
    static std::optional<std::string> GetDataString(std::string_view eventName);
    static std::any GetSender(std::string_view eventName);

    static void StopAllListeners();
    static bool IsListening();
    static bool EventExists(std::string_view eventName);

private:
    using ListPtr = std::shared_ptr<ListenerList>;
    static std::map<std::string, ListPtr, std::less<>>& listeners();
    static std::map<std::string, std::any, std::less<>>& storage();
    static std::map<std::string, std::any, std::less<>>& senders();
    static void invoke(const ListPtr& list);
};

struct EventID {
    static constexpr const char* ONMONSTERKILLED = "OnMonsterKilled";
    static constexpr const char* ONSURVIVEDMINUTES = "OnSurvivedMinutes";
    static constexpr const char* ONBOSSKILLED = "OnBossKilled";
    static constexpr const char* ONINGAMELEVELREQUIRED = "OnIngameLevelRequired";
};

}  // namespace Gossamine
