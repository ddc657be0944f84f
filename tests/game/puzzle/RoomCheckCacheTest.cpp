// A launch skips compiling room files the same build already found playable
// and unchanged; everything else is still checked at start, so a broken
// room is named there with the same line as ever. Launches are game
// managers waking one after the other on the same data dir.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "PuzzleFixture.h"
#include "game/puzzle/RoomCheckCache.h"

namespace puzzle_test {
namespace {

namespace fs = std::filesystem;

class RoomCheckCacheTest : public PuzzleFixture {
protected:
    // A room file outside the shipped content (an absolute path is read as is).
    std::string writeRoom(const std::string& name, const std::string& text) {
        const fs::path file = dataDir() / "room-files" / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        return file.string();
    }
    fs::path record() const { return RoomCheckCache::fileIn(dataDir()); }
    nlohmann::json readRecord() const {
        std::ifstream in(record());
        std::stringstream ss;
        ss << in.rdbuf();
        return nlohmann::json::parse(ss.str());
    }
    void writeRecord(const std::string& text) { std::ofstream(record(), std::ios::trunc) << text; }
    // The next launch's game manager, woken on the following frame.
    void launch(const std::vector<std::string>& paths) {
        std::vector<RoomAsset> rooms;
        for (const auto& p : paths) rooms.emplace_back(p);
        if (!gm) buildScene(std::move(rooms));
        else addGameManager(std::move(rooms));
        step();
    }
    // Every object of the room being played: name, place, size, state.
    std::string describeRoom() {
        std::ostringstream out;
        const std::function<void(engine::Transform&, int)> walk = [&](engine::Transform& t, int depth) {
            const auto p = t.localPosition();
            out << std::string(depth, ' ') << t.gameObject().name() << ' ' << p.x << ',' << p.y << ' '
                << t.rect().width << 'x' << t.rect().height << (t.gameObject().activeSelf() ? "" : " off") << '\n';
            for (std::size_t i = 0; i < t.childCount(); ++i) walk(*t.getChild(i), depth + 1);
        };
        engine::GameObject* go = gm->CurrentRoomGO();
        if (go) walk(go->transform(), 0);
        return out.str();
    }
    static bool namedAtStart(const std::string& path) {
        return engine::log::contains("Room " + path + ": not valid JSON", engine::LogLevel::Error);
    }
};

TEST_F(RoomCheckCacheTest, ARoomCheckedAtOneLaunchIsBuiltWhenFirstPlayedAtTheNextExactlyAsBefore) {
    const std::string good = writeRoom("good.json", kFixtureRoom);
    launch({good});
    ASSERT_TRUE(gm->Rooms()[0].room);  // checked in full at the first launch
    EXPECT_TRUE(fs::exists(record()));
    gm->PlayGame(1);
    step();
    const std::string first = describeRoom();
    ASSERT_FALSE(first.empty());

    launch({good});
    EXPECT_FALSE(gm->Rooms()[0].room);  // known good: not compiled at start
    gm->PlayGame(1);
    step();
    EXPECT_EQ(describeRoom(), first);
    EXPECT_FALSE(engine::log::contains("Room", engine::LogLevel::Error));
}

TEST_F(RoomCheckCacheTest, AnEditedRoomFileIsCheckedAgainAtStartAndNamedWhenBroken) {
    struct Case {
        const char* what;
        std::string broken;
        bool sameSize;
    };
    std::string sameSize = kFixtureRoom;
    sameSize[0] = '[';
    const std::vector<Case> cases = {{"a shorter file", "{ not json", false}, {"the same size, later", sameSize, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = writeRoom(std::string(c.what) + ".json", kFixtureRoom);
        launch({path});
        const auto before = fs::last_write_time(path);
        writeRoom(std::string(c.what) + ".json", c.broken);
        if (c.sameSize) fs::last_write_time(path, before + std::chrono::seconds(1));
        engine::log::clearCaptured();
        launch({path});
        EXPECT_TRUE(namedAtStart(path));
        EXPECT_FALSE(gm->Rooms()[0].room);
        // And playing it still refuses, naming the file.
        engine::log::clearCaptured();
        gm->PlayGame(1);
        EXPECT_TRUE(engine::log::contains(path, engine::LogLevel::Error));
    }
}

TEST_F(RoomCheckCacheTest, ARecordFromAnotherBuildOrDamagedIsIgnored) {
    const std::string path = writeRoom("room.json", kFixtureRoom);
    launch({path});
    ASSERT_TRUE(fs::exists(record()));
    const nlohmann::json original = readRecord();
    ASSERT_TRUE(original.contains("build"));
    // The file breaks, and each record claims the broken file as it is now.
    writeRoom("room.json", "{ not json");
    nlohmann::json stamps = original;
    for (auto& [name, entry] : stamps["rooms"].items()) {
        entry["size"] = fs::file_size(name);
        entry["mtime"] = fs::last_write_time(name).time_since_epoch().count();
    }
    nlohmann::json otherBuild = stamps;
    otherBuild["build"] = "another build";
    struct Case {
        const char* what;
        std::string record;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"another build", otherBuild.dump(), false},
        {"not JSON", "{\"build\": ", true},
        {"wrong shapes", R"({"format": 1, "build": )" + stamps["build"].dump() + R"(, "rooms": {"x": 3}})", true},
        {"not an object", "[1, 2]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRecord(c.record);
        engine::log::clearCaptured();
        launch({path});
        EXPECT_TRUE(namedAtStart(path));
        EXPECT_EQ(engine::log::contains("Room check record " + record().string() + " is damaged",
                                        engine::LogLevel::Warning),
                  c.damaged);
    }
}

TEST_F(RoomCheckCacheTest, ARecordThatCannotBeWrittenChecksEveryRoomEachLaunch) {
    const std::string path = writeRoom("room.json", kFixtureRoom);
    fs::create_directories(record());  // a folder where the record goes
    launch({path});
    EXPECT_TRUE(gm->Rooms()[0].room);
    EXPECT_TRUE(engine::log::contains("Room check record " + record().string() + " cannot be written",
                                      engine::LogLevel::Warning));
    launch({path});
    EXPECT_TRUE(gm->Rooms()[0].room);
}

}  // namespace
}  // namespace puzzle_test
