#pragma once
// The engine log: thread-safe, written to stderr (when enabled), to the log
// file of the data dir and to an in-memory capture that tests read.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string context;  // name of the context object, empty when none
};

namespace log {
void info(std::string_view text, const Object* context = nullptr);
void warning(std::string_view text, const Object* context = nullptr);
void error(std::string_view text, const Object* context = nullptr);
void write(LogLevel level, std::string_view text, const Object* context = nullptr);

// Sinks. All of them are off by default except the capture.
void setEcho(bool toStderr);
void setFile(const std::filesystem::path& file);  // empty path closes it
void setCapture(bool on);

// Captured lines (a copy of the newest kCapturedLines), and helpers for tests.
inline constexpr std::size_t kCapturedLines = 10000;
std::vector<LogEntry> captured();
void clearCaptured();
bool contains(std::string_view needle, LogLevel level);
bool contains(std::string_view needle);
std::size_t count(std::string_view needle);
}  // namespace log

}  // namespace engine
