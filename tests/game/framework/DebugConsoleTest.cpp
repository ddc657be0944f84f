/*
 * Checks what Debug writes to the on-screen console and to the engine log. A line goes to the
 * engine log as plain text at once, and to a NotiManager's text with a time stamp and, for
 * warnings and errors, a colour tag. Lines from a worker thread wait for the next frame before
 * they reach the console. The tests set the wall clock first or read it for the expected stamp.
 * The last test covers how the panel is placed around an ad banner when it is created.
 */
#include "game/framework/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ads/AdManager.h"
#include "game/framework/MainThread.h"
#include "game/framework/NotiManager.h"
#include "FrameworkFixture.h"

namespace {

using engine::DateTime;

struct TimeCase {
    int hour, minute, second;
    // Adds a space after the hour's colon, as in "9: 05:03 AM".
    bool spaced;
    const char* text;
};

TEST(ConsoleTime, TwelveHourClockWithEnglishDesignator) {
    // Hours are not padded, while minutes and seconds are. 15 becomes 3 PM, and the two edges are
    // midnight, shown as 12 AM, and noon, shown as 12 PM.
    const TimeCase cases[] = {
        {9, 5, 3, true, "9: 05:03 AM"},  {9, 5, 3, false, "9:05:03 AM"},  {15, 7, 9, false, "3:07:09 PM"},
        {15, 7, 9, true, "3: 07:09 PM"}, {0, 0, 0, false, "12:00:00 AM"}, {12, 30, 59, false, "12:30:59 PM"},
        {23, 59, 59, false, "11:59:59 PM"},
    };
    for (const auto& c : cases) {
        DateTime t;
        t.hour = c.hour;
        t.minute = c.minute;
        t.second = c.second;
        EXPECT_EQ(Debug::ConsoleTime(t, c.spaced), c.text) << c.hour << ":" << c.minute << ":" << c.second;
    }
}

class DebugConsoleTest : public framework_test::FrameworkFixture {
protected:
    // A console panel with its text, shown.
    engine::Text& makeConsole() {
        auto& canvas = makeCanvas();
        auto& panel = makeRect(canvas, "Console");
        auto& text = makeText(panel, "Context");
        auto& console = panel.addComponent<KORM::NotiManager>();
        console._panelNoti.reset(&panel.transform());
        // Its creation asked for the ad manager, which this run lacks.
        EXPECT_NE(text.text().find("==> Singleton doesnt exist!!! <=="), std::string::npos);
        text.setText("");
        return text;
    }
    // Moves the wall clock to the given local time of today.
    void setLocalTime(int h, int m, int s) {
        DateTime now = engine().wallClock().local();
        long delta = (h * 3600L + m * 60 + s) - (now.hour * 3600L + now.minute * 60 + now.second);
        // The clock is only moved forward, so a time already past wraps into the next day. From
        // 10:00:00 to 9:05:03 is 32703 - 36000 = -3297, which becomes 83103 seconds.
        if (delta < 0) delta += 86400;
        advanceClock(double(delta));
    }
};

TEST_F(DebugConsoleTest, ConsoleLinesCarryTimeAndColourTags) {
    auto& text = makeConsole();
    setLocalTime(9, 5, 3);
    // Warnings, and errors given a context object, use the spaced time and a blank before the
    // closing tag. The other calls below use the compact form.
    Debug::LogWarning("x");
    EXPECT_EQ(text.text(), "\n<color=yellow>[9: 05:03 AM] x </color>");

    text.setText("");
    Debug::Log("hello");
    Debug::LogError("bad");
    Debug::LogError("bad too", &text.gameObject());
    Debug::Log(42);
    EXPECT_EQ(text.text(),
              "\n[9:05:03 AM] hello"
              "\n<color=red>[9:05:03 AM] bad</color>"
              "\n<color=red>[9: 05:03 AM] bad too </color>"
              "\n[9:05:03 AM] 42");
    // The engine log gets the plain message, at its level, with its context.
    EXPECT_TRUE(engine::log::contains("bad too", engine::LogLevel::Error));
    bool withContext = false;
    // The context is stored as the object's name, here the one makeConsole gives its text.
    for (auto& e : engine::log::captured())
        if (e.text == "bad too") withContext = e.context == "Context";
    EXPECT_TRUE(withContext);
}

TEST_F(DebugConsoleTest, WithoutConsoleOnlyTheEngineLogIsWritten) {
    Debug::LogWarning("quiet");
    EXPECT_TRUE(engine::log::contains("quiet", engine::LogLevel::Warning));
    // The console is made after the first warning on purpose: lines logged earlier must not turn
    // up in it.
    auto& text = makeConsole();
    Debug::LogCheck("log check stays off the console");
    EXPECT_TRUE(logContains("log check stays off the console"));
    EXPECT_EQ(text.text().find("quiet"), std::string::npos);
    EXPECT_EQ(text.text().find("log check"), std::string::npos);
}

TEST_F(DebugConsoleTest, WorkerThreadLinesReachTheConsoleOnTheMainThreadInOrder) {
    KORM::MainThread::EnsureCreated();
    step();
    auto& text = makeConsole();
    std::thread worker([] {
        for (int i = 0; i < 50; ++i) Debug::Log("w" + std::to_string(i));
    });
    // Joining first means all 50 lines have been logged before the checks, with no race between
    // the threads.
    worker.join();
    // The engine log has them at once; the console only after the next frame.
    EXPECT_TRUE(logContains("w49"));
    EXPECT_EQ(text.text(), "");
    // The expected text puts this one stamp on every line and keeps the order in which the worker
    // logged them.
    const std::string stamp = "[" + Debug::ConsoleTime(engine().wallClock().local(), false) + "] ";
    step();
    std::string expected;
    for (int i = 0; i < 50; ++i) expected += "\n" + stamp + "w" + std::to_string(i);
    EXPECT_EQ(text.text(), expected);
}

struct LiftCase {
    bool bannerAllowed;
    KORM::BannerPosition position;
    float bottomInset;
};

TEST_F(DebugConsoleTest, ConsoleLiftsAboveABottomBannerOnlyAtCreation) {
    const LiftCase cases[] = {
        {true, KORM::BannerPosition::BottomCenter, 320},
        {true, KORM::BannerPosition::BottomLeft, 320},
        {true, KORM::BannerPosition::TopCenter, 15},
        {false, KORM::BannerPosition::BottomCenter, 15},
    };
    auto& ads = engine::GameObject::create("Ads").addComponent<KORM::AdManager>();
    auto& canvas = makeCanvas();
    for (const auto& c : cases) {
        ads.isAdBanner = c.bannerAllowed;
        ads._bannerPosition = c.position;
        auto& panel = makeRect(canvas, "Console");
        // Inactive until its panel reference and offsets are set, because the lift happens on
        // activation. Each case needs a new panel for the same reason. The bottom edge goes from
        // 15 to 320 only when banners are allowed and sit at the bottom, and the left offset stays
        // 7.
        panel.setActive(false);
        panel.transform().setOffsetMin({7, 15});
        makeText(panel, "Context");
        panel.addComponent<KORM::NotiManager>()._panelNoti.reset(&panel.transform());
        panel.setActive(true);
        EXPECT_EQ(panel.transform().offsetMin().y, c.bottomInset) << toString(c.position) << c.bannerAllowed;
        EXPECT_EQ(panel.transform().offsetMin().x, 7);
    }
}

}  // namespace
