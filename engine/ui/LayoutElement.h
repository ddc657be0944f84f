#pragma once
// Per-child layout wishes: leave it out of the layout, or give preferred
// sizes and flexible weights (negative: not set).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

template <class T> class TypeBuilder;
class Transform;

class LayoutElement : public Component {
    SR_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    static void describe(TypeBuilder<LayoutElement>& t);
};

namespace layout {
// Axis 0 is x, 1 is y.
// Preferred size of a rectangle along an axis: a LayoutElement's preferred
// size when set, else a layout group's own preferred size, else its
// current size.
float preferredSize(const Transform& t, int axis);
float flexibleSize(const Transform& t, int axis);
// Active children that take part in a layout (ignoreLayout excluded).
std::vector<Transform*> children(const Transform& t);
// The same into a list kept by the caller (cleared first), so repeated
// passes reuse its storage.
void children(const Transform& t, std::vector<Transform*>& out);
std::size_t childCount(const Transform& t);
// The object's first LayoutElement when it is enabled, else null.
const LayoutElement* enabledElement(const GameObject& go);
}  // namespace layout

}  // namespace engine
