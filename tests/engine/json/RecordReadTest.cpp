/*
 * Checks how JSON text fills structs whose members are listed with SR_JSON_RECORD. Reading starts
 * from the struct's own default values and replaces only the members that the text names.
 * Malformed text or a value of the wrong kind makes fromJson throw JsonError, while tryFromJson
 * returns an empty optional and can hand the message to a string. The structs below carry
 * recognisable defaults, so a test can tell a kept default from a value that was read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"

namespace {

struct TimeLimitLevel {
    int level = 0;
    int timeRank = 0;
};
SR_JSON_RECORD(TimeLimitLevel, level, timeRank)

struct TimeLimit {
    // The optional separates a list that is absent or null from one that is present but empty; a
    // plain vector would be empty in each case.
    std::optional<std::vector<TimeLimitLevel>> levelTimes;
};
SR_JSON_RECORD(TimeLimit, levelTimes)

enum class Unlock { Free = 0, Gold = 1, Ad = 2 };

// Defaults such as 7, -1 and 0.25 differ from zero, so a member that was wrongly cleared shows up.
struct Everything {
    int count = 7;
    int64_t big = -1;
    float ratio = 0.25f;
    double precise = 1.5;
    bool flag = true;
    std::string name = "default";
    Unlock unlock = Unlock::Ad;
    // Differs from the zeros of TimeLimitLevel itself, which shows whether a partial object keeps
    // the outer struct's values.
    TimeLimitLevel nested{3, 4};
    std::vector<int> numbers{9};
    std::vector<std::string> words;
    std::vector<std::vector<int>> grid;
    // Starts filled so that the two cases differ: a missing member leaves 5, an explicit null
    // empties it.
    std::optional<int> maybe = 5;
};
SR_JSON_RECORD(Everything, count, big, ratio, precise, flag, name, unlock, nested, numbers, words, grid,
               maybe)

TEST(RecordRead, MissingListIsTold) {
    EXPECT_FALSE(engine::fromJson<TimeLimit>("{}").levelTimes.has_value());
    EXPECT_FALSE(engine::fromJson<TimeLimit>(R"({"levelTimes":null})").levelTimes.has_value());

    auto empty = engine::fromJson<TimeLimit>(R"({"levelTimes":[]})");
    ASSERT_TRUE(empty.levelTimes.has_value());
    EXPECT_TRUE(empty.levelTimes->empty());

    auto two = engine::fromJson<TimeLimit>(R"({"levelTimes":[{"level":1,"timeRank":5},{"level":2}]})");
    ASSERT_TRUE(two.levelTimes.has_value());
    ASSERT_EQ(two.levelTimes->size(), 2u);
    EXPECT_EQ((*two.levelTimes)[0].level, 1);
    EXPECT_EQ((*two.levelTimes)[0].timeRank, 5);
    EXPECT_EQ((*two.levelTimes)[1].level, 2);
    EXPECT_EQ((*two.levelTimes)[1].timeRank, 0);  // missing in the element: default
}

TEST(RecordRead, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    // "Count" differs from count only in case and must be ignored like any unknown name, so 99 may
    // not replace 3.
    auto e = engine::fromJson<Everything>(
        R"({"extra":{"deep":[1,{"x":null}]},"count":3,"Count":99,"nested":{"timeRank":8,"other":"x"}})");
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.big, -1);
    EXPECT_FLOAT_EQ(e.ratio, 0.25f);
    EXPECT_DOUBLE_EQ(e.precise, 1.5);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.name, "default");
    EXPECT_EQ(e.unlock, Unlock::Ad);
    // nested gives only timeRank, so level stays at the 3 set in Everything instead of falling
    // back to 0.
    EXPECT_EQ(e.nested.level, 3);
    EXPECT_EQ(e.nested.timeRank, 8);
    EXPECT_EQ(e.numbers, std::vector<int>{9});
    EXPECT_EQ(e.maybe, 5);
}

TEST(RecordRead, EverySupportedTypeIsFilled) {
    auto e = engine::fromJson<Everything>(R"({
        "count": -12, "big": 9007199254740993, "ratio": 0.5, "precise": 0.1,
        "flag": false, "name": "caf\u00e9 \"x\"", "unlock": 1,
        "nested": {"level": 6, "timeRank": 2},
        "numbers": [1, 2, 3], "words": ["a", ""], "grid": [[1], [], [2, 3]],
        "maybe": null })");
    EXPECT_EQ(e.count, -12);
    // The number is 2^53 + 1, which a double would round to 9007199254740992.
    EXPECT_EQ(e.big, 9007199254740993LL);  // not squeezed through a double
    EXPECT_EQ(e.ratio, 0.5f);
    EXPECT_EQ(e.precise, 0.1);
    EXPECT_FALSE(e.flag);
    EXPECT_EQ(e.name, "caf\xc3\xa9 \"x\"");
    EXPECT_EQ(e.unlock, Unlock::Gold);
    EXPECT_EQ(e.nested.level, 6);
    EXPECT_EQ(e.nested.timeRank, 2);
    // The array replaces the default {9}; it is not appended to it.
    EXPECT_EQ(e.numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e.words, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(e.grid, (std::vector<std::vector<int>>{{1}, {}, {2, 3}}));
    EXPECT_FALSE(e.maybe.has_value());
}

TEST(RecordRead, NumbersConvertBetweenNumericMembers) {
    // Fractions are cut towards zero for integer members: 3.9 gives 3 and -2.5 gives -2, where
    // rounding down would give -3.
    auto e = engine::fromJson<Everything>(R"({"count":3.9,"ratio":5,"big":-2.5,"precise":16777217})");
    EXPECT_EQ(e.count, 3);
    EXPECT_EQ(e.ratio, 5.0f);
    EXPECT_EQ(e.big, -2);
    // 16777217 is 2^24 + 1, which a double holds exactly and a float does not.
    EXPECT_EQ(e.precise, 16777217.0);
}

// The message starts with the path to the bad value, with a dot for members and [i] for zero-based
// elements. When the top-level value itself is wrong there is no path. Null is an error for a
// plain member such as count, unlike for an optional one.
TEST(RecordRead, WrongKindIsAnErrorNamingTheMember) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"count":"5"})", "count: expected number, got string"},
        {R"({"count":true})", "count: expected number, got boolean"},
        {R"({"count":null})", "count: expected number, got null"},
        {R"({"flag":1})", "flag: expected boolean, got number"},
        {R"({"name":5})", "name: expected string, got number"},
        {R"({"unlock":"Gold"})", "unlock: expected number, got string"},
        {R"({"numbers":{}})", "numbers: expected array, got object"},
        {R"({"numbers":[1,"2"]})", "numbers[1]: expected number, got string"},
        {R"({"grid":[[1],[2,false]]})", "grid[1][1]: expected number, got boolean"},
        {R"({"nested":[]})", "nested: expected object, got array"},
        {R"({"nested":{"level":{}}})", "nested.level: expected number, got object"},
        {R"({"maybe":"x"})", "maybe: expected number, got string"},
        {R"([1,2])", "expected object, got array"},
        {R"("text")", "expected object, got string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine::fromJson<Everything>(c.text);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "no error";
        } catch (const engine::JsonError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        // Both path forms combine here: the second element has index 1, and its string "3" is not
        // converted to a number.
        engine::fromJson<TimeLimit>(R"({"levelTimes":[{"level":1},{"level":2,"timeRank":"3"}]})");
        ADD_FAILURE() << "no error";
    } catch (const engine::JsonError& e) {
        EXPECT_STREQ(e.what(), "levelTimes[1].timeRank: expected number, got string");
    }
}

// Empty and blank text count as malformed, as does anything after a complete object. Only "parse
// error" is compared, leaving the parser's remaining wording free to change.
TEST(RecordRead, MalformedTextThrowsTheParserMessage) {
    for (const char* text : {"", "   ", "{", R"({"count":})", "nul", R"({"count":1} trailing)",
                             R"({"count":1,})", "{'count':1}"}) {
        SCOPED_TRACE(text);
        try {
            engine::fromJson<Everything>(text);
            ADD_FAILURE() << "no error";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("parse error"), std::string::npos) << e.what();
        }
    }
}

// Syntax errors and wrong kinds both come back as an empty optional, and the second failure
// replaces the text left in error by the first.
TEST(RecordRead, TryFromJsonAnswersInsteadOfThrowing) {
    std::string error;
    EXPECT_FALSE(engine::tryFromJson<TimeLimit>("{\"levelTimes\":", &error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;

    EXPECT_FALSE(engine::tryFromJson<TimeLimit>(R"({"levelTimes":7})", &error).has_value());
    EXPECT_EQ(error, "levelTimes: expected array, got number");

    EXPECT_FALSE(engine::tryFromJson<TimeLimit>("]").has_value());  // no error sink is fine

    auto ok = engine::tryFromJson<TimeLimit>(R"({"levelTimes":[{"level":4,"timeRank":1}]})", &error);
    ASSERT_TRUE(ok.has_value());
    ASSERT_TRUE(ok->levelTimes.has_value());
    EXPECT_EQ(ok->levelTimes->at(0).level, 4);
}

// Lists and strings can be read directly, and a mismatch at the top still throws JsonError.
TEST(RecordRead, TopLevelNeedNotBeARecord) {
    EXPECT_EQ(engine::fromJson<std::vector<int>>("[4,5]"), (std::vector<int>{4, 5}));
    EXPECT_EQ(engine::fromJson<std::string>(R"("hi")"), "hi");
    EXPECT_THROW(engine::fromJson<std::vector<int>>("{}"), engine::JsonError);
}

}  // namespace
