/*
 * Uploads a surface to the GPU the first time it is asked for and hands back the same texture
 * afterwards. get stamps each entry with the current frame number and endFrame advances it, so
 * endFrame belongs after the frame's last use of the returned pointers. The cache owns the
 * textures but holds the surfaces only weakly.
 */
#include "engine/platform/TextureCache.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) SDL_DestroyTexture(e.texture);
}

SDL_Texture* TextureCache::get(const SharedSurface& surface) {
    if (!surface) return nullptr;
    auto it = entries_.find(surface.get());
    // The same address can come back for a new surface once the old one is
    // freed: the weak pointer tells them apart.
    if (it != entries_.end() && it->second.surface.lock() == surface) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    if (it != entries_.end()) {
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!t) {
        log::error(fmt::format("Drawing: cannot make a {}x{} texture: {}", surface->w, surface->h, SDL_GetError()));
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++uploads_;
    entries_.emplace(surface.get(), Entry{surface, t, frame_});
    return t;
}

void TextureCache::endFrame(int idleFrames) {
    ++frame_;
    std::erase_if(entries_, [&](auto& kv) {
        const Entry& e = kv.second;
        // With idleFrames at 120, a texture last used in frame 10 survives frame 130 and goes in
        // frame 131.
        const bool drop = e.surface.expired() || frame_ - e.lastUsed > static_cast<std::uint64_t>(idleFrames);
        if (drop) SDL_DestroyTexture(e.texture);
        return drop;
    });
}

}  // namespace engine
