#pragma once
// The framework's remote-configuration manager. For now there is no cloud
// SDK: Init logs the request and reports done at once, and the fetch never
// succeeds, so the analytics wrappers' gate stays closed. The remote
// configuration code brings the dependency check, the fetch and the wrappers.
#include <atomic>
#include <functional>

#include "game/framework/IChildLib.h"
#include "game/framework/Singleton.h"

namespace KORM {

class FirebaseManager : public Singleton<FirebaseManager>, public IChildLib {
    SR_COMPONENT(FirebaseManager)
public:
    bool IsFetchDone() const { return _isFetchDone.load(); }

    void Init(std::function<void()> _onActionDone) override;

    void awake() override;

private:
    std::atomic<bool> _isFetchDone{false};
};

}  // namespace KORM
