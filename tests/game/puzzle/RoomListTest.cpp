// The room road's screen from content: the room list, the big map and a whole
// room played through the scenario runner.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/harness/Scenario.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/puzzle/BigMapManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomButton.h"
#include "game/puzzle/RoomDragScript.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"

namespace {

// Tests append "Room n" or "Big Room n" to these paths and look the object up through the scene
// tree, so a renamed parent breaks the lookups.
constexpr const char* kList = "Canvas/Main Menu/Room List/Viewport/Content/";
constexpr const char* kMap = "Canvas/Main Menu/Big Map/Viewport/Content/";

class RoomListTest : public engine::testing::HarnessFixture {
protected:
    void SetUp() override {
        HarnessFixture::SetUp();
        Utilities::CommonFields::resetAll();
    }
    // Progress is stored before the load, so whatever the scene reads while starting already sees
    // it. The single step runs the new objects' first frame, and calling this again inside a loop
    // gives each table row a newly loaded scene.
    void open(int highest) {
        PlayerData::SetHighestRoom(highest);
        loadScene("Rooms");
        step();
    }
    RoomButton& button(int n) { return *find(std::string(kList) + "Room " + std::to_string(n))->getComponent<RoomButton>(); }
    GameManager& gm() { return *GameManager::Instance(); }
    BigMapManager& map() { return *BigMapManager::Existing(); }
};

// The scenario file supplies the input, and the checks afterwards read only its results. Finishing
// room 1 moves the highest room from 1 to 2 and pays 100 gold, so button 1 gains its tick and
// button 2 becomes clickable.
TEST_F(RoomListTest, PlaysTheFirstRoomToItsEndThroughTheScenario) {
    open(1);
    const auto file = std::filesystem::path(SR_SOURCE_DIR) / "tests/game/puzzle/room01.scenario";
    const engine::ScenarioResult result = engine::runScenario(engine::Scenario::load(file), harness());
    EXPECT_TRUE(result.passed) << result.message;
    EXPECT_EQ(PlayerData::HighestRoom(), 2);
    EXPECT_EQ(PlayerData::Gold(), 100);
    EXPECT_TRUE(button(1).doneTick->activeSelf());
    EXPECT_TRUE(button(2).RoomBTN()->interactable());
}

TEST_F(RoomListTest, TheListHasEveryRoomInOrderAndOnlyOpenOnesStart) {
    open(3);
    ASSERT_EQ(gm().roomButtons.size(), 25u);
    // Rooms count from 1 and the button list from 0, so room n sits at index n - 1.
    for (int n = 1; n <= 25; ++n) {
        EXPECT_EQ(gm().roomButtons[n - 1].get(), &button(n));
        EXPECT_EQ(button(n).RoomID(), n);
    }
    // With 3 as the highest room there are three states: 1 and 2 are done, 3 is open without a
    // tick, and 4 is locked.
    EXPECT_TRUE(button(2).doneTick->activeSelf());
    EXPECT_FALSE(button(3).doneTick->activeSelf());
    EXPECT_TRUE(button(4).lockedHolder->activeSelf());

    tap(std::string(kList) + "Room 4");  // locked: nothing starts
    EXPECT_EQ(gm().CurrentRoomGO(), nullptr);
    tap(std::string(kList) + "Room 3");
    EXPECT_EQ(gm().CurrentRoomID, 3);
    ASSERT_NE(gm().CurrentRoom(), nullptr);
    EXPECT_FALSE(find("Canvas/Main Menu")->activeSelf());
    // The saved record numbers rooms from zero: starting room 3 is stored as RoomID 2 with one
    // attempt.
    EXPECT_EQ(prefs().getString("RoomData").find(R"({"RoomID":2,"Attempts":1})") != std::string::npos, true);
}

TEST_F(RoomListTest, BigMapFillTable) {
    struct Case {
        int highest;
        std::vector<float> fills;  // the images after the first locked room keep their scene fill (1)
        int open;
    };
    // Each big room waits for five ordinary ones, and its image shows the share still missing.
    // Highest 3 means two rooms done, so 1 - 2/5 = 0.6; highest 6 means five done, so the first
    // image is empty and one big room opens.
    const std::vector<Case> cases = {
        {1, {1.0f, 1, 1, 1}, 0}, {3, {0.6f, 1, 1, 1}, 0}, {5, {0.2f, 1, 1, 1}, 0},
        {6, {0.0f, 1.0f, 1, 1}, 1}, {11, {0, 0, 1.0f, 1}, 2}, {25, {0, 0, 0, 0}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest);
        open(c.highest);
        map().SetupBigMap();
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(map().imgFills[k]->fillAmount(), c.fills[k], 1e-5) << k;
            // Locked big rooms get no listener at all, so the listener count tells open from
            // locked.
            EXPECT_EQ(map().bigMapButtons[k]->onClick.listenerCount(), k < c.open ? 1u : 0u) << k;
        }
    }
}

TEST_F(RoomListTest, AMapWithoutItsProgressImagesStillOpensBigRoomsByTheRoomsReached) {
    struct Case {
        int highest;
        int open;
    };
    for (Case c : {Case{3, 0}, Case{11, 2}, Case{25, 4}}) {
        SCOPED_TRACE(c.highest);
        open(c.highest);
        // Without images the open rooms must follow from the highest room alone: 11 means ten
        // rooms done, and 10 / 5 = 2 open.
        map().imgFills.clear();
        map().SetupBigMap();
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(map().bigMapButtons[k]->onClick.listenerCount(), k < c.open ? 1u : 0u) << k;
    }
}

TEST_F(RoomListTest, OpeningTheMapTwiceStillStartsOneBigRoomPerTap) {
    open(11);
    // A second listener on the same button would start two rooms with one tap, which the single
    // child under the holder rules out below.
    map().SetupBigMap();
    map().SetupBigMap();
    for (int k = 0; k < 2; ++k) EXPECT_EQ(map().bigMapButtons[k]->onClick.listenerCount(), 1u);
    tap(std::string(kMap) + "Big Room 2");
    // Big rooms carry their number plus 1000 as their id.
    EXPECT_EQ(gm().CurrentRoomID, 1002);
    EXPECT_TRUE(Utilities::Common::isBigLevel);
    ASSERT_NE(gm().CurrentRoom(), nullptr);
    EXPECT_NE(gm().CurrentRoom()->roomName.find("Big"), std::string::npos);
    EXPECT_TRUE(gm().CurrentRoom()->dragScript);
    EXPECT_EQ(find("Canvas/Gameplay/Holder")->childCount(), 1u);
    EXPECT_EQ(map().bigMapButtons[2]->onClick.listenerCount(), 0u);  // still locked at 11
}

}  // namespace
