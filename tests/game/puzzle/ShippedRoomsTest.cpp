// Every room file the game ships goes through the loader and the template
// check, and each builds into a playable tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "PuzzleFixture.h"
#include "game/puzzle/RoomDragScript.h"

namespace puzzle_test {
namespace {

// Builds room files from disk and from edited copies of a fixture text, then checks what
// RoomFactory makes of them. The path runs from load or parse to a template, from instantiate to a
// tree under roomHolder, and from there to checkRoomTree, which returns nullopt for a sound tree
// or a text naming the fault. Load and parse report failure by a null result plus a message in the
// error string. One test goes through the game manager instead and reads the captured log.
std::vector<std::string> shippedRooms(const char* folder, const char* prefix, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) paths.push_back(fmt::format("rooms/{}/{}{:02}.json", folder, prefix, i));
    return paths;
}

class ShippedRoomsTest : public PuzzleFixture {};

TEST_F(ShippedRoomsTest, EveryRoomLoadsBuildsAndPassesTheTemplateCheck) {
    // Starts with an empty room list, since the test builds its rooms itself under roomHolder.
    startScene({});
    struct Kind {
        std::vector<std::string> paths;
        bool big;
    };
    // Holds the sticker count of the last normal room. Only the normal branch writes it, so after
    // the big rooms it still holds room 25's count.
    int previousCount = 0;
    for (const Kind& kind : {Kind{shippedRooms("normal", "room", 25), false}, Kind{shippedRooms("big", "big", 4), true}}) {
        for (std::size_t n = 0; n < kind.paths.size(); ++n) {
            const std::string& path = kind.paths[n];
            SCOPED_TRACE(path);
            std::string error;
            auto tmpl = RoomFactory::load(path, &error);
            // A failed ASSERT leaves the whole test, because the lines below dereference tmpl; a
            // failed EXPECT lets the remaining rooms run.
            ASSERT_TRUE(tmpl) << error;
            EXPECT_EQ(tmpl->big, kind.big);
            // Ids follow the file numbers: room01 to room25 have 1 to 25, big01 to big04 have 1001
            // to 1004.
            EXPECT_EQ(tmpl->id, kind.big ? 1001 + static_cast<int>(n) : 1 + static_cast<int>(n));
            const int count = static_cast<int>(tmpl->stickers.size());
            // A hint or a magnet lasts five placements, so every room needs more.
            EXPECT_GT(count, 5);
            if (kind.big) {
                EXPECT_GE(count, 18);
                EXPECT_LE(count, 30);
                EXPECT_NE(tmpl->roomName.find("Big"), std::string::npos);
            } else {
                // A normal room may repeat the count of the one before it but never drop below it,
                // so inserting or reordering rooms can fail here.
                EXPECT_GE(count, previousCount);
                previousCount = count;
            }
            // This flag is static and outlives the pass, so it is set for both kinds before the
            // tree is built.
            Utilities::Common::isBigLevel = kind.big;
            engine::GameObject* go = RoomFactory::instantiate(*tmpl, roomHolder->gameObject());
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(RoomFactory::checkRoomTree(*go), std::nullopt);
            step();
            Room* room = go->getComponent<Room>();
            EXPECT_EQ(room->dragScript.get() != nullptr, kind.big);
            // The preview and the victory screen show the finished room, rendered from it.
            ASSERT_TRUE(room->demoSprite);
            EXPECT_EQ(room->demoSprite->kind, engine::SpriteData::Kind::File);
            EXPECT_TRUE(std::filesystem::is_regular_file(room->demoSprite->source)) << room->demoSprite->source;
            EXPECT_NEAR(std::max(room->demoSprite->size.x, room->demoSprite->size.y), 400, 1e-3);
            // The longer side is 400 and the proportions are the picture's: a picture of 800 by
            // 600 would need a sprite of 400 by 300.
            EXPECT_NEAR(room->demoSprite->size.x / room->demoSprite->size.y, tmpl->pictureSize.x / tmpl->pictureSize.y,
                        1e-3);
            // The frame after destroy lets the old tree go before the next one is built under the
            // same holder.
            engine::destroy(go);
            step();
        }
    }
    EXPECT_GE(previousCount, 14);  // about 16 by room 25
}

TEST_F(ShippedRoomsTest, ABrokenRoomIsRejectedWithItsName) {
    struct Case {
        const char* what;
        std::string from, to;
        const char* message;
    };
    // Each row makes one edit. The first moves the old stickers under the key "x", so the text
    // stays valid JSON and the sticker check is what rejects it.
    const std::vector<Case> cases = {
        {"no stickers", R"("stickers": [)", R"("stickers": [], "x": [)", "fixture.json.stickers: expected a non-empty array"},
        {"sticker outside", R"("pos": [-300, -250])", R"("pos": [-900, -250])", "fixture.json.stickers[0].pos"},
        {"bad colour", "#AA8866", "brown", "fixture.json.picture.shapes[0].color"},
        {"unknown shape", R"("shape": "rect")", R"("shape": "star")", "unknown shape \"star\""},
        {"no id", R"("id": 1,)", "", "\"id\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kFixtureRoom;
        const auto at = text.find(c.from);
        // If the fixture text changes and the pattern is gone, this stops the test before replace
        // throws on npos.
        ASSERT_NE(at, std::string::npos);
        // Only the first match is replaced, which is why the expected messages name index 0.
        text.replace(at, c.from.size(), c.to);
        std::string error;
        EXPECT_EQ(RoomFactory::parse(text, "fixture.json", &error), nullptr);
        EXPECT_NE(error.find("Room fixture.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    EXPECT_EQ(RoomFactory::parse("{ not json", "fixture.json", &error), nullptr);
    EXPECT_NE(error.find("Room fixture.json: not valid JSON"), std::string::npos) << error;
    EXPECT_EQ(RoomFactory::load("rooms/normal/room99.json", &error), nullptr);
    EXPECT_EQ(error, "Room rooms/normal/room99.json: the file cannot be read");
}

TEST_F(ShippedRoomsTest, ARoomBeyondTheStickerLimitIsRejectedNamingTheLimit) {
    // Overlapping stickers, as a careless edit makes them: frames grow as n squared.
    auto withStickers = [](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i) list += std::string(i ? "," : "") + R"({"emoji": "💡", "pos": [0, 0], "size": 120})";
        std::string text = kFixtureRoom;
        // The 13 is the length of the searched text, so from lies just after the opening bracket.
        const auto from = text.find(R"("stickers": [)") + 13;
        // The +1 steps past the last sticker's brace and keeps the closing bracket.
        const auto to = text.find("}],", from) + 1;
        return text.replace(from, to - from, list);
    };
    std::string error;
    EXPECT_NE(RoomFactory::parse(withStickers(RoomFactory::kMaxStickers), "fixture.json", &error), nullptr) << error;
    // One above the limit, then far above it. The size_t gives both values one type, which the
    // braced list needs.
    for (std::size_t n : {RoomFactory::kMaxStickers + 1, std::size_t{600}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(RoomFactory::parse(withStickers(n), "fixture.json", &error), nullptr);
        // The limit is written out as 64 in the expected text, so a change to kMaxStickers must be
        // made here too.
        EXPECT_NE(error.find("Room fixture.json.stickers: " + std::to_string(n) +
                             " stickers, more than the limit of 64 a room may have"),
                  std::string::npos)
            << error;
    }
}

TEST_F(ShippedRoomsTest, AGameManagerNamesABrokenRoomAtStartAndRefusesToPlayIt) {
    std::vector<RoomAsset> rooms = fixtureRooms(1);
    // This becomes room 2, behind one good fixture room.
    rooms.emplace_back("rooms/normal/missing.json");
    startScene(std::move(rooms));
    EXPECT_TRUE(engine::log::contains("Room rooms/normal/missing.json: the file cannot be read", engine::LogLevel::Error));
    // Without this, the startup message would satisfy the next log check even if PlayGame logged
    // nothing.
    engine::log::clearCaptured();
    gm->PlayGame(2);
    EXPECT_TRUE(engine::log::contains("rooms/normal/missing.json", engine::LogLevel::Error));
    EXPECT_EQ(gm->CurrentRoomGO(), nullptr);
    // The refusal must leave the manager able to open a good room.
    gm->PlayGame(1);
    EXPECT_NE(gm->CurrentRoomGO(), nullptr);
}

TEST_F(ShippedRoomsTest, ATreeMissingWhatTheRoomNeedsFailsTheCheck) {
    startScene({});
    auto tmpl = fixtureTemplate();
    struct Case {
        const char* what;
        std::function<void(Room&)> spoil;
        const char* message;
    };
    // Numbers in the messages are indexes from 0: closing positionsEnable[2] is reported as target
    // 2.
    const std::vector<Case> cases = {
        {"a closed target", [](Room& r) { r.positionsEnable[2] = false; }, "target 2 starts closed"},
        {"a missing silhouette", [](Room& r) { r.itemBlackPositions.pop_back(); }, "the item tables differ"},
        {"a target without its tag",
         [](Room& r) { r.boxPositions[1]->gameObject().setTag("Untagged"); }, "target 1 is not a tagged trigger"},
        {"a sticker numbered wrong", [](Room& r) { r.arrangeableItems[3]->itemID = 4; }, "sticker 3 is numbered 4"},
        {"a placed layer in another frame",
         [](Room& r) { r.stickedItemsParent->setLocalScale({2, 2, 1}); }, "do not share a frame"},
        {"no Fixed Room", [](Room& r) { r.roomHolder->getChild(1)->gameObject().setName("Room"); }, "\"Fixed Room\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a fresh tree from the shared template, so one case's damage does not
        // reach the next.
        engine::GameObject* go = RoomFactory::instantiate(*tmpl, roomHolder->gameObject());
        ASSERT_NE(go, nullptr);
        c.spoil(*go->getComponent<Room>());
        auto fault = RoomFactory::checkRoomTree(*go);
        ASSERT_TRUE(fault);
        EXPECT_NE(fault->find(c.message), std::string::npos) << *fault;
        engine::destroy(go);
        step();
    }
}

}  // namespace
}  // namespace puzzle_test
