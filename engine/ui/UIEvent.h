#pragma once
// A UI callback list in two parts: persistent calls bound in scene files
// (target object, component type, method by name, optional fixed argument)
// and listeners added by code. invoke() runs the persistent calls first, then
// the code listeners as they stood at the start, so a listener may add or
// remove listeners (or destroy the button) safely. An exception thrown by one
// listener is logged and the others still run.
#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace engine {

class GameObject;

// One scene-bound call. With no fixed argument and a method taking one, an
// event that carries a value (a slider's float, a toggle's bool) passes it.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;  // type name; empty: the first component that has the method
    std::string method;
    Arg arg;                // Kind::None: no fixed argument
    // Object argument kept as a handle so a destroyed object reads null.
    Ref<GameObject> objectArg;
};

namespace detail {
// Calls one persistent call; `dynamicArg` is the event's own value (Kind::None
// when the event carries none). Logs and returns false when the target, the
// component or the method cannot be found or the argument does not fit.
bool invokePersistent(const PersistentCall& call, const Arg& dynamicArg);
void logListenerException(const char* what, const std::string& where);

template <class A>
Arg toArg(const A& v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return Arg::ofBool(v);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return Arg::ofInt(static_cast<int>(v));
    else if constexpr (std::is_floating_point_v<D>) return Arg::ofFloat(static_cast<float>(v));
    else if constexpr (std::is_convertible_v<D, std::string>) return Arg::ofString(std::string(v));
    else if constexpr (std::is_convertible_v<D, Object*>) return Arg::ofObject(v);
    else return Arg::none();
}
}  // namespace detail

class UIEventBase {
public:
    // --- persistent (scene-bound) calls ----------------------------------
    void addPersistentCall(PersistentCall call) { persistent_.push_back(std::move(call)); }
    const std::vector<PersistentCall>& persistentCalls() const { return persistent_; }
    std::size_t persistentCallCount() const { return persistent_.size(); }
    // Used by the scene field reader, which sizes the list before binding.
    std::vector<PersistentCall>& persistentCallsForLoading() { return persistent_; }

protected:
    std::vector<PersistentCall> persistent_;
};

template <class... Args>
class UIEvent : public UIEventBase {
public:
    using Fn = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Adds a code listener; the token removes it again.
    Token addListener(Fn fn) { return addEntry(nullptr, std::move(fn)); }
    // A listener owned by an object: skipped once the owner is destroyed.
    Token addListener(const Object* owner, Fn fn) { return addEntry(owner, std::move(fn)); }
    void removeListener(Token t) {
        if (!listeners_) return;
        writable().erase(std::remove_if(listeners_->begin(), listeners_->end(), [t](const Entry& e) { return e.token == t; }),
                         listeners_->end());
    }
    // Removes the code listeners only; scene-bound calls stay.
    void removeAllListeners() {
        if (listeners_ && !listeners_->empty()) listeners_ = std::make_shared<std::vector<Entry>>();
    }
    std::size_t listenerCount() const { return listeners_ ? listeners_->size() : 0; }

    void invoke(Args... args) {
        // The code listeners are shared with the running invoke and copied
        // only when one changes them meanwhile, so an invoke allocates
        // nothing. Scene-bound calls are fixed once loaded; walked by index
        // over the count at the start, one added meanwhile waits.
        const std::shared_ptr<const std::vector<Entry>> listeners = listeners_;
        Arg dyn = Arg::none();
        if constexpr (sizeof...(Args) == 1) dyn = detail::toArg(args...);
        const std::size_t persistentCount = persistent_.size();
        for (std::size_t i = 0; i < persistentCount && i < persistent_.size(); ++i) {
            try {
                detail::invokePersistent(persistent_[i], dyn);
            } catch (const std::exception& ex) {
                logPersistentException(i, ex.what());
            } catch (...) {
                logPersistentException(i, "unknown exception");
            }
        }
        if (!listeners) return;
        for (const auto& e : *listeners) {
            if (e.hasOwner && (e.owner.expired() || static_cast<const Object*>(e.ownerPtr)->isDestroyed())) continue;
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                detail::logListenerException(ex.what(), "code listener");
            } catch (...) {
                detail::logListenerException("unknown exception", "code listener");
            }
        }
    }

private:
    struct Entry {
        Token token = 0;
        bool hasOwner = false;
        std::weak_ptr<const Object> owner;
        const Object* ownerPtr = nullptr;
        Fn fn;
    };
    void logPersistentException(std::size_t i, const char* what) const {
        if (i < persistent_.size())
            detail::logListenerException(what, persistent_[i].component + "." + persistent_[i].method);
        else
            detail::logListenerException(what, "scene call");
    }
    // The list to change: copied first while an invoke is walking it.
    std::vector<Entry>& writable() {
        if (!listeners_) listeners_ = std::make_shared<std::vector<Entry>>();
        else if (listeners_.use_count() > 1) listeners_ = std::make_shared<std::vector<Entry>>(*listeners_);
        return *listeners_;
    }
    Token addEntry(const Object* owner, Fn fn) {
        Entry e;
        const Token token = ++nextToken_;
        e.token = token;
        if (owner) {
            e.hasOwner = true;
            e.owner = owner->weak_from_this();
            e.ownerPtr = owner;
        }
        e.fn = std::move(fn);
        writable().push_back(std::move(e));
        return token;
    }
    std::shared_ptr<std::vector<Entry>> listeners_;
    Token nextToken_ = 0;
};

// Scene field reader: an array of persistent calls,
//   [{"target": <object ref>, "component": "GameManager", "method": "PlayGame", "arg": 3}]
// "arg" may be a number (int when whole), a bool, a string or an object
// reference; "argType" ("int", "float", "bool", "string", "object") forces
// the kind. Replaces the persistent calls; code listeners are untouched.
void readPersistentCalls(const nlohmann::json& j, UIEventBase& ev, FieldContext& ctx);

template <class... Args>
void readField(const nlohmann::json& j, UIEvent<Args...>& ev, FieldContext& ctx) {
    readPersistentCalls(j, ev, ctx);
}
void readField(const nlohmann::json& j, UIEvent<>& ev, FieldContext& ctx);

}  // namespace engine
