/*
 * Registers TimeManager as an engine component with an empty registration body.
 */
#include "game/state/TimeManager.h"

#include "engine/core/TypeBuilder.h"

SR_REGISTER(TimeManager, engine::Component, "TimeManager") {}
