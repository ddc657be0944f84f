#pragma once
// Labels drawn straight onto the screen over everything else (the
// developer overlays' immediate-mode pass): whoever owns them hands the
// renderer a source it asks once per drawn frame.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/TextStyle.h"

namespace engine {

struct ScreenLabel {
    Rect rect;        // device pixels, origin top-left, y growing downwards
    std::string text;
    TextStyle style;  // its box is the rectangle; a size of 0 means 24 px
};

using ScreenLabelSource = std::function<std::vector<ScreenLabel>()>;
// One source at a time; an empty function removes it.
void setScreenLabelSource(ScreenLabelSource source);
const ScreenLabelSource& screenLabelSource();

}  // namespace engine
