#pragma once
// The direct network stand-in's own state, owned by the running engine: the
// initialisation, the events-on-main-thread switch and the foreground
// notifier. Internal to sdk/admob.
#include <atomic>

#include "engine/core/Engine.h"
#include "sdk/admob/AdTypes.h"
#include "sdk/common/Services.h"
#include "sdk/common/Signal.h"

namespace sdk::admob::detail {

struct AdmobStandIn : engine::EngineService {
    AdmobStandIn();
    static AdmobStandIn& get();

    // Whether an answer of this thread kind goes to a worker (read when the
    // answer is raised, so the switch counts at that moment).
    bool onWorker(AnswerThread t) const {
        if (t == AnswerThread::Main) return false;
        if (t == AnswerThread::Worker) return true;
        return !mainThreadEvents.load();
    }

    std::atomic<bool> mainThreadEvents{false};
    std::atomic<bool> initialised{false};
    Signal<AppState> appStateChanged;
    bool wasPaused = false;
};

inline LoadAdError notInitialised() {
    LoadAdError e;
    e.code = 0;
    e.message = "Mobile Ads SDK is not initialized.";
    return e;
}

// "error 3 No fill." and the like, for the recorder.
std::string describe(const LoadOutcome& o);

}  // namespace sdk::admob::detail
