// The seven-day login calendar on the shipped "Gameplay" scene, by touch: the
// claim of each day, missed days, the seventh day's item group, the clock set
// back and the badge on the main menu.
#include <gtest/gtest.h>

#include <string>

#include "../screens/ScreensFixture.h"
#include "engine/ui/Image.h"
#include "game/puzzle/DailyManager.h"

namespace daily_test {
namespace {

constexpr const char* kDays = "Daily Canvas/Panel/Days/Day ";
constexpr const char* kDot = "Main Menu/Home/Features/Daily/Dot";
constexpr const char* kPreviews = "Daily Canvas/Panel/Group Preview";

class Calendar : public screens_test::GameplayFixture {
protected:
    // The calendar's entry shows from room 5 on.
    void open() {
        tap(kDailyButton);
        ASSERT_TRUE(shown("Daily Canvas"));
    }
    void tapDay(int day) { tap(kDays + std::to_string(day)); }
    bool dayShows(int day, const char* child) { return shown(kDays + std::to_string(day) + "/" + child); }
    std::string today() const { return ClaimDate::today().text(); }
    std::string catalogue() { return prefs().getString("MyWorldItemsData"); }
};

struct ClaimCase {
    int login;
    int gold, hints, freezes, magnets;
};

class ClaimTable : public Calendar, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(ClaimTable, EachDayPaysItsRewardOnceAndMovesToTheNext) {
    const ClaimCase c = GetParam();
    PlayerData::SetDailyLogin(c.login);
    PlayerData::SetOldDailyClaimDate("01/01/2026");
    PlayerData::SetGold(500);
    enter(5);
    const int hints = PlayerData::HintNumber(), freezes = PlayerData::TimeFreezeNumber(),
              magnets = PlayerData::MagnetNumber();
    open();
    const int day = c.login + 1;
    EXPECT_TRUE(dayShows(day, "Highlight"));
    for (int d = 1; d <= 7; ++d) EXPECT_EQ(dayShows(d, "Claimed"), d < day) << "day " << d;

    tapDay(day);
    EXPECT_EQ(PlayerData::Gold(), 500 + c.gold);
    EXPECT_EQ(PlayerData::HintNumber(), hints + c.hints);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), freezes + c.freezes);
    EXPECT_EQ(PlayerData::MagnetNumber(), magnets + c.magnets);
    EXPECT_EQ(PlayerData::DailyLogin(), c.login + 1);
    // Written with a "/" whatever the region, so it reads back.
    EXPECT_EQ(PlayerData::OldDailyClaimDate(), "01/05/2026");
    EXPECT_TRUE(dayShows(day, "Claimed"));
    EXPECT_FALSE(dayShows(day, "Highlight"));
    EXPECT_EQ(text("Daily Canvas/Panel/Gold/Amount"), std::to_string(500 + c.gold));

    // Closed for the rest of the day: the same day or the next pays nothing.
    tapDay(day);
    if (day < 7) tapDay(day + 1);
    EXPECT_EQ(PlayerData::Gold(), 500 + c.gold);
    EXPECT_EQ(PlayerData::DailyLogin(), c.login + 1);
    EXPECT_FALSE(DailyManager::Existing()->DailyAvail());
}

INSTANTIATE_TEST_SUITE_P(Days, ClaimTable,
                         ::testing::Values(ClaimCase{0, 20, 0, 0, 0}, ClaimCase{1, 0, 1, 0, 0},
                                           ClaimCase{2, 50, 0, 0, 0}, ClaimCase{3, 0, 0, 1, 0},
                                           ClaimCase{4, 70, 0, 0, 0}, ClaimCase{5, 0, 0, 0, 1},
                                           ClaimCase{6, 100, 0, 0, 0}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.login + 1); });

TEST_F(Calendar, AFreshInstallClaimsDayOneAndTheBadgeGoesUntilTheNextDay) {
    enter(5);
    EXPECT_TRUE(shown(kDot)) << "the stored default date does not read: a fresh install can claim";
    open();
    tapDay(1);
    EXPECT_EQ(PlayerData::Gold(), 20);
    tap("Daily Canvas/Panel/Close");
    EXPECT_FALSE(shown(kDot));

    // The next day opens it again without a restart.
    advanceClock(24 * 3600);
    open();
    EXPECT_TRUE(dayShows(2, "Highlight"));
    tapDay(2);
    EXPECT_EQ(PlayerData::DailyLogin(), 2);
}

