#include "engine/harness/EngineModules.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/Presenter.h"
#include "engine/scene/ContentRoot.h"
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
    // The UI's layout and pointer dispatch hook into the frame here, before
    // any scene exists, so the first frame already sees them.
    UiRuntime::ensure();
}

std::unique_ptr<Presenter> makePlatformPresenter() { return nullptr; }

}  // namespace engine
