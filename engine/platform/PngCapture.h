#pragma once
// Writing pictures (screen captures) as PNG files under a base folder.
#include <SDL.h>

#include <filesystem>
#include <optional>

namespace engine {

// Writes the surface to baseDir / relative, creating the folders on the way.
// The relative path must stay inside baseDir (not absolute, no ".." that
// climbs out). The written path, or nullopt after an error log line.
std::optional<std::filesystem::path> savePng(const SDL_Surface* surface, const std::filesystem::path& baseDir,
                                             const std::filesystem::path& relative);

}  // namespace engine
