/*
 * Registers a Text whose constructor turns markup on and which binds no fields itself.
 */
#include "engine/ui/RichText.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(RichText, Text, "RichText") { RichText::describe(t); }

void RichText::describe(TypeBuilder<RichText>&) {}

RichText::RichText() { richText_ = true; }

}  // namespace engine
