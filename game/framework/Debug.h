#pragma once
// The game's logging class. Every line goes to the engine log; while the
// on-screen console (KORM::NotiManager) exists it also gets a time-stamped
// line, warnings in yellow and errors in red. Callable from any thread: off
// the main thread the engine log is written at once and the console line is
// handed to the main thread through KORM::MainThread.
//
// Diagnostic lines that must stay off the console ("log check ...") go
// through LogCheck.
#include <fmt/format.h>

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Object;
struct DateTime;
}  // namespace engine

class Debug {
public:
    Debug() = delete;

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void Log(std::string_view message, const engine::Object* context);
    static void LogWarning(std::string_view message, const engine::Object* context);
    static void LogError(std::string_view message, const engine::Object* context);

    // Any other printable message: its text form is logged.
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void Log(const M& message) { Log(std::string_view(textOf(message))); }
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void LogWarning(const M& message) { LogWarning(std::string_view(textOf(message))); }
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void LogError(const M& message) { LogError(std::string_view(textOf(message))); }
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void Log(const M& message, const engine::Object* context) {
        Log(std::string_view(textOf(message)), context);
    }
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void LogWarning(const M& message, const engine::Object* context) {
        LogWarning(std::string_view(textOf(message)), context);
    }
    template <class M>
        requires(!std::is_convertible_v<const M&, std::string_view>)
    static void LogError(const M& message, const engine::Object* context) {
        LogError(std::string_view(textOf(message)), context);
    }

    // Engine log only, never the console (the game's "log check " lines).
    static void LogCheck(std::string_view text);

    // The console's time stamps: "h:mm:ss tt", or "h: mm:ss tt" when spaced
    // (warnings and errors with a context), English AM/PM.
    static std::string ConsoleTime(const engine::DateTime& local, bool spaced);

    template <class M>
    static std::string textOf(const M& message) {
        if constexpr (fmt::is_formattable<M>::value) {
            return fmt::format("{}", message);
        } else {
            std::ostringstream os;
            os << message;
            return os.str();
        }
    }

private:
    enum class Kind { Info, Warning, Error, ErrorWithContext };
    static void write(Kind kind, std::string_view message, const engine::Object* context);
    // Appended to every line, to the engine log and to the console alike.
    static inline const std::string _hr;
};
