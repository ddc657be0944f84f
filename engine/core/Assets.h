#pragma once
// Asset handles shared by the modules: sprites and audio clips are named in
// content data and resolved once at load; the renderer and the audio device
// interpret them. A null handle is "no sprite" / "no clip".
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct SpriteData {
    enum class Kind { None, File, Emoji, Shape, Texture };
    std::string name;      // the name content data uses
    Kind kind = Kind::None;
    std::string source;    // file path, emoji sequence or shape spec
    Vec2 size{100, 100};   // native size in canvas units
    Vec2 pivot{0.5f, 0.5f};
    Color color{1, 1, 1, 1};       // base colour of a drawn shape
    Color color2{1, 1, 1, 1};      // second gradient colour of a shape
    float radius = 0;              // corner radius of a rounded shape
    // Pixels of a texture made at run time (a download); RGBA32, row-major.
    std::shared_ptr<const void> pixels;
    int pixelWidth = 0, pixelHeight = 0;
};
using Sprite = std::shared_ptr<const SpriteData>;

// A drawn shape made in code ("rect", "rounded vgradient", "circle"...; see
// the shape rasteriser for the source syntax).
inline Sprite shapeSprite(const std::string& source, Color c1, Color c2, Vec2 size, float radius = 0) {
    auto d = std::make_shared<SpriteData>();
    d->name = "shape:" + source;
    d->kind = SpriteData::Kind::Shape;
    d->source = source;
    d->color = c1;
    d->color2 = c2;
    d->size = size;
    d->radius = radius;
    return d;
}

struct AudioClipData {
    std::string name;
    std::string path;  // empty for clips the audio device generates itself
};
using AudioClip = std::shared_ptr<const AudioClipData>;

}  // namespace engine
