/*
 * Keeps a list of callbacks per string key and calls them in the order they were added. Each
 * operation returns the observer itself, so calls can be chained.
 */
#include "game/framework/Observer.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace KORM {

SR_REGISTER(Observer, engine::Component, "KORM.Observer") {}

Observer& Observer::Subcribe(std::string_view key, Listener callback) {
    auto it = Listeners.find(key);
    // The map's transparent comparator lets find take the string_view, so a std::string is built
    // only for a new key.
    if (it == Listeners.end()) it = Listeners.emplace(std::string(key), std::vector<Listener>{}).first;
    it->second.push_back(std::move(callback));
    return *this;
}

Observer& Observer::UnSubcribe(std::string_view key, const Listener& callback) {
    auto it = Listeners.find(key);
    if (it == Listeners.end()) return *this;
    auto& list = it->second;
    auto pos = std::find(list.begin(), list.end(), callback);
    // One registration goes per call: a callback added twice still runs once afterwards.
    if (pos != list.end()) list.erase(pos);
    return *this;
}

Observer& Observer::Notify(std::string_view key, const std::any& data) {
    auto it = Listeners.find(key);
    if (it == Listeners.end()) return *this;
    // A listener may subscribe or unsubscribe while we run: go over a copy.
    const std::vector<Listener> listeners = it->second;
    // Because of the copy, a listener removed during this round is still called in it, and one
    // added waits for the next.
    for (const auto& listener : listeners) {
        if (!listener) continue;
        try {
            listener(data);
        } catch (const std::exception& ex) {
            engine::log::error(fmt::format("[3rdLib]====> Notify action on key {0} error: {1} <====", key, ex.what()));
        } catch (...) {
            engine::log::error(
                fmt::format("[3rdLib]====> Notify action on key {0} error: {1} <====", key, "unknown exception"));
        }
    }
    return *this;
}

}  // namespace KORM
