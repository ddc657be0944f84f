#pragma once
// A headless run over the game's own content. Tests that follow the loading
// scene to its hand-over use a content copy whose "Gameplay" is a bare probe
// scene, so they watch the loading scene alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/TestHarness.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RecordingAudio.h"
#include "game/screens/UIController.h"
#include "game/state/Common.h"

namespace screens_test {

inline std::filesystem::path projectContent() {
#ifdef SR_SOURCE_DIR
    return std::filesystem::path(SR_SOURCE_DIR) / "content";
#else
    return "content";
#endif
}

class ScreensFixture : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        Utilities::CommonFields::resetAll();
        UIController::OnGoldChange.clear();
        HarnessFixture::SetUp();
        engine::log::clearCaptured();
    }
    void TearDown() override {
        HarnessFixture::TearDown();
        Utilities::CommonFields::resetAll();
    }

    std::string activeScene() const { return engine::SceneManager::activeSceneName(); }
    engine::RecordingAudio& recording() { return dynamic_cast<engine::RecordingAudio&>(engine::audio()); }
};

// The project's content with "Gameplay" replaced by an empty probe scene.
class LoadingOnlyFixture : public ScreensFixture {
protected:
    std::filesystem::path contentDir() const override {
        // Made once per test program and removed when it ends.
        struct Copy {
            std::filesystem::path dir;
            Copy() {
                dir = std::filesystem::temp_directory_path() / ("sr-loading-content-" + std::to_string(::getpid()));
                std::filesystem::remove_all(dir);
                std::filesystem::copy(projectContent(), dir, std::filesystem::copy_options::recursive);
                std::ofstream(dir / "scenes" / "Gameplay.json") << R"({"objects": [{"name": "Gameplay Probe"}]})";
            }
            ~Copy() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        };
        static const Copy copy;
        return copy.dir;
    }
};

}  // namespace screens_test
