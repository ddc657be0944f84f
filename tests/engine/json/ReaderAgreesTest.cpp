// The game reads JSON through its own quick reader, falling back to the
// library for anything unusual. Whatever the path, the document (every type,
// every member, in order) and every error message must be exactly the
// library's own: scenes, rooms, the language table and stored progress are
// all read this way.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/Tree.h"

namespace {

// Equal in type and value, members in the same order, floats bit for bit
// (nlohmann's == says 1 == 1u == 1.0 and 0.0 == -0.0).
template <class Json>
::testing::AssertionResult same(const Json& a, const Json& b, const std::string& at = "$") {
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " vs " << b.type_name();
    if (a.is_object()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": member count differs";
        auto i = a.begin();
        auto j = b.begin();
        for (; i != a.end(); ++i, ++j) {
            if (i.key() != j.key()) return ::testing::AssertionFailure() << at << ": key " << i.key() << " vs " << j.key();
            if (auto r = same(i.value(), j.value(), at + "." + i.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << at << ": length differs";
        for (std::size_t k = 0; k < a.size(); ++k)
            if (auto r = same(a[k], b[k], at + "[" + std::to_string(k) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (a.is_number_float()) {
        const double x = a.template get<double>(), y = b.template get<double>();
        if (std::memcmp(&x, &y, sizeof x) != 0) return ::testing::AssertionFailure() << at << ": " << x << " vs " << y;
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << at << ": " << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the library alone answers: the document, or its error message.
template <class Json>
std::string libraryReads(std::string_view text, bool comments, Json& out) {
    try {
        out = Json::parse(text, nullptr, true, comments);
        return {};
    } catch (const nlohmann::json::exception& e) {
        return e.what();
    }
}

std::string gameReads(std::string_view text, bool comments, nlohmann::json& out) {
    try {
        out = engine::parseJson(text, comments);
        return {};
    } catch (const engine::JsonError& e) {
        return e.what();
    }
}

std::string gameReads(std::string_view text, bool, nlohmann::ordered_json& out) {
    try {
        out = engine::parseOrdered(text);
        return {};
    } catch (const engine::JsonError& e) {
        return e.what();
    }
}

template <class Json>
void expectAgreement(std::string_view text, bool comments) {
    Json mine, theirs;
    const std::string myError = gameReads(text, comments, mine);
    const std::string theirError = libraryReads(text, comments, theirs);
    EXPECT_EQ(myError, theirError);
    if (myError.empty() && theirError.empty()) EXPECT_TRUE(same(mine, theirs));
}

std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(JsonReader, AgreesWithTheLibraryOnEveryKindOfText) {
    const std::vector<std::string> texts = {
        // Plain documents of every shape.
        "{}", "[]", "  {\n\t\"a\" : 1 ,\r\n \"b\":[ ]}  ", R"({"a":{"b":{"c":[1,[2,[3]]]}}})", "true", "false", "null",
        R"("just a string")", "42", "-7",
        // Numbers: integer kinds, the 64-bit edges, floats, what overflows.
        "[0,-0,1,-1,18446744073709551615,18446744073709551616,9223372036854775807,-9223372036854775808]",
        "[-9223372036854775809,-18446744073709551616,123456789012345678901234567890]",
        "[0.0,-0.0,1.5,-2.25e3,1E+2,1e-2,5e-324,1e-400,1.7976931348623157e308,0.1,3.141592653589793238462643]",
        "[1e309]", "[-1e309]", "[01]", "[1.]", "[.5]", "[-]", "[+1]", "[1e]", "[1e+]", "[0x10]", "[1,]", "[,1]",
        "[" + std::string(80, '1') + ".5]",
        // Strings: escapes, unicode escapes and pairs, raw UTF-8, what is malformed.
        R"(["\"\\\/\b\f\n\r\t"])", R"(["\u0041\u00e9\u20AC\ud83d\ude00\u0000"])", R"(["\ud83d"])", R"(["\ude00"])",
        R"(["\ud83d\u0041"])", R"(["\u12"])", R"(["\x41"])", "[\"caf\xC3\xA9 \xE0\xA4\xB9\xE0\xA4\xBF \xF0\x9F\x98\x80\"]",
        "[\"\xC3\"]", "[\"\xC0\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xF4\x90\x80\x80\"]", "[\"\xFF\"]", "[\"\x7F\"]",
        std::string("[\"a\nb\"]"), std::string("[\"a\0b\"]", 6), R"(["unterminated)",
        // Objects: repeated keys, order, what is malformed.
        R"({"z":1,"a":2,"m":3})", R"({"k":1,"k":{"x":2},"k":[3]})", R"({"a" 1})", R"({"a":1,})", R"({1:2})", "{\"a\":",
        // Literals and what surrounds the document.
        "tru", "nul", "[true false]", "", "   ", "{} x", "{}{}", "\xEF\xBB\xBF{\"bom\":1}", "\xEF\xBB{}",
        // Comments (only where asked for).
        "// lead\n{\"a\":1 /* inner */, \"b\": 2} // trail", "{\"a\":1} /* open", "{\"a\":1} / x", "/**/[/**/]",
        "{\"a\":1}//\r", std::string("// x\0 [1]", 10), std::string("/* \0 */ [1]", 11),
        // Nesting: at the limit and past it.
        nested(engine::kMaxJsonDepth), nested(engine::kMaxJsonDepth + 1)};
    for (bool comments : {false, true})
        for (const std::string& text : texts) {
            SCOPED_TRACE(::testing::Message() << (comments ? "comments " : "") << "text: " << text);
            if (text == nested(engine::kMaxJsonDepth + 1)) {
                // Past the limit the game refuses where the library would recurse on.
                nlohmann::json out;
                EXPECT_NE(gameReads(text, comments, out).find("nested deeper than"), std::string::npos);
                continue;
            }
            expectAgreement<nlohmann::json>(text, comments);
            if (!comments) expectAgreement<nlohmann::ordered_json>(text, false);
        }
}

TEST(JsonReader, AgreesWithTheLibraryOnEveryShippedContentFile) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(SR_SOURCE_DIR) / "content")) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        expectAgreement<nlohmann::json>(ss.str(), true);
        expectAgreement<nlohmann::ordered_json>(ss.str(), false);
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
