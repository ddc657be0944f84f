#include "engine/platform/RenderAssets.h"

#include <SDL_image.h>
#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

RenderAssets::RenderAssets(const FontPaths& fonts)
    : fonts_(FontSet::open(fonts)), text_(fonts_), emoji_(fonts_) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

int RenderAssets::emojiStep(int pixels) {
    // Steps of about 1.5x: a scale tween passes through a handful of sizes,
    // each drawn once and scaled the rest of the way by the renderer.
    static constexpr int steps[] = {16, 24, 32, 48, 64, 96, 128, 192, 256, 384, 512, 768, 1024};
    for (int s : steps)
        if (pixels <= s) return s;
    return 1024;
}

SharedSurface RenderAssets::file(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    SurfacePtr loaded(IMG_Load(path.c_str()));
    SharedSurface s = share(toRgba(loaded.get()));
    if (!s) log::error(fmt::format("Sprite file {} cannot be read: {}", path, IMG_GetError()));
    files_.emplace(path, s);
    return s;
}

SharedSurface RenderAssets::texture(const SpriteData& sd) {
    auto it = textures_.find(&sd);
    if (it != textures_.end() && !it->second.pixels.expired() && it->second.pixels.lock() == sd.pixels)
        return it->second.surface;
    // Forget the pictures of sprites that are gone.
    std::erase_if(textures_, [](const auto& kv) { return kv.second.pixels.expired(); });
    SharedSurface s;
    if (sd.pixels && sd.pixelWidth > 0 && sd.pixelHeight > 0) {
        SurfacePtr copy = makeRgbaSurface(sd.pixelWidth, sd.pixelHeight);
        if (copy) {
            const auto* src = static_cast<const std::uint8_t*>(sd.pixels.get());
            for (int y = 0; y < sd.pixelHeight; ++y)
                std::memcpy(static_cast<std::uint8_t*>(copy->pixels) + y * copy->pitch,
                            src + static_cast<std::size_t>(y) * sd.pixelWidth * 4, static_cast<std::size_t>(sd.pixelWidth) * 4);
            s = share(std::move(copy));
        }
    }
    textures_[&sd] = Runtime{sd.pixels, s};
    return s;
}

SharedSurface RenderAssets::sprite(const SpriteData& s, int pixelW, int pixelH, float pixelsPerUnit) {
    switch (s.kind) {
        case SpriteData::Kind::None: return nullptr;
        case SpriteData::Kind::File: return file(s.source);
        case SpriteData::Kind::Texture: return texture(s);
        case SpriteData::Kind::Emoji:
            if (pixelW < 1 || pixelH < 1) return nullptr;
            return emoji_.render(s.source, emojiStep(std::max(pixelW, pixelH)));
        case SpriteData::Kind::Shape: {
            if (pixelW < 1 || pixelH < 1) return nullptr;
            auto it = shapeSpecs_.find(&s);
            if (it == shapeSpecs_.end())
                it = shapeSpecs_.emplace(&s, parseShapeSource(s.source, s.color, s.color2, s.radius)).first;
            if (!it->second) return nullptr;
            ShapeSpec spec = *it->second;
            // Radius and border are in the sprite's units; round so a scale
            // tween does not make a new picture for every fraction of a pixel.
            spec.radius = std::round(spec.radius * pixelsPerUnit);
            spec.borderWidth = std::round(spec.borderWidth * pixelsPerUnit);
            return shapes_.render(spec, pixelW, pixelH);
        }
    }
    return nullptr;
}

}  // namespace engine
