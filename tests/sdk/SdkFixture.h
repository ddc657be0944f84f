#pragma once
// A headless run with the stand-in SDKs installed from the shipped default
// plan, an event system for taps, and helpers to wait for their answers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/EventSystem.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/Services.h"

namespace sdk::testing {

class SdkFixture : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        HarnessFixture::SetUp();
        if (HasFatalFailure()) return;
        services_ = &Services::install(engine(), {}, contentDir(), dataDir());
        auto& es = engine::GameObject::create("EventSystem");
        es.addComponent<engine::EventSystem>();
        engine::dontDestroyOnLoad(&es);
    }

    Services& services() { return *services_; }
    ServicePlan& plan() { return services_->plan(); }
    Recorder& recorder() { return services_->recorder(); }

    // Frames until every answer due has been heard (and worker answers ended).
    void settle() { ASSERT_TRUE(services_->settle([this] { return harness().frame(); })) << "answers never settled"; }
    // Frames until the condition holds (at most `frames`).
    template <class F>
    bool runUntil(F done, int frames = 2000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine().waitForWorkers();
            step();
        }
        return done();
    }
    bool cardShowing() { return services_->overlay().fullScreenShowing(); }
    void tapClose() { tap(overlay_paths::kClose); }

    // Where a handler ran.
    struct ThreadSeen {
        std::atomic<int> main{0}, worker{0};
        void note(engine::Engine& e) { (e.isMainThread() ? main : worker)++; }
    };

private:
    Services* services_ = nullptr;
};

}  // namespace sdk::testing
