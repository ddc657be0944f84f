// Rooms 1 to 7 of a first launch by touch alone, through the scenario runner:
// the loading bar, the language picker, both feature tours and the rate-us
// prompt, two days of the login calendar, a MyWorld room bought and
// decorated, and what the store holds afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "ScreensFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/harness/Harness.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/Scenario.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/services/RemoteConfigConnection.h"

namespace screens_test {
namespace {

class TouchRoad : public ScreensFixture {
protected:
    void configure(engine::HarnessOptions& o) override { o.firstScene = "Loading"; }
    // The shipped remote tuning, as the game itself reads it: its ads come on the road.
    void setUpGame(engine::Harness& h) override {
        ScreensFixture::setUpGame(h);
        remoteconfig::connect(h.contentDir(), "");
    }
};

TEST_F(TouchRoad, RoomsOneToSevenAndBothToursByTouchAlone) {
    ASSERT_TRUE(harness().loadFirstScene());
    const std::size_t urlsBefore = engine::Application::openedUrls().size();
    const auto file = std::filesystem::path(SR_SOURCE_DIR) / "tests/game/screens/touch_road.scenario";
    const engine::ScenarioResult result = engine::runScenario(engine::Scenario::load(file), harness());
    ASSERT_TRUE(result.passed) << result.message;

    EXPECT_EQ(PlayerData::HighestRoom(), 8);
    // Seven rooms and the big room, two calendar days, a room and a bed bought.
    EXPECT_EQ(PlayerData::Gold(), 1000 + 20 - 100 - 60);
    EXPECT_EQ(PlayerData::DailyLogin(), 2);
    EXPECT_EQ(PlayerData::OldDailyClaimDate(), "01/06/2026");
    EXPECT_EQ(PlayerData::MW_Room(), 1);
    const std::string catalogue = prefs().getString("MyWorldItemsData");
    for (const char* open : {"room-0", "room-1", "room-3", "bg-0", "big-1"})
        EXPECT_NE(catalogue.find(std::string(R"({"ItemID":")") + open + R"(","IsUnlocked":true})"), std::string::npos)
            << open << " in " << catalogue;
    EXPECT_NE(catalogue.find(R"({"ItemID":"room-2","IsUnlocked":false})"), std::string::npos);
    // The bed was dragged from the middle of the room onto its floor, and stays inside the room.
    engine::GameObject* bed = find("MyWorld Canvas/Safe Area/Room Area/Room/Items/Placeable Item");
    const engine::Rect room = find("MyWorld Canvas/Safe Area/Room Area/Room")->transform().worldRect();
    const engine::Vec3 at = bed->transform().position();
    EXPECT_LT(at.y, room.center().y - room.height / 8) << at.y << " in " << room.y << ".." << room.yMax();
    EXPECT_LT(at.x, room.center().x - room.width / 8) << at.x << " in " << room.x << ".." << room.xMax();
    EXPECT_TRUE(room.contains({at.x, at.y}));
    EXPECT_FALSE(MyWorldManager::Existing()->IsTutorial());
    EXPECT_FALSE(UIController::Existing()->isTutorBigmap);
    EXPECT_EQ(prefs().getInt("my_world_notif", 0), 1);
    EXPECT_EQ(prefs().getInt("big_map_notif", 0), 1);
    // Five stars and submit: the store page, once, and the prompt never again.
    EXPECT_EQ(prefs().getInt("RATE", 0), 1);
    ASSERT_EQ(engine::Application::openedUrls().size(), urlsBefore + 1);
    EXPECT_EQ(engine::Application::openedUrls().back(), "market://details?id=" + engine::Application::identifier());
}

}  // namespace
}  // namespace screens_test
