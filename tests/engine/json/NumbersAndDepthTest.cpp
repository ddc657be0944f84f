// Numbers a careless edit or a damaged file produces, and nesting past any
// sane depth: each is a JsonError naming what is wrong, never a library
// exception, undefined behaviour or a stack overflow.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "engine/json/Tree.h"

namespace {

// Feeds JSON text to the record mapper and the tree readers and checks which inputs are read and
// which are refused with a message. Number cases go through a record whose fields each have a
// different range, then through the throwing and non-throwing tree reads. Depth cases build
// bracket runs around the limit, then put brackets where they must not count, inside strings and
// comments.
struct Numbers {
    int count = 0;
    std::uint8_t small = 0;
    std::int64_t big = 0;
    unsigned positive = 0;
    // A float has a narrower range than the parser's double: 1e39 parses, yet is refused when
    // stored here.
    float ratio = 0;
    double precise = 0;
};
SR_JSON_RECORD(Numbers, count, small, big, positive, ratio, precise)

TEST(JsonNumbers, TheRecordMapperReadsWhatFitsAndNamesWhatDoesNot) {
    struct Case {
        std::string text;
        std::string error;  // empty: reads; else a part of the message
    };
    // Fractions are dropped before the range counts: -2147483648.5 becomes -2147483648 and fits an
    // int, while 2147483648.0 is one too many although written as a float.
    const std::vector<Case> cases = {
        {R"({"count":2147483647})", ""},
        {R"({"count":-2147483648})", ""},
        {R"({"count":3.9})", ""},
        {R"({"count":-2147483648.5})", ""},
        {R"({"count":2147483648})", "count: value 2147483648 is out of range"},
        {R"({"count":-2147483649})", "count: value -2147483649 is out of range"},
        {R"({"count":4476460197.0})", "count: value 4476460197.0 is out of range"},
        {R"({"count":2147483648.0})", "count: value 2147483648.0 is out of range"},
        {R"({"count":1e300})", "count: value 1e+300 is out of range"},
        {R"({"small":255})", ""},
        {R"({"small":256})", "small: value 256 is out of range"},
        {R"({"small":-1})", "small: value -1 is out of range"},
        {R"({"big":9223372036854775807})", ""},
        {R"({"big":9223372036854775808})", "big: value 9223372036854775808 is out of range"},
        {R"({"big":1e19})", "big: value 1e+19 is out of range"},
        {R"({"positive":-1})", "positive: value -1 is out of range"},
        {R"({"positive":4294967295})", ""},
        {R"({"ratio":3.4e38})", ""},
        {R"({"ratio":1e39})", "ratio: value 1e+39 is out of range for a 32-bit float"},
        {R"({"precise":1e308})", ""},
        // Past the double range the parser itself refuses, with a JsonError.
        {R"({"precise":1e309})", "number overflow"},
        {R"({"count":-1e309})", "number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        auto n = engine::tryFromJson<Numbers>(c.text, &error);
        if (c.error.empty()) {
            EXPECT_TRUE(n.has_value()) << error;
        } else {
            EXPECT_FALSE(n.has_value());
            // A substring match, so the message may carry more text around the expected part.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // Truncation goes toward zero; rounding down would give -8.
    EXPECT_EQ(engine::fromJson<Numbers>(R"({"count":-7.9})").count, -7);
}

TEST(JsonNumbers, EveryTreeReadTurnsTheOverflowIntoAJsonError) {
    // The overflowing number stands alone, in an array and in an object, so the refusal doesn't
    // depend on where it occurs.
    for (const char* text : {"1e309", "[1, -1e400]", R"({"EN": 1e309})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(engine::parseJson(text), engine::JsonError);
        EXPECT_THROW(engine::parseOrdered(text), engine::JsonError);
        std::string why;
        EXPECT_FALSE(engine::tryParseOrdered(text, &why));
        EXPECT_NE(why.find("number overflow"), std::string::npos) << why;
    }
}

TEST(JsonDepth, NestingPastTheLimitIsAnErrorNotACrash) {
    // All openers come first, then as many closers: depth 2 gives [[]], well-formed at any depth
    // above zero.
    auto nested = [](int depth, char open, char close) {
        return std::string(depth, open) + std::string(depth, close);
    };
    // The limit itself is still allowed; the first refused depth is one more.
    EXPECT_NO_THROW(engine::parseJson(nested(engine::kMaxJsonDepth, '[', ']')));
    for (int depth : {engine::kMaxJsonDepth + 1, 30000, 1000000}) {
        SCOPED_TRACE(depth);
        try {
            engine::parseJson(nested(depth, '[', ']'));
            // Reached when nothing was thrown. Another exception type would escape the catch below
            // and fail the test too.
            ADD_FAILURE() << "parsed";
        } catch (const engine::JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("nested deeper than 128 levels"), std::string::npos) << e.what();
        }
    }
    std::string objects;
    // Each round opens an object and an array, so 30000 rounds open 60000 levels, none of them
    // closed.
    for (int i = 0; i < 30000; ++i) objects += R"({"children":[)";
    EXPECT_THROW(engine::parseOrdered(objects), engine::JsonError);
    EXPECT_THROW(engine::fromJson<Numbers>(objects), engine::JsonError);
}

// Brackets in texts and comments are not nesting: the limit must not refuse them.
TEST(JsonDepth, BracketsInsideStringsAndCommentsDoNotCount) {
    const std::string deepText = "\"" + std::string(500, '[') + "\\\"" + std::string(500, '{') + "\"";
    // The escaped quote decodes to one character: 500 + 1 + 500 = 1001.
    EXPECT_EQ(engine::parseJson("[" + deepText + "]")[0].get<std::string>().size(), 1001u);
    const std::string commented = "// " + std::string(500, '[') + "\n/* " + std::string(500, '{') + " */ [1]";
    EXPECT_EQ(engine::parseJson(commented, true)[0], 1);
    EXPECT_THROW(engine::parseJson(commented), engine::JsonError);  // comments only where allowed
    // A string ends at the first quote after an even run of backslashes:
    // what follows it is nesting again.
    const std::string tooDeep = std::string(engine::kMaxJsonDepth + 1, '[') + std::string(engine::kMaxJsonDepth + 1, ']');
    // These strings hold two, four and no backslashes before the closing quote. Taking that quote
    // as escaped would hide the brackets after it as string text.
    for (const char* ending : {R"("a\\")", R"("\\\\")", R"("")"}) {
        SCOPED_TRACE(ending);
        EXPECT_THROW(engine::parseJson("[" + std::string(ending) + "," + tooDeep + "]"), engine::JsonError);
    }
    // Five backslashes precede the inner quote: four decode to two, the fifth escapes the quote,
    // so the four brackets remain text.
    EXPECT_EQ(engine::parseJson(R"(["\\\\\"[[[["])")[0].get<std::string>(), "\\\\\"[[[[");
}

}  // namespace
