#pragma once
// The mediation ad manager on the mediation SDK stand-in: the manager's
// object as the loading scene holds it (the main-thread queue, the
// framework's remote-configuration manager for the wrapped events), the
// remote read's mediation values set the way the read stores them, and the
// plan of the stand-in edited per test. Everything runs through frames.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/EventSystem.h"
#include "game/ads/AdManager.h"
#include "game/framework/MainThread.h"
#include "game/services/FirebaseManager.h"
#include "game/state/Common.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/common/Services.h"

namespace ads_test {

using Utilities::Common;

inline constexpr const char* kBannerUnit = "mx-banner";
inline constexpr const char* kInterUnit = "mx-inter";
inline constexpr const char* kRewardUnit = "mx-reward";
inline constexpr const char* kOpenUnit = "mx-open";

// The remote-configuration stand-in answers every fetch at once (so the
// analytics wrappers' gate opens once the framework's manager has fetched).
void answerRemoteFetches();

class MediationFixture : public engine::testing::HarnessFixture {
public:
    void SetUp() override {
        Utilities::CommonFields::resetAll();
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
        engine::log::clearCaptured();
        // Every load fills and every show is watched unless a test says otherwise.
        services().setPlan(sdk::ServicePlan::defaults());
        // The player closes full-screen ads with their close button.
        engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        auto& go = engine::GameObject::create("AdManager");
        go.addComponent<KORM::MainThread>();
        go.addComponent<KORM::FirebaseManager>();
        manager = &go.addComponent<KORM::AdManager>();
    }
    void TearDown() override {
        engine::Application::config().internet = true;
        HarnessFixture::TearDown();
        Utilities::CommonFields::resetAll();
    }

    sdk::Services& services() { return sdk::Services::get(); }
    sdk::AdSdkScript& mediationPlan() { return services().plan().mediation; }
    sdk::FormatScript& format(sdk::AdFormat f) { return mediationPlan().formats[f]; }
    // Queues load outcomes for a format (each load takes the next one).
    void loads(sdk::AdFormat f, std::vector<sdk::LoadOutcome> outcomes, std::optional<sdk::LoadOutcome> then = {}) {
        auto& s = format(f).all;
        for (auto& o : outcomes) s.loads.push_back(o);
        if (then) s.loadDefault = *then;
    }
    void shows(sdk::AdFormat f, std::vector<sdk::ShowOutcome> outcomes) {
        auto& s = format(f).all;
        for (auto& o : outcomes) s.shows.push_back(o);
    }
    static sdk::LoadOutcome noFill() { return sdk::LoadOutcome::error(204, "No fill"); }

    // What the remote read stores for the mediation path (every setting the
    // ad formats need switched on).
    void remoteRead() {
        Common::ads_banner_show = true;
        Common::ads_banner_id_max = kBannerUnit;
        Common::ads_inter_id_max = kInterUnit;
        Common::ads_reward_id_max = kRewardUnit;
        Common::ads_aoa_id_max = kOpenUnit;
        Common::ads_aoa_id_admob = "";
    }
    // The remote read, then the loading scene's Init once the manager has copied the ids.
    void startUp() {
        remoteRead();
        step();
        manager->Init(nullptr);
    }
    // Frames until the stand-in has nothing due (its answers come in later frames).
    void settle() {
        ASSERT_TRUE(services().settle([this] {
            step();
            return true;
        }));
    }

    std::size_t logCount(std::string_view needle) const {
        std::size_t n = 0;
        for (const auto& line : engine::log::captured())
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
    std::size_t sdkCalls(std::string_view name, std::string_view unit = {}) {
        return services().recorder().count(name, unit);
    }

    KORM::AdManager* manager = nullptr;
};

}  // namespace ads_test
