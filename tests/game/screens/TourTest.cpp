// The MyWorld and big-map tours on the shipped "Gameplay" scene, by touch:
// the popup's button, the dimmed menu with its pointer, the feature itself,
// and the way back to play.
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/core/Transform.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/puzzle/MyWorldManager.h"

namespace screens_test {
namespace {

constexpr const char* kMyWorldPanel = "Main Menu/Home/Tour MyWorld";
constexpr const char* kBigMapPanel = "Main Menu/Home/Tour Big Map";
constexpr const char* kPlay = "Main Menu/Home/Main Buttons/Play";
constexpr const char* kMyWorld = "MyWorld Canvas";
constexpr const char* kMyWorldBack = "MyWorld Canvas/Safe Area/Header/Back";
constexpr const char* kRooms = "MyWorld Canvas/Safe Area/Catalogue/Pages/Rooms/Viewport/Content";
constexpr const char* kFreeRoom = "MyWorld Canvas/Safe Area/Catalogue/Pages/Rooms/Viewport/Content/3/Buy Btn";
constexpr const char* kRoom3 = "MyWorld Canvas/Safe Area/Catalogue/Pages/Rooms/Viewport/Content/3";
constexpr const char* kMapPointer = "Main Menu/Big Map/Map Pointer";
constexpr const char* kBigRoom1 = "Main Menu/Big Map/Scroll/Viewport/Content/Big Room 1";

class TourTest : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        engine::setDevKeysEnabled(true);  // Space completes a room at once
    }
    void TearDown() override {
        engine::setDevKeysEnabled(false);
        GameplayFixture::TearDown();
    }
    // Completes room n for the first time from the room list; its popup takes
    // the victory screen's place and its button leads to the menu.
    void popupOf(int n) {
        enter(n);
        playFromList(n);
        startLevel();
        key("Space");
        waitSeconds(1.2);
        waitReal(1.1);
        const char* popup = n == 2 ? "Tutorial Canvas/My World Popup/Go" : "Tutorial Canvas/Big Map Popup/Go";
        ASSERT_TRUE(shown(popup));
        tap(popup);
        waitReal(0.7);  // the curtain lifts
        ASSERT_TRUE(shown(kHome));
    }
    // A finger at the object's centre lands on it (or on something inside it).
    bool reachable(std::string_view path) {
        engine::GameObject* target = find(path);
        auto* hit = engine::EventSystem::current()->raycast(engine::screenCentreOf(*target));
        for (; hit; hit = hit->parent())
            if (hit == target) return true;
        return false;
    }
    MyWorldManager& myWorld() { return *MyWorldManager::Existing(); }
    std::string tutorialText() { return text("MyWorld Canvas/Safe Area/Room Area/Tutorial/Text"); }
};

TEST_F(TourTest, MyWorldTourLeadsIntoMyWorldWhoseFirstVisitEndsAtTheFreeRoom) {
    popupOf(2);
    waitSeconds(3.1);
    // The dim fades in over everything but the feature row and the top bar.
    EXPECT_TRUE(shown(kMyWorldPanel));
    EXPECT_FALSE(shown(kPlay));
    EXPECT_TRUE(myWorld().IsTutorial());
    waitSeconds(1.0);
    const engine::Vec3 pointer = find(std::string(kMyWorldPanel) + "/Pointer")->transform().position();
    const engine::Vec3 button = find(kMyWorldButton)->transform().position();
    EXPECT_NEAR(pointer.x, button.x + 0.5f, 1e-3f);
    EXPECT_NEAR(pointer.y, button.y - 0.5f, 1e-3f);
    EXPECT_TRUE(reachable(kMyWorldButton));
    EXPECT_TRUE(reachable("Main Menu/Top/Settings"));

    tap(kMyWorldButton);
    EXPECT_FALSE(shown(kMyWorldPanel)) << "the dim goes at the first touch";
    ASSERT_TRUE(shown(kMyWorld));
    EXPECT_EQ(tutorialText(), "Please select the room first !");
    tap(kMyWorldBack);
    EXPECT_TRUE(shown(kMyWorld)) << "MyWorld cannot be left during its first visit";
    waitSeconds(1.1);
    const engine::Vec3 hand = find("MyWorld Canvas/Hand")->transform().position();
    const engine::Vec3 buy = find(kFreeRoom)->transform().position();
    EXPECT_NEAR(hand.x, buy.x + 0.5f, 1e-3f);
    EXPECT_NEAR(hand.y, buy.y - 0.2f, 1e-3f);
    EXPECT_TRUE(reachable(kFreeRoom)) << "neither the hand nor the message takes the tap";

    tap(kFreeRoom);
    EXPECT_EQ(tutorialText(), "Great you have your own room now.");
    EXPECT_TRUE(myWorld().IsTutorial()) << "taking the room is not choosing it";
    EXPECT_FALSE(shown(kFreeRoom));
    tap(kRoom3);
    EXPECT_FALSE(myWorld().IsTutorial());
    EXPECT_FALSE(shown("MyWorld Canvas/Hand"));
    EXPECT_TRUE(shown(std::string(kRooms) + "/3/Tick"));
    EXPECT_FALSE(shown(std::string(kRooms) + "/0/Tick"));
    EXPECT_EQ(PlayerData::MW_Room(), 3);
    EXPECT_EQ(tutorialText(), "Now you can select items to add in your room. Happy Decorating !");
    tap(kMyWorldBack);
    EXPECT_FALSE(shown("MyWorld Canvas/Safe Area/Room Area/Tutorial")) << "the message goes at the next touch";
    EXPECT_FALSE(shown(kMyWorld));
    EXPECT_TRUE(shown(kPlay));
    EXPECT_EQ(prefs().getInt("my_world_notif", 0), 1);

    waitReal(0.7);
    tap(kPlay);
    EXPECT_EQ(gm().CurrentRoomID, 3);
}

