#pragma once
// The consent step of the first launch, on the consent-management SDK: the
// consent information is updated, the form is loaded and shown when the SDK
// says it is required, and the caller hears back through its callback when
// the update or the form failed, or when ads may be requested. When ads may
// not be requested nothing reports back.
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
    // The end of the form step (shown or not required): an error text, or none.
    void OnConsentFormDone(std::optional<std::string> formError);

    bool _isDebug = false;
    std::vector<std::string> _testDeviceIds;
    Action _callback;
    Action _pauseFunc;
    Action _resumeFunc;

    friend struct UMPManagerFields;
};
