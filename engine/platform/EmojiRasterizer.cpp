/*
 * Draws an emoji sequence at the emoji font's fixed size, scales the picture to fit and centres it
 * on a square surface. Results are cached by sequence and size and shared with the callers, so
 * clearing the cache does not take away a surface still in use.
 */
#include "engine/platform/EmojiRasterizer.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

EmojiRasterizer::EmojiRasterizer(std::shared_ptr<FontSet> fonts, std::size_t capacity)
    : fonts_(std::move(fonts)), capacity_(std::max<std::size_t>(1, capacity)) {}

SharedSurface EmojiRasterizer::render(std::string_view sequence, int pixelSize) {
    if (sequence.empty() || pixelSize < 1) return nullptr;
    auto key = std::make_pair(std::string(sequence), pixelSize);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (cache_.size() >= capacity_) cache_.clear();  // drawers keep what they still show

    TTF_Font* font = fonts_->font(FontFace::Emoji, FontSet::kEmojiStrike);
    SurfacePtr strike(TTF_RenderUTF8_Blended(font, key.first.c_str(), {255, 255, 255, 255}));
    SurfacePtr rgba = toRgba(strike.get());
    if (!rgba) {
        log::warning(fmt::format("Emoji \"{}\" could not be drawn: {}", key.first, TTF_GetError()));
        // The failure is cached too, so a sequence that cannot be drawn does not warn on every
        // call.
        cache_.emplace(std::move(key), nullptr);
        return nullptr;
    }
    // One emoji comes out about 1.25 em wide; more than that is several
    // glyphs, i.e. the font has no picture for the whole sequence.
    if (rgba->w > FontSet::kEmojiStrike * 2)
        log::warning(fmt::format("Emoji \"{}\" is not a single picture in the emoji font", key.first));

    // The tighter side decides: a 136 x 128 picture in a 64 square becomes 64 x 60, placed 2
    // pixels down. The minimum of 1 keeps a very wide strip from rounding to no height.
    const float scale = std::min(pixelSize / float(rgba->w), pixelSize / float(rgba->h));
    const int w = std::max(1, int(std::lround(rgba->w * scale)));
    const int h = std::max(1, int(std::lround(rgba->h * scale)));
    SurfacePtr scaled = resizeArea(rgba.get(), w, h);
    SurfacePtr square = makeRgbaSurface(pixelSize, pixelSize);
    if (!scaled || !square) return nullptr;
    blendOver(square.get(), scaled.get(), (pixelSize - w) / 2, (pixelSize - h) / 2);
    ++rasterizations_;
    SharedSurface result = share(std::move(square));
    cache_.emplace(std::move(key), result);
    return result;
}

}  // namespace engine
