/*
 * Works out where a sprite lands in its transform's rectangle and which part of the sprite goes
 * there. drawRect and uvRect read the same type, fill method, origin and amount, so a change to
 * the cut in one must be matched in the other or the sprite looks stretched. Both rely on
 * fillAmount_ lying in 0..1, which awake and setFillAmount keep.
 */
#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(Image, Graphic, "Image") { Image::describe(t); }

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite_)
        .field("imageType", &Image::type)  // "type" names the component itself in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect)
        .method("SetNativeSize", &Image::setNativeSize);
}

void Image::awake() {
    Graphic::awake();
    fillAmount_ = clamp01(fillAmount_);  // scene data is not trusted to be in range
}

void Image::setFillAmount(float v) { fillAmount_ = clamp01(v); }

void Image::setNativeSize() {
    if (!sprite_) return;
    transform().setSize(sprite_->size);
}

Rect Image::drawRect() const {
    Rect r = transform().rect();
    Sprite sp = activeSprite();
    // The size checks keep the divisions below away from zero; an empty rectangle or sprite skips
    // the shrinking.
    if (preserveAspect && sp && sp->size.x > 0 && sp->size.y > 0 && r.width > 0 && r.height > 0) {
        float aspect = sp->size.x / sp->size.y;
        Vec2 pv = transform().pivot();
        // Too wide: a 200x100 rectangle with a square sprite becomes 100x100, and pivot x 0.5
        // moves x by 50, so the pivot stays put.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * pv.x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * pv.y;
            r.height = h;
        }
    }
    if (type == Type::Filled) {
        const bool fromEnd = fillOrigin == FillOrigin::End;
        if (fillMethod == FillMethod::Horizontal) {
            float w = r.width * fillAmount_;
            // Keeps the far edge fixed: width 100 filled to 0.25 starts 75 further right.
            if (fromEnd) r.x += r.width - w;
            r.width = w;
        } else {
            float h = r.height * fillAmount_;
            if (fromEnd) r.y += r.height - h;
            r.height = h;
        }
    }
    return r;
}

Rect Image::uvRect() const {
    if (type != Type::Filled) return {0, 0, 1, 1};
    const float f = fillAmount_;
    const bool fromEnd = fillOrigin == FillOrigin::End;
    if (fillMethod == FillMethod::Horizontal) return {fromEnd ? 1 - f : 0, 0, f, 1};
    return {0, fromEnd ? 1 - f : 0, 1, f};
}

}  // namespace engine
