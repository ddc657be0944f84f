#pragma once
// The ad controller on its own: the controller, the mediation manager and the
// framework's analytics manager on objects of a scene, run headless at the
// fixed step on the stand-in SDKs. Settings start from their compiled-in
// values; a test sets the remote ones it needs, as the remote read would.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/TestHarness.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/services/FirebaseManager.h"
#include "game/state/Common.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/common/Services.h"

namespace ads_test {

class ControllerFixture : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        Utilities::CommonFields::resetAll();
        Advertisements::TYPE_REWARD = 0;
        Advertisements::count_time_countdown_inters_myworld = 0;
        Advertisements::start_countdown_show_inters_myworld = false;
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
        engine::log::clearCaptured();
    }
    void TearDown() override {
        engine::Time::setTimeScale(1);
        HarnessFixture::TearDown();
        Utilities::CommonFields::resetAll();
        Advertisements::TYPE_REWARD = 0;
        Advertisements::start_countdown_show_inters_myworld = false;
    }

    // The managers start on the next frame.
    void build() {
        ads = &engine::GameObject::create("Advertisements").addComponent<Advertisements>();
        mediation = &engine::GameObject::create("AdManager").addComponent<KORM::AdManager>();
        engine::GameObject::create("FirebaseManager").addComponent<KORM::FirebaseManager>();
        step();
    }

    sdk::Services& services() { return sdk::Services::get(); }
    sdk::ServicePlan& plan() { return services().plan(); }
    // Frames until every stand-in answer due has been handed over.
    void settle() {
        ASSERT_TRUE(services().settle([this] {
            step();
            return true;
        }));
    }
    // The direct network started and its first loads answered.
    void startDirect() {
        ads->InitAdmob();
        settle();
        waitReal(0.6);  // the rewarded start-up's half-second delay
        settle();
    }

    // A wrapper event was asked for (the wrappers log each call at once).
    bool wrapperEvent(const std::string& name) const {
        return logContains("[3rdLib]==> LogEvent " + name + " <==");
    }
    std::size_t impressions() const { return sdk::Analytics::instance().events("ad_impression").size(); }

    Advertisements* ads = nullptr;
    KORM::AdManager* mediation = nullptr;
};

}  // namespace ads_test
