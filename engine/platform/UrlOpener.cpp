/*
 * Checks a link, then either records it or starts the handler program with the link as its single
 * argument. open does not wait for the handler: it keeps the process id, and runningHandlers later
 * collects those that have exited. Only links that were recorded or whose handler started are
 * added to opened_.
 */
#include "engine/platform/UrlOpener.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

UrlOpener::UrlOpener(Mode mode, std::string program) : mode_(mode), program_(std::move(program)) {}

// This does not block; a handler still running outlives the object.
UrlOpener::~UrlOpener() { runningHandlers(); }

bool UrlOpener::allowed(std::string_view url) {
    const std::size_t sep = url.find("://");
    if (sep == std::string_view::npos || sep + 3 >= url.size()) return false;
    std::string scheme(url.substr(0, sep));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https" && scheme != "market") return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::open(const std::string& url) {
    if (!allowed(url)) {
        log::warning(fmt::format("Open URL refused (only http, https and market links): \"{}\"", url));
        return false;
    }
    runningHandlers();
    if (mode_ == Mode::Record) {
        opened_.push_back(url);
        return true;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable strings, so both are copied and stay alive until the spawn returns.
    std::string program = program_, arg = url;
    std::array<char*, 3> argv{program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns its error code, so the message comes from rc and not from errno.
    if (rc != 0) {
        log::error(fmt::format("Open URL: cannot start {}: {}", program_, std::strerror(rc)));
        return false;
    }
    children_.push_back(pid);
    opened_.push_back(url);
    return true;
}

std::size_t UrlOpener::runningHandlers() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running. ECHILD means there is no such child to wait for, so
        // the entry is dropped.
        return r == pid || (r < 0 && errno == ECHILD);
    });
    return children_.size();
}

void UrlOpener::waitForHandlers() {
    for (pid_t pid : children_) {
        int status = 0;
        // A signal can interrupt the wait, which is then repeated.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

}  // namespace engine
