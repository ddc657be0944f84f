/*
 * Checks the exact text that toJson produces from structs and that fromJson restores the same
 * values. The member names and their order come either from SR_JSON_RECORD or from a handwritten
 * srJsonFields function. Output is compact, so the expected strings contain no spaces between
 * tokens.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"

namespace {

// Members named apart from their JSON names, listed by hand.
struct RoomData {
    int roomID = 0;
    int attempts = 0;
    bool operator==(const RoomData&) const = default;
};
// Pairs each JSON name with a pointer to its member. The order in the tuple is the order of the
// output, so swapping the entries changes the text.
constexpr auto srJsonFields(engine::json::Tag<RoomData>) {
    return std::make_tuple(engine::json::field("RoomID", &RoomData::roomID),
                           engine::json::field("Attempts", &RoomData::attempts));
}

struct RoomDataHolder {
    std::vector<RoomData> rooms;
    bool operator==(const RoomDataHolder&) const = default;
};
SR_JSON_RECORD(RoomDataHolder, rooms)

struct ItemData {
    std::string ItemID;
    bool IsUnlocked = false;
};
SR_JSON_RECORD(ItemData, ItemID, IsUnlocked)

struct ItemTab {
    std::vector<ItemData> Items;
};
SR_JSON_RECORD(ItemTab, Items)

struct AllItemsData {
    std::vector<ItemTab> ItemTabs;
};
SR_JSON_RECORD(AllItemsData, ItemTabs)

enum class Unlock : uint8_t { Free, Gold, Ad };

struct Mixed {
    std::string zeta;
    int alpha = 0;
    int64_t big = 0;
    double d = 0;
    float f = 0;
    bool b = false;
    Unlock unlock = Unlock::Free;
    std::optional<std::vector<int>> list;
    std::vector<std::vector<std::string>> grid;
    // vector<bool> hands out proxy objects instead of references to bool, so it needs its own
    // check in both directions.
    std::vector<bool> bits;
    bool operator==(const Mixed&) const = default;
};
SR_JSON_RECORD(Mixed, zeta, alpha, big, d, f, b, unlock, list, grid, bits)

TEST(RecordWrite, CompactFormsExactly) {
    RoomDataHolder holder{{{0, 0}, {1, 3}}};
    EXPECT_EQ(engine::toJson(holder), R"({"rooms":[{"RoomID":0,"Attempts":0},{"RoomID":1,"Attempts":3}]})");
    EXPECT_EQ(engine::toJson(RoomDataHolder{}), R"({"rooms":[]})");

    AllItemsData items{{ItemTab{{{"sofa", true}, {"lamp", false}}}, ItemTab{}}};
    EXPECT_EQ(engine::toJson(items),
              R"({"ItemTabs":[{"Items":[{"ItemID":"sofa","IsUnlocked":true},)"
              R"({"ItemID":"lamp","IsUnlocked":false}]},{"Items":[]}]})");
}

TEST(RecordWrite, MembersInListOrderNotAlphabetical) {
    // list is left unset and must appear as null rather than be omitted. unlock prints as the
    // number 2 although its underlying type is uint8_t, which streams would treat as a character.
    Mixed m;
    m.zeta = "a\"b\n";
    m.alpha = -3;
    m.big = 9007199254740993LL;
    m.d = 0.1;
    m.f = 0.5f;
    m.b = true;
    m.unlock = Unlock::Ad;
    m.grid = {{"x"}, {}};
    m.bits = {true, false};
    EXPECT_EQ(engine::toJson(m),
              R"({"zeta":"a\"b\n","alpha":-3,"big":9007199254740993,"d":0.1,"f":0.5,"b":true,)"
              R"("unlock":2,"list":null,"grid":[["x"],[]],"bits":[true,false]})");
}

TEST(RecordWrite, FloatsPrintAsNlohmannPrintsThem) {
    struct Case {
        float f;
        const char* text;
    };
    // The float is printed as the double it widens to, so 0.1f shows its extra digits; whole
    // values keep a trailing ".0".
    const Case cases[] = {{0.0f, "0.0"}, {2.0f, "2.0"}, {16777216.0f, "16777216.0"},
                          {0.1f, "0.10000000149011612"}, {-1.25f, "-1.25"}};
    for (const auto& c : cases) {
        Mixed m;
        m.f = c.f;
        const std::string text = engine::toJson(m);
        // The key before and the comma after pin the whole number, so "2.0" cannot match the start
        // of a longer one.
        EXPECT_NE(text.find(std::string("\"f\":") + c.text + ","), std::string::npos) << text;
    }
}

TEST(RecordWrite, RoundTripsBothWays) {
    // The text can come back byte for byte because these inputs are already compact and in member
    // order.
    for (const char* text : {
             R"({"rooms":[{"RoomID":0,"Attempts":0},{"RoomID":1,"Attempts":0}]})",
             R"({"rooms":[]})",
         }) {
        EXPECT_EQ(engine::toJson(engine::fromJson<RoomDataHolder>(text)), text);
    }
    const char* items = R"({"ItemTabs":[{"Items":[{"ItemID":"a","IsUnlocked":true}]},{"Items":[]}]})";
    EXPECT_EQ(engine::toJson(engine::fromJson<AllItemsData>(items)), items);

    Mixed m;
    m.zeta = "tab\there \xc3\xa9";
    m.alpha = 42;
    m.big = -9007199254740993LL;
    // Far below the range of a float, so passing through one would turn it into 0.
    m.d = 1e-300;
    m.f = 0.1f;
    m.unlock = Unlock::Gold;
    m.list = std::vector<int>{};
    m.grid = {{"p", "q"}};
    m.bits = {false, true};
    const Mixed back = engine::fromJson<Mixed>(engine::toJson(m));
    // The defaulted operator== compares every member, including the unset or set state of list.
    EXPECT_EQ(back, m);
    ASSERT_TRUE(back.list.has_value());  // [] stays a list, not "missing"
}

}  // namespace
