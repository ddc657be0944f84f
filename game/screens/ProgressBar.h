#pragma once
// The loading bars' arithmetic, shared by the loading scene and the
// indicator: a percentage label and the marker's place on a centred bar.
#include <cmath>
#include <string>

namespace ProgressBar {

// "0%".."100%": the fill as a whole percentage, halves rounded away from zero.
inline std::string label(float fill) { return std::to_string(std::lround(fill * 100.0f)) + "%"; }

// The marker's horizontal anchored position on a centred bar of this width.
inline float markerX(float fill, float barWidth) { return fill * barWidth - barWidth / 2; }

}  // namespace ProgressBar
