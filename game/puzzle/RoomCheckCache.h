#pragma once
// The room files this very game build has already read and found playable,
// so a launch need not compile every room again just to name a broken one.
// A file counts as checked while its size and modification time are those
// recorded by the same build (the game binary's own size and time); anything
// else — a new or edited file, another build, a missing or damaged record —
// is checked in full at start as before, and a checked room is compiled when
// it is first played.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

class RoomCheckCache {
public:
    // Reads the record under dataDir (none when dataDir is empty: every room
    // is checked). A damaged record is logged and ignored.
    explicit RoomCheckCache(std::filesystem::path dataDir);

    // True when the room file (relative to the content root) is unchanged
    // since this build found it playable.
    bool checked(const std::string& path) const;
    // Notes a room file just found playable.
    void remember(const std::string& path);
    // Writes the record when something was added (atomically: a kill leaves
    // the old record or the new one).
    void save();

    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

private:
    struct Stamp {
        std::uintmax_t size = 0;
        std::int64_t mtime = 0;
        bool operator==(const Stamp&) const = default;
    };
    static bool stampOf(const std::filesystem::path& file, Stamp& out);
    static std::string thisBuild();

    std::filesystem::path file_;
    std::map<std::string, Stamp> checked_;  // by the file's full path
    bool changed_ = false;
};
