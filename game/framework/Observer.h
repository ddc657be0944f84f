#pragma once
// A string-keyed event bus. Listeners take one argument of any type
// (std::any); a listener that throws is reported to the engine's error log
// and the others still run.
#include <any>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/Callback.h"
#include "game/framework/Singleton.h"

namespace KORM {

class Observer : public Singleton<Observer> {
    SR_COMPONENT(Observer)
public:
    using Listener = Callback<const std::any&>;

    std::map<std::string, std::vector<Listener>, std::less<>> Listeners;

    Observer& Subcribe(std::string_view key, Listener callback);
    // Removes the first equal callback (same method on the same object).
    Observer& UnSubcribe(std::string_view key, const Listener& callback);
    Observer& Notify(std::string_view key, const std::any& data = {});
};

}  // namespace KORM
