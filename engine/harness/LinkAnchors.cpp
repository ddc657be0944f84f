// Work-around for the build: modules are meant to be linked whole so every
// component type's registrar runs, but the repeated --whole-archive link
// options get de-duplicated, so only the first library of a target is
// linked whole. This library comes first in every engine target; touching
// each engine component type here pulls its registrar in. Remove it once
// the linking is fixed.
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::detail {

using TypeFn = const TypeInfo& (*)();
extern const TypeFn kEngineComponentTypes[];
const TypeFn kEngineComponentTypes[] = {
    &BoxCollider2D::staticType, &TweenAnimation::staticType, &Button::staticType, &Canvas::staticType,
    &CanvasScaler::staticType, &ContentSizeFitter::staticType, &EventSystem::staticType,
    &GraphicRaycaster::staticType, &GridLayoutGroup::staticType, &Image::staticType, &LayoutElement::staticType,
    &HorizontalLayoutGroup::staticType, &VerticalLayoutGroup::staticType, &ParticleSystem::staticType,
    &RawImage::staticType, &RectMask2D::staticType, &Mask::staticType, &RichText::staticType,
    &ScrollRect::staticType, &SkeletonGraphic::staticType, &Slider::staticType, &Text::staticType,
    &Toggle::staticType,
};

}  // namespace engine::detail
