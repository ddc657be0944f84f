/*
 * Registers a Graphic with scene-bound texture and uv rectangle, and lets it take its texture's
 * size.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(RawImage, Graphic, "RawImage") { RawImage::describe(t); }

void RawImage::describe(TypeBuilder<RawImage>& t) {
    t.field("texture", &RawImage::texture_).field("uvRect", &RawImage::uvRect).method("SetNativeSize", &RawImage::setNativeSize);
}

void RawImage::setNativeSize() {
    if (!texture_) return;
    // Both pixel sides must be positive: 256 by 0 falls back to size.
    if (texture_->pixelWidth > 0 && texture_->pixelHeight > 0)
        transform().setSize({float(texture_->pixelWidth), float(texture_->pixelHeight)});
    else
        transform().setSize(texture_->size);
}

}  // namespace engine
