#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <map>
#include <string>

#include "TempDir.h"
#include "engine/prefs/Prefs.h"

namespace {

using engine::PrefsStore;

// What the writer stores for step i: the three types in turn, strings of
// varying length so some commits span several pages.
std::string keyOf(int i) {
    return "step " + std::to_string(i);
}
int32_t intOf(int i) {
    return i * 7 - 1000;
}
float floatOf(int i) {
    return static_cast<float>(i) + 0.25f;
}
std::string textOf(int i) {
    return std::string(static_cast<size_t>((i * 977) % 6000), static_cast<char>('a' + i % 26));
}

void writeStep(PrefsStore& store, int i) {
    switch (i % 3) {
        case 0: store.setInt(keyOf(i), intOf(i)); break;
        case 1: store.setFloat(keyOf(i), floatOf(i)); break;
        default: store.setString(keyOf(i), textOf(i)); break;
    }
    store.setInt("last step", i);
}

void expectStep(PrefsStore& store, int i) {
    SCOPED_TRACE(keyOf(i));
    switch (i % 3) {
        case 0: EXPECT_EQ(store.getInt(keyOf(i), -1), intOf(i)); break;
        case 1: EXPECT_EQ(store.getFloat(keyOf(i), -1.0f), floatOf(i)); break;
        default: EXPECT_EQ(store.getString(keyOf(i), "absent"), textOf(i)); break;
    }
}

// Child process: writes steps from `first` on and reports each one whose
// sets have returned. Runs until killed.
[[noreturn]] void runWriter(const std::filesystem::path& file, int first, int reportFd) {
    try {
        auto store = PrefsStore::open(file);
        for (int i = first;; ++i) {
            writeStep(*store, i);
            const int32_t done = i;
            if (write(reportFd, &done, sizeof done) != sizeof done) _exit(3);
        }
    } catch (...) {
        _exit(2);
    }
}

// Reads one report; false at end of stream or when the writer stalls.
bool readReport(int fd, int32_t& step) {
    auto* out = reinterpret_cast<char*>(&step);
    size_t got = 0;
    while (got < sizeof step) {
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, 30000);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            ADD_FAILURE() << "the writer stopped reporting";
            return false;
        }
        const ssize_t n = read(fd, out + got, sizeof step - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

TEST(PrefsCrash, KilledWriterLosesNoReturnedSet) {
    TempDir dir;
    const auto file = dir.file("prefs.db");
    int next = 0;
    // Each round kills a fresh writer after a different number of reports,
    // on top of what the rounds before left behind.
    for (int killAfter : {25, 60, 110}) {
        SCOPED_TRACE("kill after " + std::to_string(killAfter));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(file, next, fds[1]);
        }
        close(fds[1]);

        int reports = 0;
        int lastReported = -1;
        int32_t step = 0;
        while (readReport(fds[0], step)) {
            EXPECT_EQ(step, next + reports);
            lastReported = step;
            if (++reports == killAfter) kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "writer ended by itself, status " << status;
        ASSERT_GE(reports, killAfter);

        auto store = PrefsStore::open(file);
        for (int i = 0; i <= lastReported; ++i) expectStep(*store, i);
        // The step in flight at the kill may or may not have landed.
        const int32_t last = store->getInt("last step", -1);
        EXPECT_TRUE(last == lastReported || last == lastReported + 1) << last;
        next = lastReported + 1;
    }
}

}  // namespace
