/*
 * Creates the main-thread job queue first, then the host object for delayed callbacks.
 */
#include "game/framework/FrameworkStart.h"

#include "game/framework/CoroutinesCacheHelper.h"
#include "game/framework/MainThread.h"

namespace KORM {

void StartFramework() {
    MainThread::EnsureCreated();
    CoroutinesCacheHelper::Runner::Init();
}

}  // namespace KORM
