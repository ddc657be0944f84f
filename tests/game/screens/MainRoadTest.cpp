// The main road on the shipped "Gameplay" scene and rooms: a fresh profile
// plays rooms 1 to 7 by touch, and the preference store and the analytics
// file say what happened.
#include <gtest/gtest.h>

#include <fstream>

#include "LevelFixture.h"
#include "engine/core/Find.h"
#include "game/framework/KORM3rdLib.h"
#include "game/framework/RateController.h"

namespace level_test {
namespace {

class MainRoadTest : public LevelFixture {
protected:
    void openGameplay() {
        loadScene("Gameplay");
        gm = GameManager::Instance();
        ui = UIController::Existing();
        adManager = KORM::AdManager::Existing();
        analyticsManager = FirebaseAnalyticsManager::Existing();
        ASSERT_TRUE(gm && ui && adManager && analyticsManager);
        timeText = ui->timeText.get();
        playButton = ui->demoUI->getComponentInChildren<engine::Button>(true);
        ASSERT_NE(playButton, nullptr);
        // A first launch asks for a language first.
        if (engine::Button* ok = boundTo("ClosePopUp")) tapButton(*ok);
        step(2);
    }
    // The active button whose scene-bound call is the method.
    static engine::Button* boundTo(const std::string& method) {
        for (auto* b : engine::findObjectsOfType<engine::Button>())
            for (const auto& call : b->onClick.persistentCalls())
                if (call.method == method) return b;
        return nullptr;
    }
    // The menu's play button starts the highest room reached.
    void playFromMenu() {
        engine::Button* play = boundTo("Play");
        ASSERT_NE(play, nullptr);
        waitUntilReachable(*play);  // the transition curtain hides itself
        tapButton(*play);
        step(2);
    }
    void popupGo(int index) {
        ASSERT_TRUE(shown(ui->popTutorials[index]));
        auto& go = *ui->popTutorials[index]->getComponentInChildren<engine::Button>();
        waitUntilReachable(go);
        tapButton(go);
        step();
    }
    // Three real seconds after the third level start the rate-us prompt
    // freezes the game; its no-thanks button comes a little later.
    void declineRatePrompt() {
        auto* root = KORM::KORM3rdLib::Existing();
        ASSERT_NE(root, nullptr);
        engine::GameObject* popup = root->_popupRate.get();
        ASSERT_NE(popup, nullptr);
        for (int i = 0; i < 300 && !popup->activeInHierarchy(); ++i) step();
        ASSERT_TRUE(popup->activeInHierarchy());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        const std::string clock = timerText();
        auto& noThanks = *popup->getComponent<KORM::RateController>()->_noThankButton->getComponent<engine::Button>();
        for (int i = 0; i < 300 && !noThanks.gameObject().activeInHierarchy(); ++i) step();
        waitUntilReachable(noThanks);
        tapButton(noThanks);
        step();
        EXPECT_FALSE(popup->activeInHierarchy());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(timerText(), clock) << "the clock stood still while the prompt showed";
    }
    void next() {
        ASSERT_TRUE(shown(ui->victoryCanvas));
        waitUntilReachable(*ui->justNextButton);
        tapButton(ui->justNextButton);
        step(2);
    }
    std::vector<nlohmann::json> fileLines() {
        std::vector<nlohmann::json> lines;
        std::ifstream in(dataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
};

TEST_F(MainRoadTest, AFreshProfilePlaysRoomsOneToSeven) {
    openGameplay();
    ASSERT_EQ(PlayerData::HighestRoom(), 1);

    // Room 1: every sticker by hand; its first completion gives a hint.
    playFromMenu();
    ASSERT_EQ(gm->CurrentRoomID, 1);
    winRoom();
    EXPECT_EQ(PlayerData::HintNumber(), 1);
    next();

    // Room 2 with the hint from stock; the MyWorld popup takes the victory screen's place.
    ASSERT_EQ(gm->CurrentRoomID, 2);
    closePreview();
    waitUntilReachable(*ui->hintButton);
    tapButton(ui->hintButton);
    EXPECT_EQ(PlayerData::HintNumber(), 0);
    EXPECT_TRUE(ui->IsUsedHint());
    placeAll();
    waitForLevelEnd();
    EXPECT_EQ(PlayerData::MagnetNumber(), 1);
    popupGo(0);
    EXPECT_TRUE(shown(ui->mainMenuCanvas));
    playFromMenu();  // before the tour's panel comes, three seconds later

    // Room 3 with the magnet from stock: two stickers fly home, then the clock runs out.
    ASSERT_EQ(gm->CurrentRoomID, 3);
    EXPECT_EQ(timerText(), "03:00");
    closePreview();
    tapButton(ui->magnetButton);
    EXPECT_EQ(PlayerData::MagnetNumber(), 0);
    const int stickers = trayCount();
    dropAnywhere();
    dropAnywhere();
    EXPECT_EQ(trayCount(), stickers - 2);
    declineRatePrompt();
    waitSeconds(181);
    ASSERT_TRUE(shown(ui->loseCanvas));
    EXPECT_EQ(timerText(), "00:00");
    EXPECT_FALSE(ui->IsMagnetActive());
    tapButton(ui->replayButtons[1]);  // try again
    step(2);
    ASSERT_EQ(gm->CurrentRoomID, 3);
    EXPECT_EQ(timerText(), "03:00");
    winRoom();
    next();

    // Room 4, then room 5 with the big-map popup.
    ASSERT_EQ(gm->CurrentRoomID, 4);
    winRoom();
    next();
    ASSERT_EQ(gm->CurrentRoomID, 5);
    winRoom();
    popupGo(1);
    EXPECT_TRUE(shown(ui->mainMenuCanvas));
    // The big-map tour's panel dims the menu three seconds later; it takes no
    // taps, so the first touch, on the play button, closes it and starts room 6.
    waitSeconds(3.6);
    ASSERT_TRUE(shown(ui->tutorPanelBigMap));
    playFromMenu();
    EXPECT_FALSE(shown(ui->tutorPanelBigMap));
    EXPECT_TRUE(ui->isTutorBigmap) << "the tour waits for the map";

    // Room 6 gives a time freeze, which opens at room 7.
    ASSERT_EQ(gm->CurrentRoomID, 6);
    winRoom();
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), 1);
    next();
    ASSERT_EQ(gm->CurrentRoomID, 7);
    EXPECT_TRUE(ui->timeFreezeButton->interactable());
    winRoom();
    ASSERT_TRUE(shown(ui->victoryCanvas));
    tapButton(ui->backToMainMenuButtons[0]);
    step(2);

