#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>

#include "engine/core/Object.h"

namespace engine::log {
namespace {
struct State {
    std::mutex mutex;
    bool echo = false;
    bool capture = true;
    std::ofstream file;
    std::deque<LogEntry> lines;
};
// Built on first use, so logging also works from static initialisers in other source files.
State& state() {
    static State s;
    return s;
}
const char* prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}
}  // namespace

void write(LogLevel level, std::string_view text, const Object* context) {
    std::string ctx = context ? context->objectName() : std::string();
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
    }
    if (s.file.is_open()) {
        s.file << prefix(level) << text;
        if (!ctx.empty()) s.file << " (" << ctx << ")";
        s.file << '\n';
        s.file.flush();
    }
    if (s.capture) {
        s.lines.push_back({level, std::string(text), std::move(ctx)});
        // A long headless session keeps only the newest lines in memory (the file has them all).
        if (s.lines.size() > kCapturedLines) s.lines.pop_front();
    }
}
void info(std::string_view text, const Object* context) { write(LogLevel::Info, text, context); }
void warning(std::string_view text, const Object* context) { write(LogLevel::Warning, text, context); }
void error(std::string_view text, const Object* context) { write(LogLevel::Error, text, context); }

void setEcho(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}
void setFile(const std::filesystem::path& file) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    if (!file.empty()) s.file.open(file, std::ios::app);
}
void setCapture(bool on) {
    std::lock_guard lock(state().mutex);
    state().capture = on;
}
std::vector<LogEntry> captured() {
    std::lock_guard lock(state().mutex);
    return {state().lines.begin(), state().lines.end()};
}
void clearCaptured() {
    std::lock_guard lock(state().mutex);
    state().lines.clear();
}
bool contains(std::string_view needle, LogLevel level) {
    std::lock_guard lock(state().mutex);
    for (auto& l : state().lines)
        if (l.level == level && l.text.find(needle) != std::string::npos) return true;
    return false;
}
bool contains(std::string_view needle) {
    std::lock_guard lock(state().mutex);
    for (auto& l : state().lines)
        if (l.text.find(needle) != std::string::npos) return true;
    return false;
}
std::size_t count(std::string_view needle) {
    std::lock_guard lock(state().mutex);
    std::size_t n = 0;
    for (auto& l : state().lines)
        if (l.text.find(needle) != std::string::npos) ++n;
    return n;
}
}  // namespace engine::log
