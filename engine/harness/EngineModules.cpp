#include "engine/harness/EngineModules.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SdlWindow.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {
void registerTextReaders() {
    static std::once_flag once;
    // RichText is a Text, so one reader covers both kinds.
    std::call_once(once, [] {
        addTextReader([](const GameObject& go) -> std::optional<std::string> {
            if (auto* t = go.getComponent<Text>()) return t->text();
            return std::nullopt;
        });
    });
}
}  // namespace

void installEngineModules(Engine& engine, const std::filesystem::path& contentDir, const HarnessOptions& options) {
    registerTextReaders();
    scene::setContentRoot(contentDir);
    scene::installSceneLoader();
    // The services would start on first use; starting them here, before any
    // scene exists, hooks them into the frame in the same order every run.
    Physics2D::get();
    UiRuntime::ensure();
    TweenService::get();
    PlatformOptions platform;
    platform.headless = options.headless;
    installPlatformServices(engine, platform);
    // A window captures what it shows; without one the software renderer
    // draws the UI as it stands.
    if (options.headless) setScreenshotHook(makeOffscreenCapture());
}

std::unique_ptr<Presenter> makePlatformPresenter() { return std::make_unique<SdlWindow>(); }

}  // namespace engine
