#pragma once
// GPU copies of the surfaces being drawn, one SDL_Texture per surface and
// renderer. An entry lives while its surface does and it was used lately.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "engine/platform/Surface.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of the surface (linear filtering, alpha blending); null
    // when the renderer cannot make one (logged).
    SDL_Texture* get(const SharedSurface& surface);
    // Drops textures whose surface is gone or that were not used for
    // `idleFrames` calls of endFrame.
    void endFrame(int idleFrames = 120);
    std::size_t size() const { return entries_.size(); }
    std::uint64_t uploads() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<SDL_Surface> surface;
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<const SDL_Surface*, Entry> entries_;
    std::uint64_t frame_ = 0, uploads_ = 0;
};

}  // namespace engine
