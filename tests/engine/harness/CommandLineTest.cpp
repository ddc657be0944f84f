/*
 * Feeds argument lists to parseCommandLine and checks the outcome, the exit code, and the options
 * or message that come back. A table pairs each list with the outcome it should give. One loop
 * parses each row and branches on that outcome: a run hands its options to the row's own check, an
 * error is searched for a piece of text, and help needs only exit code 0. A second test reads the
 * help text itself. No harness is started here.
 */
#include "engine/harness/CommandLine.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

using Outcome = CommandLine::Outcome;

// The outcome decides which other fields are read. A Run row must supply check, because the loop
// calls it without testing for null; Error and Help rows can leave it as nullptr.
struct Case {
    std::vector<std::string> args;
    Outcome outcome;
    std::function<void(const HarnessOptions&)> check;  // for runs
    std::string messagePart;                           // for errors
};

TEST(CommandLine, OptionTable) {
    const std::vector<Case> cases = {
        {{}, Outcome::Run,
         [](const HarnessOptions& o) {
             EXPECT_FALSE(o.headless);
             // The step is in microseconds: 1,000,000 / 60 is 16,666.7, rounded up to 16667, or
             // about 60 frames a second.
             EXPECT_EQ(o.stepUs, 16667);
             EXPECT_EQ(o.device, "phone");
             EXPECT_FALSE(o.frames);
             EXPECT_FALSE(o.seconds);
             EXPECT_FALSE(o.devKeys);
             // -1 is what the field holds when the option is absent; an explicit -2 is refused
             // further down.
             EXPECT_EQ(o.autoplay, -1);
             EXPECT_TRUE(o.dataDir.empty());
         },
         ""},
        {{"--headless", "--frames", "120"}, Outcome::Run,
         [](const HarnessOptions& o) {
             EXPECT_TRUE(o.headless);
             EXPECT_EQ(o.frames, 120);
         },
         ""},
        {{"--seconds", "2.5", "--step-us=8000"}, Outcome::Run,
         [](const HarnessOptions& o) {
             EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
             // This row covers both ways to pass a value: "2.5" arrives as an argument of its own,
             // while 8000 is split off the single argument "--step-us=8000".
             EXPECT_EQ(o.stepUs, 8000);
         },
         ""},
        {{"--data-dir", "/tmp/sr", "--content", "c", "--scenario", "a.scenario", "--screenshot", "o.png", "--device",
          "tall", "--dev-keys", "--autoplay", "3", "--scene", "Demo", "--verbose"},
         Outcome::Run,
         [](const HarnessOptions& o) {
             EXPECT_EQ(o.dataDir, "/tmp/sr");
             EXPECT_EQ(o.contentDir, "c");
             EXPECT_EQ(o.scenario, "a.scenario");
             EXPECT_EQ(o.screenshot, "o.png");
             EXPECT_EQ(o.device, "tall");
             EXPECT_TRUE(o.devKeys);
             EXPECT_EQ(o.autoplay, 3);
             EXPECT_EQ(o.firstScene, "Demo");
             EXPECT_TRUE(o.verbose);
         },
         ""},
        {{"--frames"}, Outcome::Error, nullptr, "--frames needs a value"},
        {{"--frames", "ten"}, Outcome::Error, nullptr, "\"ten\""},
        {{"--frames", "-1"}, Outcome::Error, nullptr, "--frames"},
        {{"--step-us", "0"}, Outcome::Error, nullptr, "--step-us"},
        {{"--step-us", "400000"}, Outcome::Error, nullptr, "from 1 to 333333"},
        {{"--seconds", "-1"}, Outcome::Error, nullptr, "--seconds"},
        {{"--seconds", "nan"}, Outcome::Error, nullptr, "--seconds"},
        {{"--autoplay", "-2"}, Outcome::Error, nullptr, "--autoplay"},
        // Past a century the run's clocks would overflow and end it at once.
        {{"--seconds", "1e300"}, Outcome::Error, nullptr, "--seconds wants a number of seconds from 0 to"},
        // An empty folder would fall back to the player's own data dir.
        {{"--data-dir", ""}, Outcome::Error, nullptr, "--data-dir wants a folder"},
        {{"--data-dir="}, Outcome::Error, nullptr, "--data-dir wants a folder"},
        {{"--content", ""}, Outcome::Error, nullptr, "--content wants a folder"},
        {{"--scenario", ""}, Outcome::Error, nullptr, "--scenario wants a file"},
        {{"--bogus"}, Outcome::Error, nullptr, "unknown option --bogus"},
        {{"stray"}, Outcome::Error, nullptr, "unexpected argument \"stray\""},
        {{"--headless=yes"}, Outcome::Error, nullptr, "--headless takes no value"},
        {{"--frames", "1", "--seconds", "1"}, Outcome::Error, nullptr, "cannot be combined"},
        {{"--headless", "--help", "--bogus"}, Outcome::Help, nullptr, ""},
    };
    for (const auto& c : cases) {
        // The joined arguments tell the rows apart when one fails, since they all share the same
        // assertions.
        std::string label;
        for (auto& a : c.args) label += a + " ";
        SCOPED_TRACE("args: " + label);
        CommandLine cl = parseCommandLine(c.args);
        // A wrong outcome ends the test, because the branches below would then read options or a
        // message that the parser had no reason to fill. The casts make a mismatch print as plain
        // numbers.
        ASSERT_EQ(int(cl.outcome), int(c.outcome)) << cl.message;
        if (c.outcome == Outcome::Run) {
            EXPECT_EQ(cl.exitCode(), 0);
            c.check(cl.options);
        } else if (c.outcome == Outcome::Error) {
            EXPECT_EQ(cl.exitCode(), 2);
            // Only a part of the message is pinned, so the wording around it can change. For a
            // step of 400000 the text must still contain "from 1 to 333333".
            EXPECT_NE(cl.message.find(c.messagePart), std::string::npos) << cl.message;
            EXPECT_NE(cl.message.find("--help"), std::string::npos) << "an error should point at --help";
        } else {
            // Help counts as success even with a bad option after it: the row ending in --bogus
            // still expects 0 here.
            EXPECT_EQ(cl.exitCode(), 0);
        }
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    CommandLine cl = parseCommandLine({"--help"});
    ASSERT_EQ(cl.outcome, Outcome::Help);
    // Each entry is searched for with its placeholder, so changing "DIR" or "N" in the help text
    // fails the test just as dropping the option would.
    for (const char* opt : {"--headless", "--data-dir DIR", "--content DIR", "--step-us N", "--frames N", "--seconds S",
                            "--scenario FILE", "--device PROFILE", "--dev-keys", "--screenshot FILE", "--autoplay N",
                            "--help"})
        EXPECT_NE(cl.message.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace engine