TEST_F(Calendar, AMissedWeekNeitherResetsNorSkipsADay) {
    PlayerData::SetDailyLogin(3);
    PlayerData::SetOldDailyClaimDate("12/29/2025");  // a week before the harness's day
    enter(5);
    const int freezes = PlayerData::TimeFreezeNumber();
    open();
    EXPECT_TRUE(dayShows(4, "Highlight"));
    EXPECT_FALSE(dayShows(1, "Highlight"));
    tapDay(4);
    EXPECT_EQ(PlayerData::TimeFreezeNumber(), freezes + 1);
    EXPECT_EQ(PlayerData::DailyLogin(), 4);
}

TEST_F(Calendar, TheSeventhClaimWinsTheFirstGroupAndTheWeekRestartsTheNextDay) {
    PlayerData::SetDailyLogin(6);
    PlayerData::SetOldDailyClaimDate("01/04/2026");
    enter(5);
    open();
    EXPECT_TRUE(shown(std::string(kPreviews) + "/Group 0")) << "the group the coming seventh day gives";
    tapDay(7);
    EXPECT_EQ(PlayerData::Gold(), 100);
    EXPECT_EQ(PlayerData::MW_GroupUnlock(), 0);
    EXPECT_NE(catalogue().find(R"({"ItemID":"group-0","IsUnlocked":true})"), std::string::npos) << catalogue();
    EXPECT_FALSE(find("MyWorld Canvas/Safe Area/Catalogue/Pages/Groups/Viewport/Content/0/Lock")->activeSelf());

    // Later the same day: all seven claimed, and the group just won.
    tap("Daily Canvas/Panel/Close");
    open();
    for (int d = 1; d <= 7; ++d) EXPECT_TRUE(dayShows(d, "Claimed")) << "day " << d;
    EXPECT_TRUE(shown(std::string(kPreviews) + "/Group 0"));
    tap("Daily Canvas/Panel/Close");

    // The next day: a new week at day 1, previewing the next group.
    advanceClock(24 * 3600);
    open();
    EXPECT_EQ(PlayerData::DailyLogin(), 0);
    EXPECT_TRUE(dayShows(1, "Highlight"));
    for (int d = 1; d <= 7; ++d) EXPECT_FALSE(dayShows(d, "Claimed")) << "day " << d;
    EXPECT_FALSE(shown(std::string(kPreviews) + "/Group 0"));
    EXPECT_TRUE(shown(std::string(kPreviews) + "/Group 1"));
}

// The last group won (3 of 0..3), or a stored index no group has: the seventh day pays its gold alone.
class NoGroupLeft : public Calendar, public ::testing::WithParamInterface<int> {};

TEST_P(NoGroupLeft, TheSeventhDayPaysOnlyItsGold) {
    PlayerData::SetDailyLogin(6);
    PlayerData::SetMW_GroupUnlock(GetParam());
    PlayerData::SetOldDailyClaimDate("01/04/2026");
    enter(5);
    open();
    EXPECT_FALSE(shown(kPreviews)) << "no group to preview";
    const std::string before = catalogue();
    tapDay(7);
    EXPECT_EQ(PlayerData::Gold(), 100);
    EXPECT_EQ(PlayerData::MW_GroupUnlock(), GetParam());
    EXPECT_EQ(catalogue(), before);
    EXPECT_EQ(PlayerData::DailyLogin(), 7);
}

INSTANTIATE_TEST_SUITE_P(Groups, NoGroupLeft, ::testing::Values(3, -5), [](const auto& info) {
    return info.param < 0 ? std::string("BelowTheFirst") : "Last" + std::to_string(info.param);
});

TEST_F(Calendar, AClockSetBackKeepsItClosedUntilTheDatePassesTheClaim) {
    enter(5);
    open();
    tapDay(1);
    tap("Daily Canvas/Panel/Close");
    advanceClock(-2 * 24 * 3600);
    open();
    EXPECT_FALSE(dayShows(2, "Highlight"));
    tapDay(2);
    EXPECT_EQ(PlayerData::DailyLogin(), 1);
    tap("Daily Canvas/Panel/Close");
    advanceClock(2 * 24 * 3600);  // the claim's own day again
    EXPECT_FALSE(DailyManager::Existing()->DailyAvail());
    advanceClock(24 * 3600);
    open();
    EXPECT_TRUE(dayShows(2, "Highlight"));
}

TEST_F(Calendar, TheClaimableDaySparklesAndStopsWhenClaimed) {
    enter(5);
    auto* reward = find(std::string(kDays) + "1/Reward")->getComponent<engine::Image>();
    EXPECT_EQ(reward->material, "sparkle");
    EXPECT_TRUE(find(std::string(kDays) + "2/Reward")->getComponent<engine::Image>()->material.empty());
    open();
    tapDay(1);
    EXPECT_TRUE(reward->material.empty());
}

}  // namespace
}  // namespace daily_test