TEST_F(TourTest, TheFirstTouchAnywhereClosesTheDimAndReachesWhatLiesUnderIt) {
    popupOf(5);
    waitSeconds(4.1);
    ASSERT_TRUE(shown(kBigMapPanel));
    EXPECT_TRUE(shown(kPlay)) << "the big-map tour leaves the play button in place";
    EXPECT_TRUE(reachable(kPlay));
    tap(kPlay);
    EXPECT_FALSE(find(kBigMapPanel)->activeSelf());
    EXPECT_EQ(gm().CurrentRoomID, 6);
    waitReal(0.7);
    startLevel();

    // The tour waits for the map: opened later, it shows its pointer and keeps the player until a room starts.
    tap("Gameplay Canvas 1/Safe Area/Top Bar/Settings");
    tap("In-game Settings Canvas/Panel/Home");
    waitReal(0.7);
    EXPECT_TRUE(ui().isTutorBigmap);
    tap(kBigMapButton);
    EXPECT_TRUE(shown(kMapPointer));
    EXPECT_FALSE(find("Main Menu/Big Map/Scroll")->getComponent<engine::ScrollRect>()->enabled());
    tap("Main Menu/Big Map/Back");
    EXPECT_TRUE(shown("Main Menu/Big Map"));
    tap(kBigRoom1);
    EXPECT_FALSE(ui().isTutorBigmap);
    EXPECT_EQ(gm().CurrentRoomID, 1001);
}

// A feature opened in the three seconds before its tour's panel comes still
// runs its own tour steps, so it can always be left again.
TEST_F(TourTest, MyWorldOpenedBeforeTheTourComesCanStillBeFinishedAndLeft) {
    popupOf(2);
    tap(kMyWorldButton);
    ASSERT_TRUE(shown(kMyWorld));
    waitSeconds(3.6);
    ASSERT_TRUE(myWorld().IsTutorial());
    EXPECT_TRUE(shown("MyWorld Canvas/Hand"));
    EXPECT_EQ(tutorialText(), "Please select the room first !");
    tap(kFreeRoom);
    tap(kRoom3);
    tap(kMyWorldBack);
    EXPECT_FALSE(shown(kMyWorld));
    EXPECT_TRUE(shown(kPlay));
    EXPECT_FALSE(shown(kMyWorldPanel));
}

TEST_F(TourTest, TheBigMapOpenedBeforeTheTourComesShowsItsPointerAndCanBeLeftAfterARoom) {
    popupOf(5);
    tap(kBigMapButton);
    ASSERT_TRUE(shown("Main Menu/Big Map"));
    waitSeconds(3.6);
    ASSERT_TRUE(ui().isTutorBigmap);
    EXPECT_TRUE(shown(kMapPointer));
    tap(kBigRoom1);
    EXPECT_FALSE(ui().isTutorBigmap);
    waitReal(0.7);
    startLevel();
    key("Space");
    waitSeconds(1.2);
    waitReal(1.1);
    tap("Victory Canvas/Panel/Back");
    waitReal(0.7);
    ASSERT_TRUE(shown("Main Menu/Big Map")) << "a room started from the map returns to the map";
    tap("Main Menu/Big Map/Back");
    EXPECT_TRUE(shown(kHome));
    EXPECT_FALSE(shown(kBigMapPanel));
    EXPECT_TRUE(reachable(kPlay));
}

}  // namespace
}  // namespace screens_test
