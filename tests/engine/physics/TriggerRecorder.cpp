/*
 * Registers the component that the physics fixture adds to its bodies.
 */
#include "engine/core/TypeBuilder.h"
#include "PhysicsFixture.h"

namespace engine::test {
SR_REGISTER(TriggerRecorder, Component, "TriggerRecorder") {}
}  // namespace engine::test
