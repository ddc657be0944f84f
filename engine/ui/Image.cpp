#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(Image, Graphic, "Image") { Image::describe(t); }

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite_)
        .field("type", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount_)
        .field("preserveAspect", &Image::preserveAspect)
        .method("SetNativeSize", &Image::setNativeSize);
}

void Image::setFillAmount(float v) { fillAmount_ = clamp01(v); }

void Image::setNativeSize() {
    if (!sprite_) return;
    transform().setSize(sprite_->size);
}

Rect Image::drawRect() const { return transform().rect(); }
Rect Image::uvRect() const { return {0, 0, 1, 1}; }

}  // namespace engine
