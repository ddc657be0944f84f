/*
 * Holds the single process-wide label source in a function-local static, created on first use and
 * replaced on setting.
 */
#include "engine/platform/ScreenLabels.h"

namespace engine {
namespace {
ScreenLabelSource& source() {
    static ScreenLabelSource s;
    return s;
}
}  // namespace

void setScreenLabelSource(ScreenLabelSource s) { source() = std::move(s); }
const ScreenLabelSource& screenLabelSource() { return source(); }

}  // namespace engine
