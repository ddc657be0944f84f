#pragma once
// The screen of the device profile and the orthographic main camera. World
// units: the camera shows 2 x halfHeight world units vertically; canvases map
// their reference resolution onto that.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct DeviceProfile {
    std::string name = "phone";
    int width = 1080, height = 1920;
    float dpi = 420;
    Rect safeArea{0, 0, 1080, 1920};  // pixels, origin bottom-left
};

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static const DeviceProfile& profile();
    static void setProfile(const DeviceProfile& p);
};

class Camera {
public:
    static Camera& main();
    float orthographicSize = 5.0f;  // half height in world units
    Vec3 position{0, 0, -10};
    // Screen pixels (origin bottom-left) to world, and back.
    Vec3 screenToWorldPoint(Vec2 px) const;
    Vec2 worldToScreenPoint(Vec3 w) const;
    float pixelsPerUnit() const;
};

}  // namespace engine
