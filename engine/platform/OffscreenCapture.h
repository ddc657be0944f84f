#pragma once
// Screen captures for runs without a window: a callable that draws the UI
// as it stands with the software renderer and writes it as a PNG file. It
// owns its fonts and renderer, made on the first capture.
#include <filesystem>
#include <functional>

namespace engine {

std::function<bool(const std::filesystem::path& file)> makeOffscreenCapture();

}  // namespace engine
