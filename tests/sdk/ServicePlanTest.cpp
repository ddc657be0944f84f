// The plan file: every outcome kind read, the shipped default equal to the
// built-in one, and a malformed plan logged once with its file and JSON path;
// the recorder of what the plan's stand-ins were asked keeps a bounded window.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "sdk/common/ServicePlan.h"
#include "sdk/common/Services.h"

namespace sdk {
namespace {

// Clears the captured log before each test, so that errors() counts just what the test itself
// caused.
class Plan : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::setCapture(true);
        engine::log::clearCaptured();
    }
    // Returns copies of the error texts, which stay valid when the log is cleared again. Lines of
    // other levels are left out.
    std::vector<std::string> errors() {
        std::vector<std::string> out;
        for (auto& l : engine::log::captured())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(Plan, ReadsEveryOutcomeKindWithItsFields) {
    // The second argument is the name that parse() puts in front of its messages; no file is
    // opened here.
    auto p = ServicePlan::parse(R"({
      "suspendGameTime": false,
      "houseAd": {"title": "Ours", "pictures": ["room:1"]},
      "admob": {"init": {"mode": "delay", "delayMs": 1500}, "formats": {
        "rewarded": {
          "load": [{"result": "fill", "latencyMs": 200, "thread": "worker", "canShow": false,
                    "paid": {"micros": 42, "currency": "EUR"}},
                   {"result": "error", "code": 2, "message": "net"},
                   {"result": "noAd"}, {"result": "throw", "message": "x"}, {"result": "fill", "paid": null}],
          "show": [{"result": "watch", "countdownMs": 100}, {"result": "wait"}, {"result": "closeEarly", "afterMs": 5},
                   {"result": "fail", "code": 9}, {"result": "click", "afterMs": 7}],
          "units": {"u1": {"loadDefault": {"result": "noAd"}}}
        }}},
      "mediation": {"init": {"mode": "never"}},
      "consent": {"update": [{"result": "error", "code": 3}], "form": {"required": true, "choice": "ask"}, "thread": "worker"}
    })", "t.json");
    // The streamed front() is evaluated just when the check fails, that is, when there is at least
    // one error, so it is never called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_FALSE(p.suspendGameTime);
    EXPECT_EQ(p.houseAd.title, "Ours");
    EXPECT_EQ(p.admob.init.mode, InitScript::Mode::Delay);
    EXPECT_EQ(p.admob.init.delayMs, 1500);
    EXPECT_EQ(p.mediation.init.mode, InitScript::Mode::Never);
    auto& r = p.admob.formats.at(AdFormat::Rewarded);
    // Stops the test on a wrong count, because the lines below index up to loads[4].
    ASSERT_EQ(r.all.loads.size(), 5u);
    EXPECT_EQ(r.all.loads[0].latencyMs, 200);
    EXPECT_EQ(r.all.loads[0].thread, AnswerThread::Worker);
    EXPECT_FALSE(r.all.loads[0].canShow);
    EXPECT_EQ(r.all.loads[0].paid->micros, 42);
    EXPECT_EQ(r.all.loads[0].paid->currency, "EUR");
    EXPECT_EQ(r.all.loads[1].kind, LoadOutcome::Kind::Error);
    EXPECT_EQ(r.all.loads[1].code, 2);
    EXPECT_EQ(r.all.loads[2].kind, LoadOutcome::Kind::NoAd);
    EXPECT_EQ(r.all.loads[3].kind, LoadOutcome::Kind::Throw);
    // An explicit null for "paid" leaves the outcome without a paid value, though its result is
    // still a fill.
    EXPECT_FALSE(r.all.loads[4].paid);
    ASSERT_EQ(r.all.shows.size(), 5u);
    EXPECT_EQ(r.all.shows[0].countdownMs, 100);
    EXPECT_EQ(r.all.shows[1].kind, ShowOutcome::Kind::Wait);
    EXPECT_EQ(r.all.shows[2].afterMs, 5);
    EXPECT_EQ(r.all.shows[3].code, 9);
    EXPECT_EQ(r.all.shows[4].kind, ShowOutcome::Kind::Click);
    // A unit's script is kept apart from the format-wide one in `all`: u1 has its own default of
    // NoAd, while the five queued loads above belong to the format.
    EXPECT_EQ(r.units.at("u1").loadDefault->kind, LoadOutcome::Kind::NoAd);
    ASSERT_EQ(p.consent.updates.size(), 1u);
    // An update is reduced to a success flag, so the result "error" reads as ok == false.
    EXPECT_FALSE(p.consent.updates[0].ok);
    EXPECT_TRUE(p.consent.formRequired);
    EXPECT_EQ(p.consent.choice, ConsentScript::Choice::Ask);
    EXPECT_EQ(p.consent.thread, AnswerThread::Worker);
}

TEST_F(Plan, MalformedPlansLogTheFileAndJsonPathOnceAndFallBackToTheDefaults) {
    struct Case {
        const char* json;
        const char* line;
    };
    // Each expected line is the file name, the slash-separated path of the offending value and the
    // problem. Array positions count from zero, so a bad latency in the first load ends in
    // /load/0/latencyMs, and a fault of the whole document is reported at the root, /.
    const Case cases[] = {
        {"{", "bad.json: /: not valid JSON"},
        {"[]", "bad.json: /: expected an object"},
        {R"({"admob": {"formats": {"rewarded": {"load": [{"latencyMs": "soon"}]}}}})",
         "bad.json: /admob/formats/rewarded/load/0/latencyMs: expected a whole number"},
        {R"({"admob": {"formats": {"rewarded": {"load": [{"latencyMs": -1}]}}}})",
         "bad.json: /admob/formats/rewarded/load/0/latencyMs: must be at least 0"},
        {R"({"mediation": {"formats": {"video": {}}}})", "bad.json: /mediation/formats/video: unknown ad format"},
        {R"({"admob": {"formats": {"banner": {"show": [{"result": "maybe"}]}}}})",
         "bad.json: /admob/formats/banner/show/0/result: expected one of watch, wait, closeEarly, fail, click"},
        {R"({"consent": {"form": {"requird": true}}})", "bad.json: /consent/form/requird: unknown key"},
        {R"({"houseAd": {"pictures": [3]}})", "bad.json: /houseAd/pictures/0: expected a string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Without this the errors of earlier cases would add up, and the count of one below would
        // fail from the second case on.
        engine::log::clearCaptured();
        auto p = ServicePlan::parse(c.json, "bad.json");
        auto e = errors();
        // One error per bad plan, however deep the fault lies. It must hold before e[0] is read.
        ASSERT_EQ(e.size(), 1u);
        EXPECT_NE(e[0].find(c.line), std::string::npos) << e[0];
        // A fault discards the plan as a whole. The case with the bad banner show names an admob
        // format, yet no format is left in the result.
        EXPECT_TRUE(p.admob.formats.empty()) << "the defaults";
        EXPECT_TRUE(p.suspendGameTime);
    }
}

TEST_F(Plan, AMissingFileIsLoggedAndGivesTheDefaults) {
    // A missing file doesn't throw: the caller gets a usable plan, and the logged error carries
    // the path.
    auto p = ServicePlan::load("/nonexistent/plan.json");
    auto e = errors();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_NE(e[0].find("/nonexistent/plan.json"), std::string::npos);
    EXPECT_TRUE(p.admob.formats.empty());
}

TEST_F(Plan, TheShippedPlansReadCleanAndTheDefaultOneAnswersAsTheBuiltInDefaults) {
    // SR_SOURCE_DIR has to be defined by the build as a string holding the source root, so the
    // test reads the shipped plans from there and not from the working directory.
    const auto dir = std::filesystem::path(SR_SOURCE_DIR) / "content" / "services";
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        SCOPED_TRACE(entry.path().string());
        engine::log::clearCaptured();
        // The plan itself is dropped; for these files the test is that reading them logs no error.
        ServicePlan::load(entry.path());
        EXPECT_TRUE(errors().empty()) << errors().front();
    }
    auto shipped = ServicePlan::load(dir / "default.json");
    auto builtIn = ServicePlan::defaults();
    EXPECT_EQ(shipped.suspendGameTime, builtIn.suspendGameTime);
    EXPECT_EQ(shipped.consent.formRequired, builtIn.consent.formRequired);
    EXPECT_EQ(shipped.admob.init.mode, builtIn.admob.init.mode);
    // Goes through the formats of both networks by pointer into `shipped`, which outlives the
    // loop.
    for (auto* sdkPlan : {&shipped.admob, &shipped.mediation})
        for (auto& [format, script] : sdkPlan->formats) {
            SCOPED_TRACE(std::string(formatName(format)));
            // A format that leaves out its default is judged as a default-built outcome, so a
            // shipped plan may either omit the entry or spell out the same values. For example, an
            // absent latencyMs and one equal to the built-in number both pass.
            const LoadOutcome l = script.all.loadDefault.value_or(LoadOutcome{});
            EXPECT_EQ(l.kind, LoadOutcome::Kind::Fill);
            EXPECT_EQ(l.latencyMs, LoadOutcome{}.latencyMs);
            // Checked on its own because a fill without a paid value would still pass the kind and
            // latency checks.
            EXPECT_TRUE(l.paid) << "every impression reports a paid value";
            const ShowOutcome s = script.all.showDefault.value_or(ShowOutcome{});
            EXPECT_EQ(s.kind, ShowOutcome::Kind::Watch);
            EXPECT_EQ(s.countdownMs, ShowOutcome{}.countdownMs);
        }
}

}  // namespace
}  // namespace sdk

TEST(Recorder, ALongSessionKeepsOnlyTheNewestCalls) {
    sdk::Recorder r;
    // Ten more than the window holds, so exactly the calls with frames 0 to 9 must fall out.
    const std::size_t total = sdk::Recorder::kKeptCalls + 10;
    for (std::size_t i = 0; i < total; ++i) {
        sdk::Call c;
        // Odd frames are Show and even ones Load, which makes the number of kept Show calls
        // predictable.
        c.name = i % 2 ? "Show" : "Load";
        c.frame = std::int64_t(i);
        r.add(std::move(c));
    }
    const auto kept = r.all();
    ASSERT_EQ(kept.size(), sdk::Recorder::kKeptCalls);
    // The oldest calls go first and the order is kept, so the window starts at frame 10 and ends
    // at the last one added.
    EXPECT_EQ(kept.front().frame, 10);
    EXPECT_EQ(kept.back().frame, std::int64_t(total - 1));
    // count() covers the kept calls and not the whole session. If the window were 100, frames 10
    // to 109 would remain, 50 of them odd, while 55 Show calls had been added.
    EXPECT_EQ(r.count("Show"), sdk::Recorder::kKeptCalls / 2);
}
