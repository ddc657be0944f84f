/*
 * Two methods without arguments, registered by name, each hand a fixed list position to one shared
 * helper.
 */
#include "game/puzzle/LevelItem.h"

#include "engine/core/TypeBuilder.h"
#include "engine/ui/Image.h"

SR_REGISTER(LevelItem, engine::Component, "LevelItem") {
    t.field("levelImage", &LevelItem::levelImage)
        .field("levelSprites", &LevelItem::levelSprites)
        .method("SetCurrentLevelSprite", &LevelItem::SetCurrentLevelSprite)
        .method("SetLevelSprite", &LevelItem::SetLevelSprite);
}

namespace {
// An unset image or a list too short leaves the picture as it was: with one sprite, SetLevelSprite
// changes nothing.
void showSprite(engine::Image* image, const std::vector<engine::Sprite>& sprites, std::size_t i) {
    if (image && i < sprites.size()) image->setSprite(sprites[i]);
}
}  // namespace

void LevelItem::SetCurrentLevelSprite() { showSprite(levelImage.get(), levelSprites, 0); }
void LevelItem::SetLevelSprite() { showSprite(levelImage.get(), levelSprites, 1); }
