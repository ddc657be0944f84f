#pragma once
// Lays out and rasterises texts to RGBA surfaces: per-codepoint font
// fallback (Latin, Devanagari, colour emoji), HarfBuzz shaping per run,
// markup colours, wrapping, alignment in a box, line spacing. Results are
// cached by text and style, so a label that did not change is not redrawn.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/FontSet.h"
#include "engine/platform/Surface.h"
#include "engine/platform/TextStyle.h"

namespace engine {

struct RenderedText {
    // RGBA32, straight alpha; null when there is nothing to draw (empty or
    // blank text). It covers the box and any content overflowing it.
    SharedSurface surface;
    int width = 0, height = 0;          // of the surface (the box when null)
    // The box's top-left corner inside the surface: non-zero only where the
    // content overflows the box to the left or above.
    int boxX = 0, boxY = 0;
    int contentWidth = 0;               // the longest line
    int contentHeight = 0;              // all lines
    int lineCount = 0;
};

struct TextMetrics {
    int width = 0, height = 0, lineCount = 0;
};

class TextRasterizer {
public:
    explicit TextRasterizer(std::shared_ptr<FontSet> fonts, std::size_t cacheCapacity = 512);
    ~TextRasterizer();

    // The cached result for (text, style) or a new rasterisation.
    std::shared_ptr<const RenderedText> render(std::string_view text, const TextStyle& style);
    // The laid-out size without rasterising (preferred sizes, best fit).
    TextMetrics measure(std::string_view text, const TextStyle& style);
    // The largest size from minSize to maxSize at which the text fits the
    // style's box (minSize when none does). Remembered per text and style.
    int fitSize(std::string_view text, const TextStyle& style, int minSize, int maxSize);
    // Whether measured content lies inside the style's box.
    static bool fitsBox(const TextMetrics& m, const TextStyle& style);

    // How many texts have actually been rasterised since creation.
    std::uint64_t rasterizations() const { return rasterizations_; }
    std::size_t cacheSize() const { return lru_.size(); }
    void clearCache();

    FontSet& fonts() { return *fonts_; }

private:
    struct Layout;
    Layout layout(std::string_view text, const TextStyle& style);
    std::shared_ptr<const RenderedText> rasterize(const Layout& l, const TextStyle& style);

    std::shared_ptr<FontSet> fonts_;
    std::size_t capacity_;
    std::uint64_t rasterizations_ = 0;
    using Entry = std::pair<std::string, std::shared_ptr<const RenderedText>>;
    std::list<Entry> lru_;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, int> fits_;
};

}  // namespace engine
