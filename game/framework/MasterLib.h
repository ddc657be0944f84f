#pragma once
// Starts the root object's child libraries, one after another or all at
// once, and reports when every one of them is done. Done reports that come
// from worker threads are handed to the main thread before they count.
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace KORM {

class KORM3rdLib;

class MasterLib : public engine::Component {
    SR_COMPONENT(MasterLib)
public:
    static MasterLib* Instant() { return instant.get(); }

    engine::Ref<KORM3rdLib> obrek3RdLib;
    bool _isInitByOrder = false;  // scene data
    std::vector<engine::Ref<engine::GameObject>> _doneLib;

    // onAllInitDone may be empty.
    void InitChildLib(std::function<void()> onAllInitDone);

    void awake() override;

private:
    void initByOrder(std::function<void()> onAllInitDone);
    void initAllAtOnce(std::function<void()> onAllInitDone);
    void startNext();
    // Runs fn on the main thread: now when already there, else next frame.
    static void onMainThread(std::function<void()> fn);

    std::deque<engine::Ref<engine::GameObject>> queue_;
    std::function<void()> onAllDoneByOrder_;
    static inline engine::Ref<MasterLib> instant;
};

}  // namespace KORM
