/*
 * Derives length, end and value from a tween's settings and position without changing them;
 * positions count microseconds over all cycles.
 */
#include "engine/tween/Tween.h"

namespace engine {

std::int64_t Tween::totalUs() const {
    if (durationUs <= 0) return 0;
    if (loops < 0) return -1;
    return durationUs * (loops == 0 ? 1 : loops);
}

bool Tween::atEnd() const {
    auto total = totalUs();
    return total >= 0 && positionUs >= total;
}

Vec3 Tween::valueAt(std::int64_t pos) const {
    if (durationUs <= 0) return finalValue();
    std::int64_t cycle = pos / durationUs;
    double t = double(pos % durationUs) / double(durationUs);
    // With a cycle of 1,000,000 us, position 1,250,000 is cycle 1 at 0.25, so a yoyo evaluates the
    // curve at 0.75.
    if (loopType == LoopType::Yoyo && cycle % 2 == 1) t = 1 - t;
    return lerp(start, end, ease::evaluate(ease, float(t)));
}

Vec3 Tween::finalValue() const {
    int cycles = loops <= 0 ? 1 : loops;
    if (durationUs > 0 && loopType == LoopType::Yoyo && cycles % 2 == 0) return start;
    return end;
}

}  // namespace engine
