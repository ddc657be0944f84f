#include "engine/harness/EngineModules.h"

#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/demo/DemoController.h"
#include "engine/harness/demo/DemoDraggable.h"
#include "engine/harness/demo/DemoDropZone.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/Presenter.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SdlWindow.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

// Work-around for the build: modules are meant to be linked whole so every
// component type's registrar runs, but the repeated --whole-archive link
// options get de-duplicated and only the first library of a target is
// linked whole. Naming every engine component type here (this file is
// always linked: the harness calls it) pulls each registrar in. Remove it
// once the linking is fixed.
using TypeFn = const TypeInfo& (*)();
const TypeFn kEngineComponentTypes[] = {
    &BoxCollider2D::staticType, &TweenAnimation::staticType, &Button::staticType, &Canvas::staticType,
    &CanvasScaler::staticType, &ContentSizeFitter::staticType, &EventSystem::staticType,
    &GraphicRaycaster::staticType, &GridLayoutGroup::staticType, &Image::staticType, &LayoutElement::staticType,
    &HorizontalLayoutGroup::staticType, &VerticalLayoutGroup::staticType, &ParticleSystem::staticType,
    &RawImage::staticType, &RectMask2D::staticType, &Mask::staticType, &RichText::staticType,
    &ScrollRect::staticType, &SkeletonGraphic::staticType, &Slider::staticType, &Text::staticType,
    &Toggle::staticType, &DemoController::staticType, &DemoDraggable::staticType, &DemoDropZone::staticType,
};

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
    for (TypeFn type : kEngineComponentTypes) type();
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
