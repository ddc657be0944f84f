#pragma once
// Emoji used as sprites (furniture, plants, flags, ...): one emoji sequence
// drawn from the colour emoji font and fitted into a square of the asked
// size. The silhouette of a sticker is the same surface drawn with a dark
// colour modulation (colour mod multiplies, alpha stays), so it needs no
// picture of its own.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/FontSet.h"
#include "engine/platform/Surface.h"

namespace engine {

class EmojiRasterizer {
public:
    // At most `capacity` pictures are kept; past that the cache starts over.
    explicit EmojiRasterizer(std::shared_ptr<FontSet> fonts, std::size_t capacity = 256);

    // A pixelSize x pixelSize RGBA32 surface with the sequence centred and
    // scaled to fit (aspect kept); null for an empty sequence or a size < 1.
    // A sequence the font has no single picture for (it shapes to several
    // glyphs) is still drawn, squeezed into the square, after a warning.
    SharedSurface render(std::string_view sequence, int pixelSize);

    std::uint64_t rasterizations() const { return rasterizations_; }
    void clearCache() { cache_.clear(); }

private:
    std::shared_ptr<FontSet> fonts_;
    std::size_t capacity_;
    std::map<std::pair<std::string, int>, SharedSurface, std::less<>> cache_;
    std::uint64_t rasterizations_ = 0;
};

}  // namespace engine
