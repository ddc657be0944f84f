#pragma once
// Where content data lives: the content/ folder with scenes/, templates/,
// resources/, sprites.json and audio.json. Changing it drops every cache.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::scene {

void setContentRoot(const std::filesystem::path& root);
const std::filesystem::path& contentRoot();  // "content" until set

// The text of content/resources/<path>.json, else of <path>.txt
// ("Languages/EN"); nullopt when neither exists or cannot be read.
std::optional<std::string> loadTextResource(std::string_view path);

}  // namespace engine::scene
