#include "game/puzzle/MyWorldManager.h"

#include "engine/core/TypeBuilder.h"
#include "game/framework/Debug.h"

SR_REGISTER(MyWorldManager, engine::Component, "MyWorldManager") {
    t.method("SetUpItemsOnFirst", &MyWorldManager::SetUpItemsOnFirst);
}

void MyWorldManager::awake() {
    NewestSingleton::awake();
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
}

void MyWorldManager::SetUpItemsOnFirst() { Debug::LogCheck("log check MyWorld set up (no catalogue yet)"); }
