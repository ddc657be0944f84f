/*
 * Checks that a path stays under its base folder, makes the folders and writes the PNG, logging
 * each failure.
 */
#include "engine/platform/PngCapture.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {

std::optional<std::filesystem::path> savePng(const SDL_Surface* surface, const std::filesystem::path& baseDir,
                                             const std::filesystem::path& relative) {
    namespace fs = std::filesystem;
    if (!surface) {
        log::error(fmt::format("Capture {}: no picture to write", relative.string()));
        return std::nullopt;
    }
    // Normalising first resolves inner "..": "a/../b.png" becomes "b.png" and passes, while
    // "a/../../b.png" becomes "../b.png" and is refused. The empty test must precede *rel.begin(),
    // and an absolute path would replace baseDir when joined below.
    const fs::path rel = relative.lexically_normal();
    if (rel.empty() || rel.is_absolute() || rel.has_root_name() || *rel.begin() == ".." || !rel.has_filename()) {
        log::error(fmt::format("Capture {}: not a file path inside {}", relative.string(), baseDir.string()));
        return std::nullopt;
    }
    const fs::path file = baseDir / rel;
    std::error_code ec;
    // Folders that already exist are no error here.
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        log::error(fmt::format("Capture {}: cannot make the folder: {}", file.string(), ec.message()));
        return std::nullopt;
    }
    if (IMG_SavePNG(const_cast<SDL_Surface*>(surface), file.c_str()) != 0) {
        log::error(fmt::format("Capture {}: {}", file.string(), IMG_GetError()));
        return std::nullopt;
    }
    return file;
}

}  // namespace engine
