#pragma once
// Marks a canvas as taking pointer events: only graphics under a canvas
// whose object carries an enabled raycaster are hit-tested (a nested canvas
// without one uses its root's).
#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class GraphicRaycaster : public Component {
    SR_COMPONENT(GraphicRaycaster)
public:
    static void describe(TypeBuilder<GraphicRaycaster>& t);
};

}  // namespace engine
