#pragma once
// Marks a canvas as taking pointer events: graphics are hit-tested only when
// some canvas object between them and their root canvas (inclusive) carries
// an enabled raycaster.
#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class GraphicRaycaster : public Component {
    SR_COMPONENT(GraphicRaycaster)
public:
    static void describe(TypeBuilder<GraphicRaycaster>& t);
};

}  // namespace engine
