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

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/GameManager.h"
#include "game/state/PlayerData.h"

namespace screens_test {

// The "Gameplay" scene as shipped, entered the way a later launch enters it
// (a language stored, so the picker closes at start) unless a test says otherwise.
class GameplayFixture : public ScreensFixture {
protected:
    void enter(int highestRoom = 1, bool languageChosen = true) {
        PlayerData::SetHighestRoom(highestRoom);
        if (languageChosen) prefs().setInt("LAN", 0);
        loadScene("Gameplay");
        step();  // layouts settle
    }
    UIController& ui() { return *UIController::Existing(); }
    GameManager& gm() { return *GameManager::Instance(); }
    bool shown(std::string_view path) { return find(path)->activeInHierarchy(); }
    bool interactable(std::string_view path) { return find(path)->getComponent<engine::Button>()->interactable(); }

    // Paths of the shipped scene.
    static constexpr const char* kHome = "Main Menu/Home";
    static constexpr const char* kRoomList = "Main Menu/Room List/Panel/Scroll/Viewport/Content/";
    static constexpr const char* kMyWorldButton = "Main Menu/Home/Features/MyWorld";
    static constexpr const char* kDailyButton = "Main Menu/Home/Features/Daily";
    static constexpr const char* kBigMapButton = "Main Menu/Home/Features/Big Map";

    // Opens the room list and starts room n from it; the curtain has gone when this returns.
    void playFromList(int n) {
        tap("Main Menu/Home/Main Buttons/Rooms");
        waitReal(0.4);
        tap(std::string(kRoomList) + "Room " + std::to_string(n));
        waitReal(0.7);
    }
    // Closes the level preview, as the player does before playing.
    void startLevel() {
        tap("Gameplay Canvas 1/Demo UI/Panel/Start");
        step();
    }
};

}  // namespace screens_test
