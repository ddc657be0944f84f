/*
 * Checks where the harness keeps its data and what it does when that folder or the store in it
 * cannot be used. The default location is tested through a made-up environment. The other tests
 * start real headless harnesses, mostly in temporary folders, write through prefs, and then look
 * at the files left on disk. Order matters in them: setUp must succeed before prefs is used, and a
 * harness is shut down or destroyed before another one starts on the same folder.
 */
#include "engine/harness/DataDir.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataDir, DefaultFollowsXdgThenHome) {
    struct Case {
        // Holds just the variables that are set, so a variable that is missing and one that is set
        // but empty are separate rows.
        std::map<std::string, std::string> env;
        fs::path want;
    };
    const std::vector<Case> cases = {
        {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/sticker-rooms"},
        {{{"HOME", "/home/u"}}, "/home/u/.local/share/sticker-rooms"},
        {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/sticker-rooms"},
        // A relative XDG value is ignored, as the XDG rules say.
        {{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/u"}}, "/home/u/.local/share/sticker-rooms"},
        {{}, fs::current_path() / "sticker-rooms-data"},
    };
    for (const auto& c : cases) {
        // Stands in for the real environment, so the result does not depend on the machine. A
        // missing name gives nullopt, while an empty value is passed on as an empty string and it
        // is up to defaultDataDir to skip it.
        auto env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(defaultDataDir(env), c.want);
    }
}

// Owns a fresh folder for one test and deletes it with its contents. Tests declare it before any
// Harness, so it is destroyed last, after the harness has let go of its files.
class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and not
        // a literal.
        std::string p = (fs::temp_directory_path() / "sr-datadir-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempDir() {
        // The overload taking an error code reports failure without throwing, which matters inside
        // a destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string and no error, so a
// search in the result simply finds nothing.
std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

HarnessOptions headlessIn(const fs::path& dataDir) {
    HarnessOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    // An absolute path from the build keeps the tests independent of the folder they are started
    // in.
    o.contentDir = fs::path(SR_SOURCE_DIR) / "content";
    return o;
}

TEST(DataDir, HarnessUsesTheXdgDefaultAndCreatesIt) {
    TempDir tmp;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied at once, because the setenv below may invalidate the text getenv returned. After
    // that, old is only tested for null.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", tmp.path.c_str(), 1);
    {
        Harness h;
        // An empty path leaves the choice of folder to the harness, which is what this test is
        // about.
        HarnessOptions o = headlessIn({});
        ASSERT_TRUE(h.setUp(o)) << h.failure();
        EXPECT_EQ(h.dataDir(), tmp.path / "sticker-rooms");
        EXPECT_EQ(Application::dataDir(), tmp.path / "sticker-rooms");
        h.prefs().setInt("Probe", 7);
    }
    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(tmp.path / "sticker-rooms" / "prefs.sqlite3"));
    EXPECT_NE(slurp(tmp.path / "sticker-rooms" / "engine.log").find("Sticker Rooms starting"), std::string::npos);
}

TEST(DataDir, AStoreThatWillNotOpenIsMovedAsideAndAFreshOneStarts) {
    TempDir tmp;
    const std::string garbage(8192, 'x');
    // Each pass overwrites the store with garbage, so the second pass also ruins the good store
    // the first one left. The passes must therefore end with bad-1 and bad-2 side by side.
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        { std::ofstream(tmp.path / "prefs.sqlite3", std::ios::binary) << garbage; }
        // Without this, the second pass could find the message logged by the first.
        log::clearCaptured();
        Harness h;
        ASSERT_TRUE(h.setUp(headlessIn(tmp.path))) << h.failure();
        // The fresh store works and the damaged file is kept, under the next free name.
        h.prefs().setInt("HighestRoom", 3);
        EXPECT_EQ(h.prefs().getInt("HighestRoom"), 3);
        fs::path bad = tmp.path / ("prefs.sqlite3.bad-" + std::to_string(launch));
        ASSERT_TRUE(fs::exists(bad));
        EXPECT_EQ(slurp(bad), garbage);
        EXPECT_TRUE(log::contains("moved it aside to " + bad.string(), LogLevel::Error));
        // Shut down first, so that the log and the store are read as a finished launch leaves
        // them.
        h.shutDown();
        EXPECT_NE(slurp(tmp.path / "engine.log").find("moved it aside"), std::string::npos);
        // The fresh store is a real store on disk.
        auto again = PrefsStore::open(tmp.path / "prefs.sqlite3");
        EXPECT_EQ(again->getInt("HighestRoom"), 3);
    }
    // The second launch must not have replaced the file kept by the first.
    EXPECT_TRUE(fs::exists(tmp.path / "prefs.sqlite3.bad-1"));
}

TEST(DataDir, ReopeningTheStoreKeepsWhatWasWritten) {
    TempDir tmp;
    Harness h;
    ASSERT_TRUE(h.setUp(headlessIn(tmp.path))) << h.failure();
    h.prefs().setString("LAN", "2");
    h.prefs().setFloat("Gold", 150.0f);
    h.reopenPrefs();
    EXPECT_EQ(h.prefs().getString("LAN"), "2");
    EXPECT_EQ(h.prefs().getFloat("Gold"), 150.0f);
    // Compares addresses and not values: the global accessor has to follow the harness to the
    // store it has just reopened.
    EXPECT_EQ(&prefs(), &h.prefs()) << "the reopened store is the one the game reads";
}

// A healthy store another process holds, a second launch, a data dir that
// cannot be written: the first two end the launch with the store untouched,
// the last plays on in memory; each says why on stderr.
TEST(DataDir, AStoreHeldByAnotherProcessEndsTheLaunchAndIsNeverMovedAside) {
    TempDir tmp;
    const fs::path file = tmp.path / "prefs.sqlite3";
    {
        auto store = PrefsStore::open(file);
        store->setInt("HighestRoom", 10);
        store->setFloat("Gold", 1200.0f);
    }
    // A second SQLite connection plays the part of the other process, since SQLite's locks also
    // work between connections.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    // The UPDATE sets each type to itself, so the transaction really writes while the stored
    // values stay the same for the checks at the end.
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE prefs SET type = type;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        Harness h;
        EXPECT_FALSE(h.setUp(headlessIn(tmp.path)));
        EXPECT_EQ(h.exitCode(), 1);
        EXPECT_NE(h.failure().find(file.string()), std::string::npos) << h.failure();
        EXPECT_NE(h.failure().find("locked"), std::string::npos) << h.failure();
    }
    // The lock has to go before the store is opened again below, or that open would meet the same
    // refusal as the harness.
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(fs::exists(tmp.path / "prefs.sqlite3.bad-1"));
    auto store = PrefsStore::open(file);
    EXPECT_EQ(store->getInt("HighestRoom"), 10);
    EXPECT_EQ(store->getFloat("Gold"), 1200.0f);
}

TEST(DataDir, ASecondLaunchOnTheSameDataDirStopsWithoutTouchingTheStore) {
    TempDir tmp;
    Harness first;
    ASSERT_TRUE(first.setUp(headlessIn(tmp.path))) << first.failure();
    first.prefs().setFloat("Gold", 1200.0f);
    // The lock is the data dir's, not this process's: another descriptor
    // (another launch) cannot take it.
    const int fd = ::open((tmp.path / "sticker-rooms.lock").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // flock ties a lock to the open file, not to the process, so a second open of the same path
    // conflicts even here. LOCK_NB makes the call fail at once; without it the test would wait for
    // a lock that first still holds.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
    // Taken after Gold was written, so the byte comparison below covers a store with content in
    // it.
    const std::string storeBefore = slurp(tmp.path / "prefs.sqlite3");
    {
        Harness second;
        EXPECT_FALSE(second.setUp(headlessIn(tmp.path)));
        EXPECT_EQ(second.exitCode(), 1);
        EXPECT_NE(second.failure().find("already running with the data dir " + tmp.path.string()), std::string::npos)
            << second.failure();
    }
    EXPECT_EQ(slurp(tmp.path / "prefs.sqlite3"), storeBefore);
    EXPECT_EQ(first.prefs().getFloat("Gold"), 1200.0f);
    first.shutDown();
    // Once the first launch ends, the next one starts.
    Harness third;
    EXPECT_TRUE(third.setUp(headlessIn(tmp.path))) << third.failure();
}

TEST(DataDir, AnUnwritableDataDirPlaysOnInMemoryAndSaysSoOnStderr) {
    // Not even root may create a folder here.
    const fs::path dir = "/proc/self/sticker-rooms-data";
    // Capturing starts before the harness exists and ends after shutDown, so messages from any
    // stage of the launch are included.
    testing::internal::CaptureStderr();
    Harness h;
    // Setup succeeds here, unlike with a locked store or a second launch: there is no saved
    // progress in this folder to put at risk.
    ASSERT_TRUE(h.setUp(headlessIn(dir))) << h.failure();
    EXPECT_FALSE(h.prefs().savesToDisk());
    h.prefs().setInt("HighestRoom", 3);  // never throws
    EXPECT_EQ(h.prefs().getInt("HighestRoom"), 3);
    h.shutDown();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("the data folder " + dir.string() + " cannot be written"), std::string::npos) << err;
    EXPECT_NE(err.find("Progress cannot be saved"), std::string::npos) << err;
}

}  // namespace
}  // namespace engine
