#pragma once
// Opening links outside the game: web pages and store pages ("market://").
// In a window the link goes to the desktop's handler (xdg-open, started with
// an argument vector, never through a shell); headless runs only record it.
// Any other kind of link is refused with a log line.
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace engine {

class UrlOpener {
public:
    enum class Mode { Desktop, Record };
    explicit UrlOpener(Mode mode, std::string program = "xdg-open");
    ~UrlOpener();
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    // http://, https:// or market:// (any case) followed by something, with
    // no spaces or control characters.
    static bool allowed(std::string_view url);

    // True when the link was handed over (or recorded).
    bool open(const std::string& url);
    // Every link handed over or recorded, in order.
    const std::vector<std::string>& opened() const { return opened_; }
    Mode mode() const { return mode_; }

    // Collects handlers that have exited; waitForHandlers blocks for all
    // (tests, shutdown).
    std::size_t runningHandlers();
    void waitForHandlers();

private:
    Mode mode_;
    std::string program_;
    std::vector<std::string> opened_;
    std::vector<pid_t> children_;
};

}  // namespace engine
