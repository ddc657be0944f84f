#pragma once
// Sprites and audio clips by the names content uses, from content/sprites.json
// and content/audio.json (read once, re-read when the file changes). The same
// name gives the same handle every time.
#include <string_view>

#include "engine/core/Assets.h"

namespace engine::scene {

Sprite sprite(std::string_view name);    // null, with an error logged, when unknown
AudioClip clip(std::string_view name);   // null, with an error logged, when unknown

namespace detail {
// For the builder: re-checks the registry files once, then looks names up
// without touching the disk again. Null when unknown.
void refreshAssets();
Sprite findSprite(std::string_view name);
AudioClip findClip(std::string_view name);
}  // namespace detail

}  // namespace engine::scene
