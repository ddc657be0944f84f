/*
 * Registers the two empty components by name with the engine's type registry.
 */
#include "game/framework/PlaceholderComponents.h"

#include "engine/core/TypeBuilder.h"

SR_REGISTER(CustomLib, engine::Component, "CustomLib") {}
SR_REGISTER(test, engine::Component, "test") {}
