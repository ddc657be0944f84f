/*
 * Logs events through the shared Analytics instance and compares what reaches the JSON lines file
 * with what stays in memory. The instance outlives a single test, so each test clears it first and
 * detaches its file with setFile({}) when it has finished logging.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "sdk/analytics/Analytics.h"

namespace {

TEST(Analytics, AppendsOneTypedJsonObjectPerLineAndKeepsEventsInMemory) {
    auto dir = std::filesystem::temp_directory_path() / "sr_analytics_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& a = sdk::Analytics::instance();
    a.clear();
    // A fixed clock makes the time field comparable as an exact string.
    a.setClock([] { return std::string("2026-01-05T09:00:00Z"); });
    a.setFile(dir / "analytics.jsonl");
    a.logEvent("level_start", {{"level", std::int64_t{3}}, {"name", std::string("Kitchen")}});
    a.logEvent("level_complete", {{"time", 12.5}});
    // The file is detached before it is read back, so the reader sees finished lines.
    a.setFile({});

    std::ifstream in(dir / "analytics.jsonl");
    std::string l1, l2;
    std::getline(in, l1);
    std::getline(in, l2);
    auto j1 = nlohmann::json::parse(l1);
    EXPECT_EQ(j1["time"], "2026-01-05T09:00:00Z");
    EXPECT_EQ(j1["name"], "level_start");
    // Parameters are written as an array of name, type and value, which keeps their order; a
    // 64-bit integer is labelled "long".
    EXPECT_EQ(j1["params"], nlohmann::json::parse(R"([["level","long",3],["name","string","Kitchen"]])"));
    EXPECT_EQ(nlohmann::json::parse(l2)["params"][0][1], "double");
    ASSERT_EQ(a.events("level_start").size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(a.events("level_start")[0].find("level")->value), 3);
    std::filesystem::remove_all(dir);
}

TEST(Analytics, AWriteFailureIsLoggedOnceAndEventsStillRecorded) {
    auto& a = sdk::Analytics::instance();
    a.clear();
    engine::log::clearCaptured();
    // No directory can be created under this path, so both events fail to write. The single log
    // line shows that the failure is not repeated for each event.
    a.setFile("/proc/definitely/not/writable/analytics.jsonl");
    a.logEvent("one");
    a.logEvent("two");
    a.setFile({});
    EXPECT_EQ(engine::log::count("Analytics: cannot write"), 1u);
    EXPECT_EQ(a.events().size(), 2u);
}

TEST(Analytics, ALongSessionKeepsOnlyTheNewestEventsInMemoryButWritesEveryOne) {
    auto dir = std::filesystem::temp_directory_path() / "sr_analytics_window_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto& a = sdk::Analytics::instance();
    a.clear();
    a.setFile(dir / "analytics.jsonl");
    const std::int64_t total = sdk::Analytics::kKeptEvents + 10;
    for (std::int64_t i = 0; i < total; ++i) a.logEvent("tick", {{"n", i}});
    a.setFile({});
    const auto kept = a.events();
    ASSERT_EQ(kept.size(), sdk::Analytics::kKeptEvents);
    // With ten events more than the window holds, n = 0 to 9 have been dropped and the oldest one
    // kept is 10.
    EXPECT_EQ(std::get<std::int64_t>(kept.front().params[0].value), 10);
    EXPECT_EQ(std::get<std::int64_t>(kept.back().params[0].value), total - 1);
    std::ifstream in(dir / "analytics.jsonl");
    std::int64_t lines = 0;
    for (std::string l; std::getline(in, l);) ++lines;
    EXPECT_EQ(lines, total);
    std::filesystem::remove_all(dir);
}

}  // namespace
