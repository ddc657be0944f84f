#pragma once
// The rate-us popup: one to five stars; submitting a high rating (or without
// choosing) opens the store page. However the popup closes, the game's time
// runs again.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace KORM {

class RateController : public engine::Component {
    SR_COMPONENT(RateController)
public:
    // Scene data.
    float _delayTimeShowNoButton = 0;  // real-time seconds before no-thanks shows
    engine::Ref<engine::GameObject> _noThankButton;
    engine::Ref<engine::Transform> _starManTrans;  // one child per star, left to right

    std::vector<engine::Ref<engine::GameObject>> _starManager;  // each star's filled picture
    int _starRate = 5;  // 5: no star chosen
    engine::RoutineHandle _waitShowNoThank;

    // A star button was tapped; star is that button's object.
    void ClickChoose(engine::GameObject* star);
    void SubmitRate();
    void OpenUrl();
    void ResetTimeScale();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine showNoThankLater();
};

}  // namespace KORM
