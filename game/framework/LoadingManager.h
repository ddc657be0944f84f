#pragma once
// A self-contained loading bar: fills over a set time of game time, can be
// cut short once every done-condition is met, and calls back when full.
// Nothing in the game drives it; it runs wherever a scene holds it.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/framework/Singleton.h"

namespace KORM {

class LoadingManager : public Singleton<LoadingManager> {
    SR_COMPONENT(LoadingManager)
public:
    using DoneCallback = std::function<void(const std::vector<bool>&)>;

    // Scene data.
    bool _isUseLoading = true;  // the authoring-time preview only
    bool _isLoadingAutoStart = true;
    float _maxTimeLoading = 0;  // seconds for the bar to fill; 0.2 after a forced stop
    int _numberCondition = 0;
    engine::Ref<engine::GameObject> _loadingPopUp;
    engine::Ref<engine::Slider> _loading;  // maximum expected to be 100
    engine::Ref<engine::Text> _loadingText;

    std::vector<bool> _conditionDone;
    std::vector<DoneCallback> _onDone;  // run in the order added
    float _loadingMaxvalue = 0;         // what the bar gains over _maxTimeLoading

    // Starts (or restarts) the bar; onDone may be empty.
    LoadingManager& Init(DoneCallback onDone);
    LoadingManager& AddOnDoneLoading(DoneCallback callback);
    LoadingManager& DoneCondition(int id);
    // The remainder fills in 0.2 seconds.
    LoadingManager& StopLoading();

    void start() override;
    void update() override;

private:
    void onValueChanged(float value);
};

}  // namespace KORM
