/*
 * Resizes the object's rectangle to its preferred layout size on each axis that is not
 * Unconstrained, leaving the other axis as it was.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(ContentSizeFitter, Component, "ContentSizeFitter") { ContentSizeFitter::describe(t); }

void ContentSizeFitter::describe(TypeBuilder<ContentSizeFitter>& t) {
    t.field("horizontalFit", &ContentSizeFitter::horizontalFit).field("verticalFit", &ContentSizeFitter::verticalFit);
}

void ContentSizeFitter::awake() { ensureRect(transform()); }

void ContentSizeFitter::fit() {
    Transform& t = transform();
    Vec2 s = t.size();
    if (horizontalFit != FitMode::Unconstrained) s.x = layout::preferredSize(t, 0);
    if (verticalFit != FitMode::Unconstrained) s.y = layout::preferredSize(t, 1);
    // Both axes are measured before the new size is written, so a preferred height that depends on
    // the width still sees the old width here.
    setSizeIfChanged(t, s);
}

}  // namespace engine
