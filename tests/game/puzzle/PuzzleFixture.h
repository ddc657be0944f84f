#pragma once
// A gameplay screen built in code the way the "Gameplay" scene holds it: a
// canvas with an event system, the game manager with its room holder, the
// screen controller and the managers it calls. Rooms come from a small
// fixture file or from the shipped content.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/TestHarness.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsManager.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomFactory.h"
#include "game/puzzle/RoomTemplate.h"
#include "game/screens/AudioManager.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/UIController.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"

namespace puzzle_test {

// Six stickers on a 1000 x 1000 picture, far enough apart that a drag onto
// one never crosses another's square.
inline const char* kFixtureRoom = R"({
  "id": 1, "key": "room_fixture", "name": "Fixture Room",
  "picture": {"size": [1000, 1000], "background": {"top": "#FFEEDD", "bottom": "#DDCCBB"},
              "shapes": [{"shape": "rect", "rect": [-500, -500, 1000, 300], "color": "#AA8866"},
                         {"shape": "circle", "center": [300, 300], "radius": 80, "color": "#FFFFAA"},
                         {"emoji": "🪟", "pos": [0, 380], "size": 120}]},
  "stickers": [{"emoji": "🛋️", "pos": [-300, -250], "size": 160},
               {"emoji": "🪴", "pos": [300, -250], "size": 140, "tray": 0.9},
               {"emoji": "💡", "pos": [-300, 150], "size": 120, "tray": 1.0},
               {"emoji": "🖼️", "pos": [300, 100], "size": 120},
               {"emoji": "📚", "pos": [0, -100], "size": 110},
               {"emoji": "🕰️", "pos": [-50, 250], "size": 100}],
  "demo": "🛋️", "bg": {"top": "#FFFFFF", "bottom": "#EEEEFF"}
})";

inline std::shared_ptr<const RoomTemplate> fixtureTemplate(int id = 1, const std::string& name = "Fixture Room") {
    std::string text = kFixtureRoom;
    text.replace(text.find("\"id\": 1"), 7, "\"id\": " + std::to_string(id));
    text.replace(text.find("Fixture Room"), 12, name);
    std::string error;
    auto room = RoomFactory::parse(text, "fixture.json", &error);
    EXPECT_TRUE(room) << error;
    return room;
}

inline RoomAsset fixtureAsset(int id = 1, const std::string& name = "Fixture Room") {
    RoomAsset a("fixture.json");
    a.room = fixtureTemplate(id, name);
    return a;
}

class PuzzleFixture : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        HarnessFixture::SetUp();
        Utilities::CommonFields::resetAll();
        UIController::OnGoldChange.clear();
        Advertisements::TYPE_REWARD = 0;
        engine::setDevKeysEnabled(true);
        recording().clearEvents();
    }
    void TearDown() override {
        engine::setDevKeysEnabled(false);
        HarnessFixture::TearDown();
    }

    // Builds the screen; the game manager starts on the next frame.
    void buildScene(std::vector<RoomAsset> rooms, std::vector<RoomAsset> bigRooms = {}) {
        engine::GameObject& managers = engine::GameObject::create("Managers");
        managers.addComponent<engine::EventSystem>();
        managers.addComponent<KORM::AdManager>();
        ads = &managers.addComponent<Advertisements>();
        managers.addComponent<NativeAdsManager>();
        managers.addComponent<FirebaseAnalyticsManager>();
        managers.addComponent<SettingsManager>();
        managers.addComponent<AudioManager>();

        engine::GameObject& canvasGo = engine::GameObject::create("Canvas");
        canvasGo.transform().makeRect();
        canvas = &canvasGo.addComponent<engine::Canvas>();
        canvasGo.addComponent<engine::CanvasScaler>();
        canvasGo.addComponent<engine::GraphicRaycaster>();
        ui = &canvasGo.addComponent<UIController>();

        engine::GameObject& holder = engine::GameObject::create("Holder", &canvasGo);
        holder.transform().makeRect();
        holder.transform().setAnchors({0, 0}, {1, 1});
        holder.transform().setSizeDelta({0, 0});

        roomHolder = &holder.transform();
        addGameManager(std::move(rooms), std::move(bigRooms));
    }
    // A game manager as the scene holds it (a second one replaces the first, as at the next launch).
    void addGameManager(std::vector<RoomAsset> rooms, std::vector<RoomAsset> bigRooms = {}) {
        engine::GameObject& gmGo = engine::GameObject::create("GameManager");
        // Filled before the component wakes, as a scene file would.
        gmGo.setActive(false);
        gm = &gmGo.addComponent<GameManager>();
        gm->rooms = std::move(rooms);
        gm->bigRooms = std::move(bigRooms);
        gm->roomHolder.reset(roomHolder);
        gmGo.setActive(true);
    }
    void startScene(std::vector<RoomAsset> rooms, std::vector<RoomAsset> bigRooms = {}) {
        buildScene(std::move(rooms), std::move(bigRooms));
        step();
    }
    static std::vector<RoomAsset> fixtureRooms(int n) {
        std::vector<RoomAsset> list;
        for (int i = 1; i <= n; ++i) list.push_back(fixtureAsset(i));
        return list;
    }

    // --- the room being played ---------------------------------------------------
    Room& room() {
        Room* r = gm->CurrentRoom();
        if (!r) throw engine::HarnessError("no room is being played");
        return *r;
    }
    ArrangeableItem& sticker(int i) { return *room().arrangeableItems.at(i); }
    engine::Transform& target(int i) { return room().boxPositions.at(i)->transform(); }
    bool silhouetteShown(int i) { return room().itemBlackPositions.at(i)->activeSelf(); }
    int trayCount() { return static_cast<int>(room().scrollViewContentRT->childCount()); }

    engine::Vec2 screenOf(const engine::Transform& t) { return engine::screenCentreOf(t.gameObject()); }
    // Where the finger goes so the held sticker (200 units above it) sits on target i.
    engine::Vec2 fingerOnTarget(int i) {
        return screenOf(target(i)) - engine::Vec2{0, 200 * canvas->scaleFactor()};
    }
    engine::Vec2 fingerOffTargets() { return {540, 700}; }
    // Brings the sticker's centre into view in the tray, then presses it.
    engine::Vec2 stickerPoint(int i) {
        step();  // layouts settle
        return screenOf(sticker(i).transform());
    }
    void dragOnto(int i, int onto) {
        drag(stickerPoint(i), fingerOnTarget(onto), 0.25);
    }
    void placeAll() {
        for (int i = 0; i < static_cast<int>(room().arrangeableItems.size()); ++i) {
            dragOnto(i, i);
            waitSeconds(0.3);
        }
    }

    engine::RecordingAudio& recording() { return dynamic_cast<engine::RecordingAudio&>(engine::audio()); }

    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    Advertisements* ads = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Transform* roomHolder = nullptr;
};

}  // namespace puzzle_test
