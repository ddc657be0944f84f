#pragma once
// Scene components of which one instance is meant to exist, reached through
// a static Instance(). The creation step (awake) registers the component;
// what happens to a duplicate is the policy:
//   KeepFirst    - the registered one stays; the newcomer destroys its own
//                  object (the framework's singletons, the ad controller);
//   ReplaceOlder - the newcomer takes over and destroys the older's object
//                  (most of the game's managers);
//   TakeOver     - the newcomer takes over the reference only.
// Destruction is the engine's deferred request, so whatever a deriving class
// runs after the base step still runs on a doomed duplicate; use
// isRegisteredInstance() to tell.
//
// A deriving class that overrides awake() calls the base's awake() first.
// Registration in the type registry is done by the deriving class with
// engine::Component as the registered base (this template adds no fields).
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/framework/Debug.h"

namespace KORM {

enum class SingletonPolicy { KeepFirst, ReplaceOlder, TakeOver };

template <class T, SingletonPolicy Policy>
class SingletonOf : public engine::Component {
public:
    // KeepFirst: the registered instance, or - logging the missing line - the
    // first active T in the loaded scenes (null when there is none), which is
    // registered from then on. Other policies: the registered instance or null.
    static T* Instance() {
        if (T* p = instance_.get()) return p;
        if constexpr (Policy == SingletonPolicy::KeepFirst) {
            Debug::LogError("==> Singleton doesnt exist!!! <==");
            instance_.reset(engine::findObjectOfType<T>());
            return instance_.get();
        } else {
            return nullptr;
        }
    }
    // The registered instance without searching or logging.
    static T* Existing() { return instance_.get(); }

    bool isRegisteredInstance() const { return instance_.get() == static_cast<const T*>(this); }

protected:
    void awake() override {
        T* self = static_cast<T*>(this);
        T* current = instance_.get();
        if (current && current != self) {
            if constexpr (Policy == SingletonPolicy::KeepFirst) {
                engine::destroy(&gameObject());
                return;
            } else if constexpr (Policy == SingletonPolicy::ReplaceOlder) {
                engine::destroy(&current->gameObject());
            }
        }
        instance_.reset(self);
    }

private:
    static inline engine::Ref<T> instance_;
};

// Class templates rather than aliases, so a deriving class can name its
// base's step as Singleton::awake() / NewestSingleton::awake().
// The framework's singleton: the first instance stays.
template <class T>
class Singleton : public SingletonOf<T, SingletonPolicy::KeepFirst> {};
// The game's managers: a newer instance replaces the older and destroys it.
template <class T>
class NewestSingleton : public SingletonOf<T, SingletonPolicy::ReplaceOlder> {};
// A newer instance takes over the reference; the older one lives on.
template <class T>
class TakeOverSingleton : public SingletonOf<T, SingletonPolicy::TakeOver> {};

}  // namespace KORM