    // What the next launch finds in the store.
    reopenPrefs();
    EXPECT_EQ(prefs().getFloat("Gold"), 700.0f);
    EXPECT_EQ(prefs().getInt("HintNumber"), 0);
    EXPECT_EQ(prefs().getInt("MagnetNumber"), 0);
    EXPECT_EQ(prefs().getInt("TimeFreezeNumber"), 1);
    EXPECT_EQ(prefs().getInt("HighestRoom"), 8);
    EXPECT_EQ(prefs().getInt("IsFirstTimeComplete"), 0);
    EXPECT_EQ(prefs().getInt("LevelForShowRate"), 8);  // eight level starts
    EXPECT_EQ(prefs().getInt("RATE"), 1);
    const std::string records = prefs().getString("RoomData");
    EXPECT_NE(records.find(R"({"RoomID":2,"Attempts":2})"), std::string::npos) << records;
    EXPECT_NE(records.find(R"({"RoomID":6,"Attempts":1})"), std::string::npos) << records;

    // And the analytics file, event by event.
    const std::vector<std::string> road = {
        "level_start 1", "level_complete 1", "level_start 2", "level_complete 2", "level_quit 2",
        "level_start 3", "level_fail 3",     "level_start 3", "level_complete 3", "level_start 4",
        "level_complete 4", "level_start 5", "level_complete 5", "level_quit 5",  "level_start 6",
        "level_complete 6", "level_start 7", "level_complete 7", "level_quit 7"};
    EXPECT_EQ(levelEvents(), road);
    const auto lines = fileLines();
    const auto memory = sdk::Analytics::instance().events();
    ASSERT_EQ(lines.size(), memory.size());
    std::vector<std::string> fromFile;
    for (const auto& line : lines) {
        const std::string name = line["name"];
        if (name.rfind("level_", 0) == 0)
            fromFile.push_back(name + " " + std::to_string(line["params"][0][2].get<int>()));
    }
    EXPECT_EQ(fromFile, road);
    EXPECT_EQ(lines[0]["name"], "last_login_time");
    EXPECT_EQ(lines[1]["name"], "session_start");
    EXPECT_EQ(lines[1]["params"][0], nlohmann::json::parse(R"(["source","string","app"])"));
    int ends = 0;
    for (const auto& line : lines) ends += line["name"] == "session_end";
    EXPECT_EQ(ends, 1);  // about 30 s in, nothing marked an interaction since
    for (const auto& line : lines) {
        if (line["name"] == "level_fail") {
            EXPECT_EQ(line["params"], nlohmann::json::parse(
                                          R"([["level_index","long",3],["time_spent","double",0.0],["attempts","long",1]])"));
        }
    }
}

TEST_F(MainRoadTest, TheAnalyticsFileHoldsOneTypedEventALine) {
    openGameplay();
    playFromMenu();
    winRoom();
    tapButton(ui->backToMainMenuButtons[0]);
    step();
    const auto lines = fileLines();
    const auto memory = sdk::Analytics::instance().events();
    ASSERT_EQ(lines.size(), memory.size());
    ASSERT_EQ(lines.size(), 5u);
    const char* names[] = {"last_login_time", "session_start", "level_start", "level_complete", "level_quit"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(names[i]);
        const auto& line = lines[i];
        EXPECT_EQ(line.size(), 3u);
        EXPECT_EQ(line["name"], names[i]);
        EXPECT_EQ(line["time"], memory[i].time);
        // Headless runs start their wall clock at 2026-01-05 09:00 UTC.
        EXPECT_EQ(line["time"].get<std::string>().substr(0, 14), "2026-01-05T09:");
        EXPECT_EQ(line["time"].get<std::string>().size(), 20u);
        ASSERT_EQ(line["params"].size(), memory[i].params.size());
        for (std::size_t k = 0; k < memory[i].params.size(); ++k) {
            EXPECT_EQ(line["params"][k][0], memory[i].params[k].key);
            EXPECT_EQ(line["params"][k][1], memory[i].params[k].typeName());
        }
    }
    EXPECT_EQ(lines[3]["params"][0], nlohmann::json::parse(R"(["level_index","long",1])"));
    EXPECT_EQ(lines[3]["params"][1][2], 300.0);  // rooms 1 and 2 keep their full time
    EXPECT_EQ(lines[0]["params"][0][2], lines[0]["time"]);
}

TEST_F(MainRoadTest, TheSecondBonusTimeButtonSitsOnTheLoseScreenOnly) {
    openGameplay();
    ASSERT_EQ(ui->skipButtons.size(), 2u);
    auto under = [](engine::GameObject& go, engine::GameObject* parent) {
        for (engine::GameObject* g = &go; g; g = g->parent())
            if (g == parent) return true;
        return false;
    };
    EXPECT_TRUE(under(ui->skipButtons[1]->gameObject(), ui->loseCanvas.get()));
    EXPECT_FALSE(under(ui->skipButtons[0]->gameObject(), ui->loseCanvas.get()));
    PlayerData::SetHighestRoom(3);
    playFromMenu();
    closePreview();
    EXPECT_TRUE(shown(ui->skipButtons[0]));
    EXPECT_FALSE(shown(ui->skipButtons[1]));
}

}  // namespace
}  // namespace level_test
