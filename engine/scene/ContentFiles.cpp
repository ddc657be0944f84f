/*
 * Reads content below one process-wide root: text resources from disk at each call, JSON documents
 * through a cache keyed by path. A cached document is handed out again while the file's time and
 * size still match, else it is dropped and parsed anew. Setting the root empties the cache and
 * raises the generation, by which caches kept elsewhere can tell that they are stale. This shared
 * state has no lock, so calls from several threads must not overlap.
 */
#include "engine/scene/ContentFiles.h"

#include <nlohmann/json.hpp>

#include "engine/json/Tree.h"
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/RunState.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"

namespace engine::scene {

namespace {
std::filesystem::path& rootRef() {
    static std::filesystem::path root = "content";
    return root;
}
std::uint64_t g_generation = 1;

struct CachedJson {
    detail::FileStamp stamp;
    // Shared, so a document already handed out survives when its entry is erased or the cache is
    // cleared.
    std::shared_ptr<const nlohmann::json> doc;
};
std::unordered_map<std::string, CachedJson>& jsonCache() {
    static std::unordered_map<std::string, CachedJson> c;
    return c;
}

// An empty file gives an empty string, not nullopt: the insertion then sets the fail bit of ss,
// while only in is checked.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}
}  // namespace

void setContentRoot(const std::filesystem::path& root) {
    rootRef() = root;
    jsonCache().clear();
    ++g_generation;
}
const std::filesystem::path& contentRoot() { return rootRef(); }

// Parsed files and the caches keyed on the generation go with the engine.
SR_RUN_STATE_RESET("the content caches") { setContentRoot("content"); }

std::optional<std::string> loadTextResource(std::string_view path) {
    auto base = contentRoot() / "resources" / std::string(path);
    for (const char* ext : {".json", ".txt"}) {
        auto file = base;
        // Appends instead of replacing an extension, so "a.b" is looked up as "a.b.json". A .json
        // file that cannot be read falls through to the .txt one.
        file += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        if (auto text = readWhole(file)) return text;
    }
    return std::nullopt;
}

namespace detail {

FileStamp stampOf(const std::filesystem::path& file) {
    FileStamp s;
    s.path = file;
    std::error_code ec;
    s.mtime = std::filesystem::last_write_time(file, ec);
    if (ec) return s;
    s.size = std::filesystem::file_size(file, ec);
    s.exists = !ec;
    return s;
}

// A file missing both then and now counts as unchanged; one that appears or vanishes does not.
bool unchanged(const FileStamp& s) {
    FileStamp now = stampOf(s.path);
    return now.exists == s.exists && now.mtime == s.mtime && now.size == s.size;
}

std::uint64_t contentGeneration() { return g_generation; }

std::string displayName(const std::filesystem::path& file) {
    // Compares path text only, without touching the disk. Under the root "content",
    // "content/scenes/A.json" gives "scenes/A.json", while "other/B.json" gives "../other/B.json"
    // and is therefore returned as it came.
    auto rel = file.lexically_relative(contentRoot());
    if (!rel.empty() && *rel.begin() != "..") return rel.generic_string();
    return file.generic_string();
}

std::shared_ptr<const nlohmann::json> loadJson(const std::filesystem::path& file, const std::string& display) {
    auto& cache = jsonCache();
    std::string key = file.string();
    // Stamped before the read: if the file is written in between, the older stamp is stored and
    // the next call sees a mismatch and reads again.
    FileStamp stamp = stampOf(file);
    if (auto it = cache.find(key); it != cache.end()) {
        const FileStamp& old = it->second.stamp;
        if (stamp.exists && old.mtime == stamp.mtime && old.size == stamp.size) return it->second.doc;
        cache.erase(it);
    }
    if (!stamp.exists) throw SceneError(display, {}, {}, "file not found (" + file.generic_string() + ")");
    auto text = readWhole(file);
    if (!text) throw SceneError(display, {}, {}, "file cannot be read (" + file.generic_string() + ")");
    auto doc = std::make_shared<nlohmann::json>();
    try {
        // Comments are allowed: content is written by hand.
        *doc = parseJson(*text, /*allowComments=*/true);
    } catch (const JsonError& e) {
        throw SceneError(display, {}, {}, std::string("malformed JSON: ") + e.what());
    }
    cache[key] = {stamp, doc};
    return doc;
}

}  // namespace detail
}  // namespace engine::scene
