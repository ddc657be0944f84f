// The game's analytics events and sessions on the analytics stand-in,
// through real frames and the harness's clocks.
#include "game/services/FirebaseAnalyticsManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/harness/TestHarness.h"
#include "game/ads/AdManager.h"
#include "game/services/AnalyticsConnection.h"
#include "sdk/analytics/Analytics.h"

namespace {

using Events = std::vector<sdk::AnalyticsEvent>;

// Each test gets one manager and one ad manager on the same object, then reads back what was sent
// through the helpers below. The test that ends without a session expects an empty list and the
// second-start test an exact one, both without clearing first, so set-up and its one frame must
// send no events.
class AnalyticsManagerTest : public engine::testing::HarnessFixture {
protected:
    void setUpGame(engine::Harness& h) override { analytics::connect(h.dataDir()); }
    void SetUp() override {
        // The recorder is a process-wide instance, so without this the events of an earlier test
        // would be counted in the next one.
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
        auto& go = engine::GameObject::create("FirebaseAnalyticsManager");
        manager = &go.addComponent<FirebaseAnalyticsManager>();
        // The mediation ad manager's pause hook ends and restarts sessions.
        go.addComponent<KORM::AdManager>();
        step();
    }
    void TearDown() override {
        analytics::disconnect();
        HarnessFixture::TearDown();
    }

    Events all() { return sdk::Analytics::instance().events(); }
    Events named(std::string_view n) { return sdk::Analytics::instance().events(n); }
    // The key must be present, because the result of find is dereferenced unchecked. std::get
    // throws when the value is not a string, so a parameter of the wrong type fails the test as
    // well.
    static std::string textOf(const sdk::AnalyticsEvent& e, const char* key) {
        return std::get<std::string>(e.find(key)->value);
    }
    // Reads doubles only: a parameter such as level_index is held as int64_t and would make
    // std::get throw.
    static double numberOf(const sdk::AnalyticsEvent& e, const char* key) {
        return std::get<double>(e.find(key)->value);
    }
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (auto& e : all()) out.push_back(e.name);
        return out;
    }

    FirebaseAnalyticsManager* manager = nullptr;
};

