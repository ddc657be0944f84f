#pragma once
// Everything the drawing needs besides the renderer: the fonts and text
// rasteriser, emoji and shape pictures, and the pictures of file and
// run-time (downloaded) sprites, each made once and cached.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/platform/EmojiRasterizer.h"
#include "engine/platform/FontSet.h"
#include "engine/platform/ShapeRasterizer.h"
#include "engine/platform/TextRasterizer.h"

namespace engine {

class RenderAssets {
public:
    // Opens the fonts: throws FontError when one is missing.
    explicit RenderAssets(const FontPaths& fonts = {});

    TextRasterizer& text() { return text_; }
    EmojiRasterizer& emoji() { return emoji_; }
    ShapeRasterizer& shapes() { return shapes_; }

    // The picture of a sprite drawn about pixelW x pixelH pixels large, with
    // pixelsPerUnit target pixels per canvas unit (a shape's radius and
    // border are canvas units). Emoji come in size steps (the next step up
    // from the larger side), shapes at the size asked, files and textures at
    // their own size. Null for Kind::None or a picture that cannot be made
    // (logged once per sprite).
    SharedSurface sprite(const SpriteData& s, int pixelW, int pixelH, float pixelsPerUnit = 1);

    // The emoji size step for a side of `pixels`.
    static int emojiStep(int pixels);

private:
    SharedSurface file(const std::string& path);
    SharedSurface texture(const SpriteData& s);

    std::shared_ptr<FontSet> fonts_;
    TextRasterizer text_;
    EmojiRasterizer emoji_;
    ShapeRasterizer shapes_;
    std::map<std::string, SharedSurface> files_;
    struct Runtime {
        std::weak_ptr<const void> pixels;  // the sprite's pixels, to notice a new download
        SharedSurface surface;
    };
    std::map<const SpriteData*, Runtime> textures_;
    std::map<const SpriteData*, std::optional<ShapeSpec>> shapeSpecs_;
};

}  // namespace engine
