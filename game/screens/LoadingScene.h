#pragma once
// The first scene's controller: keeps the screen awake, runs the consent
// step on the very first launch, starts both ad paths once the remote
// configuration has been read, may show the launch app-open ad, fills the
// loading bar over a fixed 15 seconds of game time and then lets "Gameplay"
// replace this scene. Its three routines live on this object, so they end
// with the scene: a launch whose remote read (or consent answer) comes too
// late starts no ad SDK at all.
#include <cstdint>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

class LoadingScene : public engine::Component {
    SR_COMPONENT(LoadingScene)
public:
    // Scene data.
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> loadingProgressBar;  // filled horizontally
    engine::Ref<engine::Transform> indicator;       // rides along the bar
    engine::Ref<engine::Image> backgroundImage;
    engine::Ref<engine::Transform> bgCanvas;        // its size sizes the background

    float currentLoadingTime = 0;
    float limitLoadingTime = 15;
    float loadingProgress = 0;
    int32_t appOpen = 0;
    std::shared_ptr<engine::AsyncOperation> asyncOperation;
    engine::RoutineHandle onWaitAOALoadGameplayCoroutine;

    // The bar is 790 units wide and centred, so the marker spans -395..395.
    static constexpr float kBarWidth = 790;

    void start() override;

    // The three routines.
    engine::Routine OnWaitInitAds();
    engine::Routine OnWaitAOALoadGameplay();
    engine::Routine LoadAsyncScene();

private:
    void startAdRoutines();
    void sizeBackground();
    void showProgress(float fill);
};
