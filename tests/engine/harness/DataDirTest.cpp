/*
 * Checks where the data directory is placed and how the preferences store in it behaves across
 * launches, damage and reopening. The first test gives the path function made-up environments and
 * touches no files. The others start a whole headless harness on a temporary directory, write
 * preferences through it and then look at the files or read the values back. Where files are read
 * from disk, the harness is ended first.
 */
#include "engine/harness/DataDir.h"

#include <gtest/gtest.h>

#include <stdlib.h>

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
        // Tells a variable that is missing (nullopt) from one that is set to nothing (an empty
        // string). For XDG_DATA_HOME both must fall through to HOME.
        auto env = [&](const char* name) -> std::optional<std::string> {
            auto it = c.env.find(name);
            if (it == c.env.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(defaultDataDir(env), c.want);
    }
}

// Owns a new directory and deletes it with its contents. The tests declare it before the harness,
// so it is destroyed after it, when the harness no longer works in there.
class TempDir {
public:
    TempDir() {
        // mkdtemp writes the chosen name over the six X characters and returns the same buffer, so
        // this has to be a writable string that lives until path has copied it.
        std::string p = (fs::temp_directory_path() / "sr-datadir-XXXXXX").string();
        path = mkdtemp(p.data());
    }
    ~TempDir() {
        std::error_code ec;
        // With an error_code a failed removal is ignored; the other overload could throw out of a
        // destructor.
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Binary mode keeps the bytes as they were written. A file that does not open gives an empty
// string.
std::string slurp(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Content comes from the source tree while data goes to dataDir; an empty dataDir leaves that
// choice to the harness.
HarnessOptions headlessIn(const fs::path& dataDir) {
    HarnessOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.contentDir = fs::path(SR_SOURCE_DIR) / "content";
    return o;
}

TEST(DataDir, HarnessUsesTheXdgDefaultAndCreatesIt) {
    TempDir tmp;
    const char* old = getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may not survive the setenv below. Afterwards old just
    // tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", tmp.path.c_str(), 1);
    {
        // The block ends the harness before the variable is restored and the files are examined.
        Harness h;
        HarnessOptions o = headlessIn({});
        ASSERT_TRUE(h.setUp(o)) << h.failure();
        EXPECT_EQ(h.dataDir(), tmp.path / "sticker-rooms");
        EXPECT_EQ(Application::dataDir(), tmp.path / "sticker-rooms");
        h.prefs().setInt("Probe", 7);
    }
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::exists(tmp.path / "sticker-rooms" / "prefs.sqlite3"));
    EXPECT_NE(slurp(tmp.path / "sticker-rooms" / "engine.log").find("Sticker Rooms starting"), std::string::npos);
}

TEST(DataDir, AStoreThatWillNotOpenIsMovedAsideAndAFreshOneStarts) {
    TempDir tmp;
    // SQLite files begin with a fixed header, which a run of x does not have. The damage is
    // repeated before both launches, so the first keeps it as bad-1 and the second, finding that
    // name taken, as bad-2.
    const std::string garbage(8192, 'x');
    for (int launch = 1; launch <= 2; ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch));
        { std::ofstream(tmp.path / "prefs.sqlite3", std::ios::binary) << garbage; }
        // Drops earlier messages, so the log check below sees this launch alone.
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
        // Ended here so that the test can read the log file and open the store for itself.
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
    // 150 has an exact float value, so plain equality is enough after the round trip.
    EXPECT_EQ(h.prefs().getFloat("Gold"), 150.0f);
    EXPECT_EQ(&prefs(), &h.prefs()) << "the reopened store is the one the game reads";
}

}  // namespace
}  // namespace engine
