#pragma once
// A sprite drawn into its rectangle: stretched (simple) or cut by a fill
// amount (filled), optionally keeping the sprite's aspect ratio.
#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    SR_COMPONENT(Image)
public:
    // Sliced and Tiled are kept for scene data; they draw as Simple.
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1 };
    // Horizontal: 0 fills from the left, 1 from the right. Vertical: 0 from
    // the bottom, 1 from the top.
    enum class FillOrigin { Start = 0, End = 1 };

    Sprite sprite() const { return sprite_; }
    void setSprite(Sprite s) { sprite_ = std::move(s); }
    // A sprite shown instead of `sprite` while set (a button's sprite swap).
    Sprite overrideSprite() const { return overrideSprite_; }
    void setOverrideSprite(Sprite s) { overrideSprite_ = std::move(s); }
    // What the renderer draws: the override sprite, else the sprite.
    Sprite activeSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }

    // Scene-bindable settings.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);  // clamped to 0..1

    // Sizes the rectangle to the sprite's native size (no sprite: unchanged).
    void setNativeSize();

    // The part of the rectangle the sprite covers, in local space (origin
    // at the pivot): the rectangle, shrunk to the sprite's aspect when
    // preserveAspect, then cut by the fill amount when filled.
    Rect drawRect() const;
    // The matching part of the sprite, in 0..1 of its width and height.
    Rect uvRect() const;

    void awake() override;
    static void describe(TypeBuilder<Image>& t);

private:
    Sprite sprite_;
    Sprite overrideSprite_;
    float fillAmount_ = 1.0f;
};

}  // namespace engine
