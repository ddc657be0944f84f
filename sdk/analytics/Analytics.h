#pragma once
// Stand-in for the cloud analytics SDK: named events with ordered, typed
// parameters. The latest events are kept in memory (tests read them; a long
// session keeps only the newest kKeptEvents, so memory stays flat), written to the
// engine log as "[Analytics] name key=value ...", and appended, one JSON
// object a line, to <data-dir>/analytics.jsonl, flushed per event. A failed
// write is logged once and never stops the game.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace sdk {

struct AnalyticsParam {
    std::string key;
    std::variant<std::int64_t, double, std::string> value;
    // "long", "double" or "string", as the file writes it.
    const char* typeName() const;
};

struct AnalyticsEvent {
    std::string time;  // UTC, ISO-8601
    std::string name;
    std::vector<AnalyticsParam> params;
    const AnalyticsParam* find(std::string_view key) const;
    // "name key=value key=value", as the engine log shows it.
    std::string describe() const;
};

class Analytics {
public:
    static Analytics& instance();

    // Where events are appended; empty disables the file.
    void setFile(const std::filesystem::path& file);
    // The UTC time stamp source (the engine's wall clock in the game).
    void setClock(std::function<std::string()> isoUtcNow);

    void logEvent(std::string name, std::vector<AnalyticsParam> params = {});

    static constexpr std::size_t kKeptEvents = 4096;

    // The newest events (at most kKeptEvents), oldest first.
    std::vector<AnalyticsEvent> events() const;
    std::vector<AnalyticsEvent> events(std::string_view name) const;
    void clear();

private:
    mutable std::mutex m_;
    std::deque<AnalyticsEvent> events_;
    std::filesystem::path file_;
    std::ofstream out_;
    bool writeFailed_ = false;
    std::function<std::string()> clock_;
};

}  // namespace sdk