TEST_F(AnalyticsManagerTest, EveryEventCarriesItsParametersInOrderWithTheirTypes) {
    struct Case {
        std::function<void()> send;
        const char* name;
        std::vector<std::pair<std::string, std::string>> params;  // key, type
    };
    // The last two rows depend on their order. EndSession sends something only while a session is
    // open, and the StartNewSession row just before it leaves one open. Swapped, the end row would
    // send nothing and fail the check for exactly one event.
    const std::vector<Case> cases = {
        {[this] { manager->LogLevelStart(4); }, "level_start", {{"level_index", "long"}}},
        {[this] { manager->LogLevelComplete(4, 61.5f); }, "level_complete",
         {{"level_index", "long"}, {"time_spent", "double"}}},
        {[this] { manager->LogLevelFail(4, 0, 3); }, "level_fail",
         {{"level_index", "long"}, {"time_spent", "double"}, {"attempts", "long"}}},
        {[this] { manager->LogLevelQuit(4, 0); }, "level_quit", {{"level_index", "long"}, {"time_spent", "double"}}},
        {[this] { manager->LogLastLoginTime(); }, "last_login_time", {{"timestamp", "string"}}},
        {[this] { manager->StartNewSession("app"); }, "session_start", {{"source", "string"}, {"session_id", "string"}}},
        {[this] { manager->EndSession(); }, "session_end", {{"duration", "double"}, {"session_id", "string"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the recorded list but leaves the manager's session alone, so each row sees only
        // its own event.
        sdk::Analytics::instance().clear();
        c.send();
        const Events sent = all();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].name, c.name);
        ASSERT_EQ(sent[0].params.size(), c.params.size());
        for (std::size_t i = 0; i < c.params.size(); ++i) {
            EXPECT_EQ(sent[0].params[i].key, c.params[i].first);
            EXPECT_EQ(sent[0].params[i].typeName(), c.params[i].second);
        }
    }
    // 12.25 is exact in binary, so widening the float to double changes nothing and the value can
    // be compared for equality.
    manager->LogLevelFail(7, 12.25f, 2);
    const auto fail = named("level_fail").back();
    EXPECT_EQ(std::get<std::int64_t>(fail.find("level_index")->value), 7);
    EXPECT_EQ(numberOf(fail, "time_spent"), 12.25);
    EXPECT_EQ(std::get<std::int64_t>(fail.find("attempts")->value), 2);
}

TEST_F(AnalyticsManagerTest, TheLoginTimeIsUtcInTheShortIsoForm) {
    // Move the wall clock to 14:07:09 UTC on 5 March 2024.
    using namespace std::chrono;
    // The month, day, minute and second all have one digit, so the expected text also proves the
    // zero padding. Flooring the current time gives a whole number of seconds to advance; a
    // fraction left on the clock must not show in the text.
    const sys_seconds target = sys_days{year{2024} / March / 5} + hours{14} + minutes{7} + seconds{9};
    const auto now = floor<seconds>(engine().wallClock().utcNow());
    advanceClock(double((target - now).count()));
    manager->LogLastLoginTime();
    EXPECT_EQ(textOf(named("last_login_time")[0], "timestamp"), "2024-03-05T14:07:09Z");
}

TEST_F(AnalyticsManagerTest, ASessionEndsAtTheFirstCheckAfterThirtySecondsOfGameTime) {
    manager->StartNewSession("app");
    const auto start = named("session_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(textOf(start[0], "source"), "app");
    const std::string id = textOf(start[0], "session_id");
    // Five groups of 8, 4, 4, 4 and 12 lower-case hex digits. regex_match needs the whole id to
    // fit, so braces or capitals would fail.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"))) << id;

    // The two waits bracket the limit: 29.9 s leaves the session open and 30.1 s has closed it.
    waitSeconds(29.9);
    EXPECT_TRUE(named("session_end").empty());
    waitSeconds(0.2);
    const auto end = named("session_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(textOf(end[0], "session_id"), id);
    // The duration is taken when the check fires, on the first frame at or past 30 s, so it stays
    // below the 30.1 s waited in total.
    EXPECT_GE(numberOf(end[0], "duration"), 30.0);
    EXPECT_LT(numberOf(end[0], "duration"), 30.05);
    EXPECT_FALSE(manager->SessionActive());
    waitSeconds(60);
    EXPECT_EQ(named("session_end").size(), 1u);  // once
}

// Game time adds up to 10 + 20.1 = 30.1 s, while the 60 s at scale zero would pass the limit by
// themselves if they counted.
TEST_F(AnalyticsManagerTest, TimeAtScaleZeroDoesNotCount) {
    manager->StartNewSession("app");
    waitSeconds(10);
    engine::Time::setTimeScale(0);
    waitReal(60);
    engine::Time::setTimeScale(1);
    EXPECT_TRUE(named("session_end").empty());
    waitSeconds(20.1);
    ASSERT_EQ(named("session_end").size(), 1u);
    EXPECT_NEAR(numberOf(named("session_end")[0], "duration"), 30, 0.05);
}

TEST_F(AnalyticsManagerTest, ASecondStartClosesTheFirstAndRestartsTheCheck) {
    manager->StartNewSession("app");
    const std::string first = manager->SessionId();
    waitSeconds(10);
    manager->StartNewSession("app");
    EXPECT_NE(manager->SessionId(), first);
    // The old session is closed before the new one is announced, so the two never overlap in the
    // event list.
    EXPECT_EQ(names(), (std::vector<std::string>{"session_start", "session_end", "session_start"}));
    EXPECT_EQ(textOf(named("session_end")[0], "session_id"), first);
    EXPECT_NEAR(numberOf(named("session_end")[0], "duration"), 10, 0.05);
    // A check left over from the first start would fire at 30 s, which falls inside this wait, and
    // would end the second session too early.
    waitSeconds(25);  // 35 s after the first start, 25 after the second
    EXPECT_EQ(named("session_end").size(), 1u);
    waitSeconds(5.1);
    ASSERT_EQ(named("session_end").size(), 2u);
    // The id stays readable after the session has ended; it changes when the next one starts.
    EXPECT_EQ(textOf(named("session_end")[1], "session_id"), manager->SessionId());
}

TEST_F(AnalyticsManagerTest, BackgroundEndsTheSessionOnceAndTheWayBackOpensAnother) {
    manager->StartNewSession("app");
    const std::string first = manager->SessionId();
    waitSeconds(31);  // the inactivity check has closed it
    ASSERT_EQ(named("session_end").size(), 1u);
    background();
    EXPECT_EQ(named("session_end").size(), 1u);  // nothing left to close
    // Coming back opens a session even though going to the background found none to close. It gets
    // a new id and names "background" as its source.
    foreground();
    const auto starts = named("session_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(textOf(starts[1], "source"), "background");
    EXPECT_NE(textOf(starts[1], "session_id"), first);

    // An open session goes with the app.
    background();
    ASSERT_EQ(named("session_end").size(), 2u);
    EXPECT_EQ(textOf(named("session_end")[1], "session_id"), textOf(starts[1], "session_id"));
}

// No session was ever started here, so there is no id or duration to report and the call must be
// silent.
TEST_F(AnalyticsManagerTest, EndingWithoutASessionSendsNothing) {
    manager->EndSession();
    EXPECT_TRUE(all().empty());
}

}  // namespace
