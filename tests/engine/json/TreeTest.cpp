/*
 * Checks that parsed JSON objects keep their members in the order of the text, both when iterated
 * and when dumped again. Bad text is reported by JsonError or by an empty optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/json/Tree.h"

namespace {

TEST(Tree, MembersComeInDocumentOrder) {
    const auto table = engine::parseOrdered(R"({
        "zeta_title": {"EN": "Zeta", "SP": "Zeta es", "PO": "Zeta pt"},
        "alpha_play": {"HI": "Khelo", "EN": "Play"},
        "mid_empty": {}
    })");
    // A vector of pairs records the order of the visit; collecting into a map would sort the keys
    // and hide a mistake.
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    for (const auto& [key, langs] : table.items()) {
        std::vector<std::string> entries;
        for (const auto& [code, text] : langs.items()) entries.push_back(code + "=" + text.get<std::string>());
        seen.emplace_back(key, entries);
    }
    const decltype(seen) expected = {
        {"zeta_title", {"EN=Zeta", "SP=Zeta es", "PO=Zeta pt"}},
        {"alpha_play", {"HI=Khelo", "EN=Play"}},
        {"mid_empty", {}},
    };
    EXPECT_EQ(seen, expected);
}

TEST(Tree, MalformedTextIsAJsonError) {
    EXPECT_THROW(engine::parseOrdered(R"({"a": {"EN": "x")"), engine::JsonError);

    std::string error;
    EXPECT_FALSE(engine::tryParseOrdered("{\"a\" 1}", &error).has_value());
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;

    auto ok = engine::tryParseOrdered(R"({"b":1,"a":2})", &error);
    ASSERT_TRUE(ok.has_value());
    // Sorted keys would put "a" first, so this text shows that dump keeps document order too.
    EXPECT_EQ(ok->dump(), R"({"b":1,"a":2})");
}

}  // namespace
