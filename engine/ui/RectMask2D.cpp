/*
 * Registers two mask components that call ensureRect on their transform at awake; no clipping
 * happens in these methods, and only Mask has a field to bind.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(RectMask2D, Component, "RectMask2D") { RectMask2D::describe(t); }
SR_REGISTER(Mask, Component, "Mask") { Mask::describe(t); }

void RectMask2D::describe(TypeBuilder<RectMask2D>&) {}
void RectMask2D::awake() { ensureRect(transform()); }

void Mask::describe(TypeBuilder<Mask>& t) { t.field("showMaskGraphic", &Mask::showMaskGraphic); }
void Mask::awake() { ensureRect(transform()); }

}  // namespace engine
