/*
 * Remembers which room files passed their check by storing each one's size and modification time
 * in a JSON record. The constructor loads that record into a map, checked() compares a file's
 * present stamp with the stored one, remember() adds a stamp and marks the map as changed, and
 * save() writes the map out. An empty file_ switches the object off: checked() then answers false,
 * and the other two do nothing.
 */
#include "game/puzzle/RoomCheckCache.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/json/Tree.h"
#include "engine/scene/ContentRoot.h"
#include "game/framework/Debug.h"

namespace fs = std::filesystem;

namespace {
constexpr int kFormat = 1;
}

fs::path RoomCheckCache::fileIn(const fs::path& dataDir) { return dataDir / "cache" / "checked-rooms.json"; }

// A missing or unreadable file gives false and leaves out untouched, because the error_code
// overloads report instead of throwing.
bool RoomCheckCache::stampOf(const fs::path& file, Stamp& out) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) return false;
    const auto time = fs::last_write_time(file, ec);
    if (ec) return false;
    // The tick count is compared just for equality, so the clock's epoch does not matter.
    out = {size, static_cast<std::int64_t>(time.time_since_epoch().count())};
    return true;
}

// Another build may check rooms differently: its record does not count.
std::string RoomCheckCache::thisBuild() {
    static const std::string build = [] {
        Stamp exe;
        if (!stampOf(fs::read_symlink("/proc/self/exe"), exe)) return std::string();
        return fmt::format("{}-{}", exe.size, exe.mtime);
    }();
    return build;
}

RoomCheckCache::RoomCheckCache(fs::path dataDir) {
    if (dataDir.empty() || thisBuild().empty()) return;
    file_ = fileIn(dataDir);
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // first launch of this data dir
    std::ostringstream text;
    text << in.rdbuf();
    try {
        const auto doc = engine::parseJson(text.str());
        // Leaves checked_ empty but file_ set, so a later save() can replace the outdated record.
        if (doc.value("format", 0) != kFormat || doc.value("build", std::string()) != thisBuild()) return;
        for (const auto& [name, entry] : doc.at("rooms").items())
            checked_[name] = {entry.at("size").get<std::uintmax_t>(), entry.at("mtime").get<std::int64_t>()};
    } catch (const std::exception& e) {
        // Drops the entries read before the exception, so half a record is not used.
        checked_.clear();
        Debug::LogWarning(fmt::format("Room check record {} is damaged ({}): every room is checked again",
                                      file_.string(), e.what()));
    }
}

namespace {
// Records are by full path: the same data dir may be used with another content folder.
fs::path contentFile(const std::string& path) {
    std::error_code ec;
    fs::path full = fs::absolute(engine::scene::contentRoot() / path, ec);
    // Normalising makes "a/../b" and "b" share one key.
    return ec ? fs::path() : full.lexically_normal();
}
}  // namespace

bool RoomCheckCache::checked(const std::string& path) const {
    if (file_.empty() || path.empty()) return false;
    const fs::path full = contentFile(path);
    const auto it = checked_.find(full.string());
    Stamp now;
    return it != checked_.end() && stampOf(full, now) && now == it->second;
}

void RoomCheckCache::remember(const std::string& path) {
    if (file_.empty()) return;
    const fs::path full = contentFile(path);
    Stamp now;
    if (full.empty() || !stampOf(full, now)) return;
    checked_[full.string()] = now;
    changed_ = true;
}

void RoomCheckCache::save() {
    if (!changed_ || file_.empty()) return;
    // Cleared before writing: after a failed write, save() stays idle until remember() adds
    // something again.
    changed_ = false;
    nlohmann::json doc = {{"format", kFormat}, {"build", thisBuild()}, {"rooms", nlohmann::json::object()}};
    for (const auto& [name, stamp] : checked_) doc["rooms"][name] = {{"size", stamp.size}, {"mtime", stamp.mtime}};
    std::error_code ec;
    fs::create_directories(file_.parent_path(), ec);
    // The temporary file sits beside the record, so the rename stays within one filesystem.
    const fs::path temp = file_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump();
        // Flushing brings a write error, such as a full disk, to light before the rename.
        if (!out.flush()) {
            out.close();
            fs::remove(temp, ec);
            Debug::LogWarning(fmt::format("Room check record {} cannot be written", file_.string()));
            return;
        }
    }
    fs::rename(temp, file_, ec);
    if (!ec) return;
    // A separate code keeps the rename's own error for the message below.
    std::error_code ignored;
    fs::remove(temp, ignored);
    Debug::LogWarning(fmt::format("Room check record {} cannot be written ({})", file_.string(), ec.message()));
}
