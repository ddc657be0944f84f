#pragma once
// Engine-internal: parsed content files, cached per file and re-read only
// when the file changes on disk (size or modification time).
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine::scene::detail {

struct FileStamp {
    std::filesystem::path path;
    std::filesystem::file_time_type mtime{};
    std::uintmax_t size = 0;
    bool exists = false;
};
FileStamp stampOf(const std::filesystem::path& file);
bool unchanged(const FileStamp& s);

// Bumped by setContentRoot; caches built on content compare it.
std::uint64_t contentGeneration();

// The name messages use: the path relative to the content root when the
// file lies inside it ("scenes/Gameplay.json"), else the path as given.
std::string displayName(const std::filesystem::path& file);

// Throws SceneError naming `display` for a missing or malformed file.
std::shared_ptr<const nlohmann::json> loadJson(const std::filesystem::path& file, const std::string& display);

}  // namespace engine::scene::detail
