#pragma once
// The framework's root object: screen-sleep and frame-rate settings at start,
// optionally kept across scene changes, the hidden four-finger gesture that
// reveals the debug console, the once-per-install rate-us popup, and the
// list of child-library objects the child-library start-up works through.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/Singleton.h"

namespace KORM {

class MasterLib;

class KORM3rdLib : public Singleton<KORM3rdLib> {
    SR_COMPONENT(KORM3rdLib)
public:
    // Scene data.
    bool _isShowDebug = false;
    bool _isDontDestroyOnLoad = false;
    engine::Ref<engine::GameObject> _notiDebug;
    int _devTapCount = 0;
    engine::Ref<engine::GameObject> _popupRate;
    std::vector<engine::Ref<engine::GameObject>> _childLibs;
    bool _isAutoInit = false;
    bool _isInitByOrder = false;
    engine::Ref<MasterLib> _masterLib;
    engine::Ref<engine::GameObject> _noInternetDebug;
    engine::Ref<engine::GameObject> _popupForceUpdate;
    engine::Ref<engine::Button> _forceUpdateBlackPanel;
    engine::Ref<engine::Button> _forceUpdateNo;
    bool is_check_internet = true;

    const std::vector<engine::Ref<engine::GameObject>>& ChildLibs() const { return _childLibs; }
    bool isAutoInit() const { return _isAutoInit; }
    bool isInitByOrder() const { return _isInitByOrder; }

    // Shows (true) or hides (false) the rate-us popup; showing is refused
    // once "RATE" is stored.
    void ShowPopUpRate(bool isShow);
    void GotoMarket();
    void CloseApplication();

    void start() override;
    void update() override;
};

}  // namespace KORM
