/*
 * The Log, LogWarning and LogError calls each pick a Kind and end in write, which serves the
 * engine log first and the console second, so a missing engine or console costs only the console
 * line. Off the main thread the finished line travels in a job.
 */
#include "game/framework/Debug.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/framework/MainThread.h"
#include "game/framework/NotiManager.h"

namespace {
// Other singletons this file reaches.
KORM::NotiManager* onScreenConsole() { return KORM::NotiManager::Instant(); }
}  // namespace

// Twelve-hour clock: hours 0 and 12 both show as 12. 13:05:09 gives "1:05:09 PM", and 00:05:09
// with spaced gives "12: 05:09 AM".
std::string Debug::ConsoleTime(const engine::DateTime& t, bool spaced) {
    int h = t.hour % 12;
    if (h == 0) h = 12;
    return fmt::format("{}:{}{:02}:{:02} {}", h, spaced ? " " : "", t.minute, t.second, t.hour < 12 ? "AM" : "PM");
}

void Debug::write(Kind kind, std::string_view message, const engine::Object* context) {
    std::string text(message);
    text += _hr;
    // Both error kinds end up as Error here; they differ only in the console line.
    const engine::LogLevel level = kind == Kind::Info      ? engine::LogLevel::Info
                                   : kind == Kind::Warning ? engine::LogLevel::Warning
                                                           : engine::LogLevel::Error;
    engine::log::write(level, text, context);

    engine::Engine* eng = engine::Engine::current();
    // The thread check and the wall clock both come from the engine, so without one the line stops
    // at the engine log.
    if (!eng) return;
    const bool onMain = eng->isMainThread();
    // Off the main thread the console cannot be looked at; the queued job
    // checks for it when it runs.
    if (onMain && !onScreenConsole()) return;

    // The time of the call, also for a line that a worker thread hands over.
    const engine::DateTime now = eng->wallClock().local();
    std::string line;
    switch (kind) {
        case Kind::Info: line = "[" + ConsoleTime(now, false) + "] " + text; break;
        case Kind::Warning: line = "<color=yellow>[" + ConsoleTime(now, true) + "] " + text + " </color>"; break;
        case Kind::Error: line = "<color=red>[" + ConsoleTime(now, false) + "] " + text + "</color>"; break;
        case Kind::ErrorWithContext: line = "<color=red>[" + ConsoleTime(now, true) + "] " + text + " </color>"; break;
    }

    if (onMain) {
        // Not null here: the early return above has already covered a missing console on this
        // thread.
        onScreenConsole()->Log(line);
    } else {
        // The job may run after this call has returned, so it owns the line instead of referring
        // to it.
        KORM::MainThread::AddJob([line = std::move(line)] {
            if (auto* console = onScreenConsole()) console->Log(line);
        });
    }
}

void Debug::Log(std::string_view message) { write(Kind::Info, message, nullptr); }
void Debug::LogWarning(std::string_view message) { write(Kind::Warning, message, nullptr); }
void Debug::LogError(std::string_view message) { write(Kind::Error, message, nullptr); }
void Debug::Log(std::string_view message, const engine::Object* context) { write(Kind::Info, message, context); }
void Debug::LogWarning(std::string_view message, const engine::Object* context) {
    write(Kind::Warning, message, context);
}
// Only errors have a separate kind for a context; info and warning lines look the same on the
// console with or without one.
void Debug::LogError(std::string_view message, const engine::Object* context) {
    write(Kind::ErrorWithContext, message, context);
}

// Bypasses write, so the text gets neither a time stamp nor _hr.
void Debug::LogCheck(std::string_view text) { engine::log::info(text); }
