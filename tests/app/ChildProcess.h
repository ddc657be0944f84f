#pragma once
// The real binary run from a test: where it is, and a child process in its
// own process group whose output goes to one file and which never outlives
// its deadline. Shared by the app tests.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace app_test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The binary the tests were built with: build/<preset>/app/sticker-rooms,
// beside this test's own build/<preset>/tests/.
inline fs::path gameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / ".." / "app" / "sticker-rooms").lexically_normal();
}

// A child process in its own process group, reading nothing, writing
// stdout and stderr to one file; never outlives its deadline.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::optional<std::string>>& envChanges,
          const fs::path& output) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const auto eq = kv.find('=');
            if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        for (const auto& [k, v] : envChanges) {
            if (v) env[k] = *v;
            else env.erase(k);
        }
        std::vector<std::string> envStrings;
        for (const auto& [k, v] : env) envStrings.push_back(k + "=" + v);
        std::vector<char*> envp, args;
        for (auto& s : envStrings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argCopy = argv;
        for (auto& s : argCopy) args.push_back(s.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawnattr_t attr;
        posix_spawnattr_init(&attr);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attr, 0);
        spawnError_ = posix_spawn(&pid_, args[0], &actions, &attr, args.data(), envp.data());
        posix_spawnattr_destroy(&attr);
        posix_spawn_file_actions_destroy(&actions);
        if (spawnError_ != 0) pid_ = -1;
    }
    ~Child() { kill(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }

    // The exit code, or nullopt when it had to be killed at the deadline
    // (or died of a signal).
    std::optional<int> wait(Clock::time_point deadline) {
        while (pid_ > 0) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                pid_ = -1;
                if (WIFEXITED(status)) return WEXITSTATUS(status);
                return std::nullopt;
            }
            if (Clock::now() >= deadline) {
                timedOut_ = true;
                kill();
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }
    bool timedOut() const { return timedOut_; }

    // Its child running `program` (the game under xvfb-run), if any yet.
    std::optional<pid_t> childRunning(const fs::path& program) const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator("/proc", ec)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos) continue;
            // /proc/N/stat: "N (comm) S PPID ..."; comm may hold spaces, so read past its ')'.
            const std::string stat = readFile(entry.path() / "stat");
            const auto close = stat.rfind(')');
            if (close == std::string::npos) continue;
            std::istringstream rest(stat.substr(close + 1));
            char state = 0;
            pid_t ppid = 0;
            rest >> state >> ppid;
            if (ppid != pid_) continue;
            std::error_code ec2;
            if (fs::read_symlink(entry.path() / "exe", ec2) == program) return std::stoi(name);
        }
        return std::nullopt;
    }

private:
    void kill() {
        if (pid_ <= 0) return;
        ::kill(-pid_, SIGKILL);  // the whole group: xvfb-run, Xvfb and the game
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    int spawnError_ = 0;
    bool timedOut_ = false;
};

}  // namespace app_test
