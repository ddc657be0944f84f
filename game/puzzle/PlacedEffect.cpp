/*
 * Plays a ring burst from a fixed pool of sparkle images built once in awake. Play resets the
 * pooled images to the centre and starts a move, a shrink and a fade on them; the end of the fade
 * deactivates the object, and that active state is what IsPlaying reads. Play does not cancel
 * running tweens, so a restart needs Clear first.
 */
#include "game/puzzle/PlacedEffect.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

SR_REGISTER(PlacedEffect, engine::Component, "PlacedEffect") {
    t.field("sparkleCount", &PlacedEffect::sparkleCount)
        .field("radius", &PlacedEffect::radius)
        .field("duration", &PlacedEffect::duration)
        .method("Play", &PlacedEffect::Play)
        .method("Stop", &PlacedEffect::Stop)
        .method("Clear", &PlacedEffect::Clear);
}

void PlacedEffect::awake() {
    // One sprite description is shared by the whole pool. The pool is sized here, so changing
    // sparkleCount later has no effect on it.
    auto sprite = std::make_shared<engine::SpriteData>();
    sprite->name = "shape:circle";
    sprite->kind = engine::SpriteData::Kind::Shape;
    sprite->source = "circle";
    sprite->size = {28, 28};
    for (int i = 0; i < sparkleCount; ++i) {
        engine::GameObject& go = engine::GameObject::create("sparkle", &gameObject());
        go.transform().makeRect();
        go.transform().setSizeDelta({28, 28});
        auto& img = go.addComponent<engine::Image>();
        img.setSprite(sprite);
        img.setColor({1.0f, 0.9f, 0.45f, 1});
        // Keeps the sparkles from catching pointer input meant for what lies beneath.
        img.raycastTarget = false;
        go.setActive(false);
        sparkles_.emplace_back(&img);
    }
}

// Nothing to halt: Play launches the whole burst at once, with no continuing emission.
void PlacedEffect::Stop() {}

void PlacedEffect::Clear() {
    for (auto& s : sparkles_) {
        if (auto* img = s.get()) {
            // The move and scale tweens belong to the transform and the fade to the image, so both
            // targets need a kill.
            engine::tween::kill(img->transform());
            engine::tween::kill(*img);
            img->gameObject().setActive(false);
        }
    }
}

void PlacedEffect::Play() {
    ++plays_;
    // A full turn split evenly: six sparkles are about 1.047 radians apart, so with radius 90
    // sparkle 1 flies to roughly (45, 78). The 1 avoids dividing by zero for an empty pool.
    const float step = 6.2831853f / static_cast<float>(sparkles_.empty() ? 1 : sparkles_.size());
    for (std::size_t i = 0; i < sparkles_.size(); ++i) {
        engine::Image* img = sparkles_[i].get();
        if (!img) continue;
        engine::Transform& t = img->transform();
        img->gameObject().setActive(true);
        // The previous burst left the image out on the ring, at scale 0.3 and transparent, so
        // position, scale and colour are all put back.
        t.setLocalPosition({0, 0, 0});
        t.setLocalScale({1, 1, 1});
        img->setColor({1.0f, 0.9f, 0.45f, 1});
        const float a = step * static_cast<float>(i);
        engine::Ref<engine::GameObject> go(&img->gameObject());
        engine::tween::moveLocal(t, {std::cos(a) * radius, std::sin(a) * radius, 0}, duration);
        engine::tween::scale(t, 0.3f, duration);
        engine::tween::fade(*img, 0, duration).onComplete([go] {
            if (auto* g = go.get()) g->setActive(false);
        });
    }
}

bool PlacedEffect::IsPlaying() const {
    for (auto& s : sparkles_)
        if (auto* img = s.get(); img && img->gameObject().activeSelf()) return true;
    return false;
}
