#pragma once
// Sizes its rectangle to what the layout on the same object wants, so a list
// grows with its items and its scroll view can scroll over all of them. The
// pivot stays put: a content with pivot (0, 1) grows right and down.
#include "engine/core/Component.h"

namespace engine {

template <class T> class TypeBuilder;

class ContentSizeFitter : public Component {
    SR_COMPONENT(ContentSizeFitter)
public:
    // MinSize is treated as PreferredSize: the layouts here have no separate
    // minimum.
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    // Applies the fit now (the runtime calls it before layouts run).
    void fit();
    void awake() override;
    static void describe(TypeBuilder<ContentSizeFitter>& t);
};

}  // namespace engine
