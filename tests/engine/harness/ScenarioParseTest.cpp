/*
 * Checks how scenario text becomes a list of steps, and how mistakes in it are reported. One table
 * feeds broken scripts to Scenario::parse and examines the ScenarioError each one throws. The
 * other parsing tests read good scripts and compare the kinds and arguments of the steps, by their
 * position in the list. The last two go through Scenario::load with paths that cannot be read as a
 * script. Nothing is run, so no engine or scene is needed.
 */
#include <gtest/gtest.h>

#include "engine/harness/Scenario.h"

namespace engine {
namespace {

using Kind = ScenarioStep::Kind;

TEST(ScenarioParse, ErrorsNameTheFileLineAndText) {
    struct Case {
        std::string source;
        int line;
        // The offending line as written but without its line break, as the "tap" row shows.
        std::string lineText;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {"wait", 1, "wait", "usage: wait SECONDS"},
        {"# intro\n\nwait 1\nfly away\n", 4, "fly away", "unknown step \"fly\""},
        {"frames -1", 1, "frames -1", "whole number"},
        {"frames 2.5", 1, "frames 2.5", "whole number"},
        {"wait soon", 1, "wait soon", "\"soon\""},
        {"key down Nope", 1, "key down Nope", "unknown key \"Nope\""},
        {"key sideways Space", 1, "key sideways Space", "usage: key"},
        {"tap\n", 1, "tap", "usage: tap PATH|X Y"},
        {"tap 10 y", 1, "tap 10 y", "usage: tap"},
        {"drag Canvas/Box", 1, "drag Canvas/Box", "usage: drag PATH PATH [SECONDS]"},
        {"drag A B later", 1, "drag A B later", "\"later\""},
        {"place", 1, "place", "usage: place PATH [SECONDS]"},
        {"place A soon", 1, "place A soon", "\"soon\""},
        {"expect-text Canvas/Label \"unterminated", 1, "expect-text Canvas/Label \"unterminated", "not closed"},
        {"expect-text Canvas/Label", 1, "expect-text Canvas/Label", "usage: expect-text"},
        {"frames 1\nclock 3x", 2, "clock 3x", "usage: clock"},
        {"touch down x Canvas/Box", 1, "touch down x Canvas/Box", "finger"},
        {"touch sideways 1 Canvas/Box", 1, "touch sideways 1 Canvas/Box", "usage: touch"},
        {"timescale -1", 1, "timescale -1", "timescale"},
        {"release now", 1, "release now", "usage: release"},
        {"quit please", 1, "quit please", "usage: quit"},
        // Beyond a century the clocks overflow and the step would end at once.
        {"wait 1e300", 1, "wait 1e300", "wait wants a number of seconds from 0 to"},
        {"wait-real 1e300", 1, "wait-real 1e300", "wait-real wants a number of seconds from 0 to"},
        {"clock +1e300d", 1, "clock +1e300d", "clock moves at most 36500 days"},
        {"clock -1e300s", 1, "clock -1e300s", "clock moves at most"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        try {
            Scenario::parse(c.source, "demo.scenario");
            // Reached only if parse returned normally. It records a failure without throwing, so
            // the remaining rows are still tried.
            ADD_FAILURE() << "parsed without an error";
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.line, c.line);
            std::string msg = e.what();
            // rfind with position 0 can match only at the start, so this tests a prefix. For the
            // second row the message must begin with "demo.scenario:4: fly away: ".
            EXPECT_EQ(msg.rfind("demo.scenario:" + std::to_string(c.line) + ": " + c.lineText + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
        }
    }
}

TEST(ScenarioParse, PlaceNamesTheObjectAndTakesDragTime) {
    Scenario sc = Scenario::parse("place \"Tray/Content/0\"\nplace Tray/Content/1 0.5\n", "place.scenario");
    const auto& s = sc.steps();
    // Stops here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].kind, Kind::Place);
    // The quotes are dropped from the path; the second step shows that they are optional.
    EXPECT_EQ(s[0].paths, std::vector<std::string>{"Tray/Content/0"});
    EXPECT_DOUBLE_EQ(s[0].number, 0.3) << "as long as a drag unless told";
    EXPECT_DOUBLE_EQ(s[1].number, 0.5);
}

TEST(ScenarioParse, StepsKeepTheirArguments) {
    // A raw string, so the quotes and backslashes below reach the parser exactly as they would
    // from a file.
    const char* source = R"(# the whole language
wait 1.5
wait-real 0.25
frames 3
tap Canvas/Button   # a comment after a step
tap 540 960
drag Canvas/Box Canvas/Zone
drag Canvas/Box Canvas/Zone 1
press "Canvas/Play Button"
move Canvas/Zone
release
key down Space
key up Space
key Escape
touch down 1 Canvas/Box
touch move 1 100 200
touch up 1
background
foreground
clock +2d
clock -30s
clock +1.5h
expect-active Canvas/Box
expect-inactive Canvas/Popup
expect-text Canvas/Label "Clicked \"twice\""
expect-log "level_start"
dump-prefs out/prefs.json
screenshot out/shot.png
timescale 0
quit
)";
    Scenario sc = Scenario::parse(source, "all.scenario");
    const auto& s = sc.steps();
    std::vector<Kind> kinds;
    for (auto& st : s) kinds.push_back(st.kind);
    const std::vector<Kind> want = {
        Kind::Wait, Kind::WaitReal, Kind::Frames, Kind::Tap, Kind::Tap, Kind::Drag, Kind::Drag, Kind::Press,
        Kind::Move, Kind::Release, Kind::KeyDown, Kind::KeyUp, Kind::KeyTap, Kind::TouchDown, Kind::TouchMove,
        Kind::TouchUp, Kind::Background, Kind::Foreground, Kind::Clock, Kind::Clock, Kind::Clock,
        Kind::ExpectActive, Kind::ExpectInactive, Kind::ExpectText, Kind::ExpectLog, Kind::DumpPrefs,
        Kind::Screenshot, Kind::Timescale, Kind::Quit};
    // The checks below pick steps by index, so one missing or extra step would shift them all; the
    // test ends here in that case.
    ASSERT_EQ(kinds, want);
    // The comment on the first line gives no step but still counts as a line.
    EXPECT_EQ(s[0].line, 2);
    EXPECT_DOUBLE_EQ(s[0].number, 1.5);
    EXPECT_EQ(s[2].count, 3);
    EXPECT_EQ(s[3].paths, std::vector<std::string>{"Canvas/Button"});
    // The source keeps the whole line with its comment, while paths holds only the argument.
    EXPECT_EQ(s[3].source, "tap Canvas/Button   # a comment after a step");
    // Asserted before the dereference on the next line. A step aims either at paths or at a pixel,
    // and "tap 540 960" gives the pixel.
    ASSERT_TRUE(s[4].pixel);
    EXPECT_EQ(*s[4].pixel, Vec2(540, 960));
    EXPECT_DOUBLE_EQ(s[5].number, 0.3) << "a drag lasts 0.3 s unless told";
    EXPECT_DOUBLE_EQ(s[6].number, 1.0);
    EXPECT_EQ(s[7].paths, std::vector<std::string>{"Canvas/Play Button"});
    EXPECT_EQ(s[10].key, Key::Space);
    EXPECT_EQ(s[12].key, Key::Escape);
    EXPECT_EQ(s[13].finger, 1);
    EXPECT_EQ(*s[14].pixel, Vec2(100, 200));
    // Lifting a finger needs only its number, so neither kind of target is set.
    EXPECT_TRUE(s[15].paths.empty() && !s[15].pixel);
    // Clock moves are stored in signed whole seconds: +2d is 2 * 86400 = 172800, -30s is -30, and
    // +1.5h is 1.5 * 3600 = 5400.
    EXPECT_EQ(s[18].count, 2 * 86400);
    EXPECT_EQ(s[19].count, -30);
    EXPECT_EQ(s[20].count, 5400);
    // The outer quotes are removed and each \" inside becomes a plain quote.
    EXPECT_EQ(s[23].text, "Clicked \"twice\"");
    EXPECT_EQ(s[25].text, "out/prefs.json");
    // Checking a text looks at the state as it is, while going to the background needs frames to
    // run.
    EXPECT_FALSE(s[23].runsFrames());
    EXPECT_TRUE(s[16].runsFrames());
}

TEST(ScenarioParse, AMissingFileIsAScenarioError) {
    // A file that cannot be opened gives the same exception type as bad syntax, so callers can
    // handle both in one place.
    EXPECT_THROW(Scenario::load("/nonexistent/x.scenario"), ScenarioError);
}

TEST(ScenarioParse, AFolderIsAScenarioErrorNotAnEmptyScript) {
    // A folder opens as a stream that reads nothing: it would pass with no step.
    try {
        Scenario::load(SR_SOURCE_DIR "/tests/engine/harness");
        // Loading without an exception is the failure being guarded against, so it is recorded
        // explicitly.
        ADD_FAILURE() << "a folder loaded as a scenario";
    } catch (const ScenarioError& e) {
        EXPECT_NE(std::string(e.what()).find("is a folder"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace engine
