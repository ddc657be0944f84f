/*
 * Registers the component and exposes its object list as "resources".
 */
#include "game/puzzle/ResourcesHolder.h"

#include "engine/core/TypeBuilder.h"

SR_REGISTER(ResourcesHolder, engine::Component, "ResourcesHolder") { t.field("resources", &ResourcesHolder::resources); }
