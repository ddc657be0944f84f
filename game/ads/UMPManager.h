#pragma once
// The consent step of the first launch. For now there is no consent SDK: the
// consent-information update answers on the next frame with "no form
// required, ads may be requested", so the hooks run around an empty form
// step and the caller hears back. The advertising code brings the real
// update, the form and the debug settings.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/framework/Singleton.h"

class UMPManager : public KORM::TakeOverSingleton<UMPManager> {
    SR_COMPONENT(UMPManager)
public:
    using Action = std::function<void()>;

    // Each action may be empty.
    void InitUMP(Action callback, Action pauseFunc, Action resumeFunc);
    void Init();
    // The end of the consent-information update: an error text, or none.
    void OnConsentInfoUpdated(std::optional<std::string> consentError);
    void PauseGame();
    void ResumeGame();

    void awake() override;

private:
    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;
    Action _callback;
    Action _pauseFunc;
    Action _resumeFunc;

    friend struct UMPManagerFields;
};
