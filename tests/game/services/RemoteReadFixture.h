#pragma once
// The objects the remote read runs on, as the loading scene holds them: the
// ad controller, and the framework root with the mediation manager and the
// remote-configuration manager below it. The stand-in's script is set before
// the first frame; the controller's first frame starts the read.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/harness/TestHarness.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/framework/FrameworkStart.h"
#include "game/framework/KORM3rdLib.h"
#include "game/services/FirebaseManager.h"
#include "game/state/Common.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace remote_test {

using Utilities::Common;

// Which framework children the scene has.
struct Parts {
    bool adManager = true;
    bool firebase = true;
};

// A captured log line, exactly.
inline bool hasLine(const std::string& line) {
    for (const auto& e : engine::log::captured())
        if (e.text == line) return true;
    return false;
}

class RemoteReadFixture : public engine::testing::HarnessFixture {
protected:
    void setUpGame(engine::Harness&) override { KORM::StartFramework(); }
    void SetUp() override {
        resetStatics();
        HarnessFixture::SetUp();
        engine::log::clearCaptured();
    }
    void TearDown() override {
        HarnessFixture::TearDown();
        resetStatics();
    }
    static void resetStatics() {
        Utilities::CommonFields::resetAll();
        Advertisements::moreGamesInit = false;
        Advertisements::more_games_icons.clear();
        sdk::Analytics::instance().clear();
    }

    // The objects; the first frame of the controller comes with the next step.
    void build(Parts parts = {}) {
        ads = &engine::GameObject::create("Advertisements").addComponent<Advertisements>();
        auto& root = engine::GameObject::create("KORM3rdLib");
        korm = &root.addComponent<KORM::KORM3rdLib>();
        if (parts.adManager) mediation = &engine::GameObject::create("AdManager", &root).addComponent<KORM::AdManager>();
        if (parts.firebase)
            firebase = &engine::GameObject::create("FirebaseManager", &root).addComponent<KORM::FirebaseManager>();
    }
    static void script(sdk::RemoteConfigScript s) { sdk::RemoteConfig::instance().setScript(std::move(s)); }
    static sdk::RemoteConfigScript values(std::map<std::string, std::string> v) {
        return sdk::RemoteConfigScript::answering(std::move(v));
    }
    // Everything answered at once: the start routine's second, then the
    // worker answers handed over.
    void settle() {
        for (int i = 0; i < 8; ++i) waitForWorkers();
    }
    // Builds the objects and runs the launch's read to its end.
    void readWith(sdk::RemoteConfigScript s, Parts parts = {}) {
        script(std::move(s));
        launch(parts);
    }
    // The same on the script already set.
    void launch(Parts parts = {}) {
        build(parts);
        step();
        settle();
        waitReal(1.1);
        settle();
        // A scripted latency (the shipped file has one) runs on from here.
        waitReal(0.5);
        settle();
    }

    Advertisements* ads = nullptr;
    KORM::KORM3rdLib* korm = nullptr;
    KORM::AdManager* mediation = nullptr;
    KORM::FirebaseManager* firebase = nullptr;
};

}  // namespace remote_test
