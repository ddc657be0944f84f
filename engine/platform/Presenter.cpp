/*
 * Keeps one process-wide screenshot hook, empty until somebody sets it and emptied again by the
 * run-state reset.
 */
#include "engine/platform/Presenter.h"

#include "engine/core/RunState.h"

namespace engine {

ScreenshotHook& screenshotHook() {
    static ScreenshotHook hook;
    return hook;
}
void setScreenshotHook(ScreenshotHook hook) { screenshotHook() = std::move(hook); }

SR_RUN_STATE_RESET("the screenshot hook") { setScreenshotHook({}); }

}  // namespace engine
