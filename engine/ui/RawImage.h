#pragma once
// A texture (held as a Sprite, e.g. a downloaded image) stretched into its
// rectangle over a uv rectangle.
#include "engine/core/Assets.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    SR_COMPONENT(RawImage)
public:
    Sprite texture() const { return texture_; }
    void setTexture(Sprite s) { texture_ = std::move(s); }
    Rect uvRect{0, 0, 1, 1};
    // Sizes the rectangle to the texture's size (pixels when it has any).
    void setNativeSize();

    static void describe(TypeBuilder<RawImage>& t);

private:
    Sprite texture_;
};

}  // namespace engine
