/*
 * Keeps the registered manager alive across scene loads, and has Init call its callback before
 * returning.
 */
#include "game/services/FirebaseManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

namespace KORM {

SR_REGISTER(FirebaseManager, engine::Component, "KORM.FirebaseManager") {}

void FirebaseManager::awake() {
    Singleton::awake();
    // An instance that is not the registered one must not be made persistent.
    if (!isRegisteredInstance()) return;
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void FirebaseManager::Init(std::function<void()> _onActionDone) {
    Debug::Log("[3rdLib]==> FirebaseManager Init requested <==");
    if (_onActionDone) _onActionDone();
}

}  // namespace KORM
