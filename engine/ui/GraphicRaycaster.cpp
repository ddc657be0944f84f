/*
 * Registers a marker component without scene fields; Canvas::receivesPointerEvents() looks for its
 * enabled presence.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(GraphicRaycaster, Component, "GraphicRaycaster") { GraphicRaycaster::describe(t); }

void GraphicRaycaster::describe(TypeBuilder<GraphicRaycaster>&) {}

}  // namespace engine
