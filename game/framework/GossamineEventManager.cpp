/*
 * Keeps three maps keyed by event name: listener lists, the latest data and the latest sender.
 * Posting with data or a sender stores it first and then runs the listeners, which read it back
 * through the getters. Lists are held by shared pointer so that a delayed post can keep its list
 * through the wait. The maps have no lock, so calls must not overlap between threads.
 */
#include "game/framework/GossamineEventManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Task.h"

namespace Gossamine {

namespace {
// The list is taken by value, so the waiting task shares ownership and the list survives its
// removal from the map. The function pointer is passed in because invoke is private to the class.
engine::Task<> invokeLater(std::shared_ptr<GossamineEventManager::ListenerList> list, std::int64_t ms,
                           void (*invoke)(const std::shared_ptr<GossamineEventManager::ListenerList>&)) {
    co_await engine::Delay(ms);
    invoke(list);
}
}  // namespace

// A function-local static is built on first use, so static initialisers elsewhere may already
// register listeners. std::less<> lets find take a string_view without building a string.
std::map<std::string, GossamineEventManager::ListPtr, std::less<>>& GossamineEventManager::listeners() {
    static std::map<std::string, ListPtr, std::less<>> m;
    return m;
}
std::map<std::string, std::any, std::less<>>& GossamineEventManager::storage() {
    static std::map<std::string, std::any, std::less<>> m;
    return m;
}
std::map<std::string, std::any, std::less<>>& GossamineEventManager::senders() {
    static std::map<std::string, std::any, std::less<>> m;
    return m;
}

void GossamineEventManager::invoke(const ListPtr& list) {
    // Callbacks added while these run wait for the next post.
    const ListenerList snapshot = *list;
    for (const auto& cb : snapshot)
        if (cb) cb();
}

void GossamineEventManager::StartListening(std::string_view eventName, Action callBack) {
    auto& m = listeners();
    auto it = m.find(eventName);
    if (it == m.end()) it = m.emplace(std::string(eventName), std::make_shared<ListenerList>()).first;
    // Duplicates are kept: a callback added twice runs twice per post and needs two StopListening
    // calls.
    it->second->push_back(std::move(callBack));
}

void GossamineEventManager::StopListening(std::string_view eventName, const Action& callBack) {
    auto& m = listeners();
    auto it = m.find(eventName);
    if (it == m.end()) return;
    auto& list = *it->second;
    // The last equal one, as removing from a multicast delegate does.
    auto pos = std::find(list.rbegin(), list.rend(), callBack);
    // A reverse iterator's base lies one past its element, hence the step before converting.
    // Removing A from [A, B, A] leaves [A, B]. An emptied list stays in the map.
    if (pos != list.rend()) list.erase(std::next(pos).base());
}

void GossamineEventManager::PostEvent(std::string_view eventName) {
    auto& m = listeners();
    auto it = m.find(eventName);
    if (it == m.end()) return;
    invoke(it->second);
}

void GossamineEventManager::PostEvent(std::string_view eventName, float delay) {
    auto& m = listeners();
    auto it = m.find(eventName);
    // Listeners are looked up now, not after the delay: if the event has no list yet, the post is
    // dropped even when one is added during the wait.
    if (it == m.end()) return;
    // Fractions of a millisecond are cut: 0.25 s waits 250 ms, while 0.0005 s gives 0 and runs
    // inside this call, as does a negative delay.
    const auto ms = static_cast<std::int64_t>(std::floor(double(delay) * 1000.0));
    if (ms <= 0) {
        invoke(it->second);
        return;
    }
    engine::forget(invokeLater(it->second, ms, &GossamineEventManager::invoke));
}

// A plain number as second argument selects the delay overload instead, since a numeric conversion
// ranks above one to std::any. Wrap it in std::any to send it as the sender.
void GossamineEventManager::PostEvent(std::string_view eventName, std::any sender) {
    senders()[std::string(eventName)] = std::move(sender);
    PostEvent(eventName);
}

void GossamineEventManager::PostEvent(std::string_view eventName, float delay, std::any sender) {
    // Stored at the time of the call, not after the delay. Another sender posted under the same
    // name during the wait replaces it, and the delayed listeners then see the newer one.
    senders()[std::string(eventName)] = std::move(sender);
    PostEvent(eventName, delay);
}

void GossamineEventManager::PostEventData(std::string_view eventName, std::any data) {
    // Stored even when nobody listens, so the data can still be read later with GetData.
    SetData(eventName, std::move(data));
    PostEvent(eventName);
}

void GossamineEventManager::PostEventData(std::string_view eventName, float delay, std::any data) {
    SetData(eventName, std::move(data));
    PostEvent(eventName, delay);
}

void GossamineEventManager::SetData(std::string_view eventName, std::any data) {
    storage()[std::string(eventName)] = std::move(data);
}

std::any GossamineEventManager::GetData(std::string_view eventName) {
    auto it = storage().find(eventName);
    return it == storage().end() ? std::any{} : it->second;
}

engine::GameObject* GossamineEventManager::GetDataSceneObject(std::string_view eventName) {
    std::any data = GetData(eventName);
    // A raw pointer may outlive its object, so it is checked with alive before being handed out.
    if (auto* p = std::any_cast<engine::GameObject*>(&data)) return engine::alive(*p) ? *p : nullptr;
    if (auto* r = std::any_cast<engine::Ref<engine::GameObject>>(&data)) return r->get();
    return nullptr;
}

int GossamineEventManager::GetDataInt(std::string_view eventName) {
    std::any data = GetData(eventName);
    // any_cast matches the exact type and does not convert: a stored float or long reads as 0
    // here. The float and bool getters follow the same rule.
    auto* v = std::any_cast<int>(&data);
    return v ? *v : 0;
}

float GossamineEventManager::GetDataFloat(std::string_view eventName) {
    std::any data = GetData(eventName);
    auto* v = std::any_cast<float>(&data);
    return v ? *v : 0.0f;
}

bool GossamineEventManager::GetDataBool(std::string_view eventName) {
    std::any data = GetData(eventName);
    auto* v = std::any_cast<bool>(&data);
    return v ? *v : false;
}

std::optional<std::string> GossamineEventManager::GetDataString(std::string_view eventName) {
    auto it = storage().find(eventName);
    if (it == storage().end()) return std::string();
    const std::any& data = it->second;
    if (!data.has_value()) return std::nullopt;
    if (auto* s = std::any_cast<std::string>(&data)) return *s;
    // A string literal put into std::any is held as const char*, so it needs its own case; a null
    // pointer counts as a stored null.
    if (auto* c = std::any_cast<const char*>(&data)) return *c ? std::optional<std::string>(*c) : std::nullopt;
    return std::string();
}

std::any GossamineEventManager::GetSender(std::string_view eventName) {
    auto it = senders().find(eventName);
    return it == senders().end() ? std::any{} : it->second;
}

void GossamineEventManager::StopAllListeners() {
    // Lists a delayed post still holds are emptied too.
    for (auto& [name, list] : listeners()) list->clear();
    listeners() = {};
}

// Tests for map entries, not callbacks: after the last callback of an event is removed this stays
// true until StopAllListeners. EventExists behaves alike.
bool GossamineEventManager::IsListening() { return !listeners().empty(); }

bool GossamineEventManager::EventExists(std::string_view eventName) {
    return listeners().find(eventName) != listeners().end();
}

}  // namespace Gossamine
