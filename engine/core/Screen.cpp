/*
 * Holds one shared device profile and converts between its pixels and the camera's world units,
 * taking the camera's position as the screen centre. Camera::main() is the running engine's
 * camera, or a static one when no engine runs.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/RunState.h"

namespace engine {

namespace {
DeviceProfile& profileRef() {
    static DeviceProfile p;
    return p;
}
}  // namespace

int Screen::width() { return profileRef().width; }
int Screen::height() { return profileRef().height; }
float Screen::dpi() { return profileRef().dpi; }
Rect Screen::safeArea() { return profileRef().safeArea; }
const DeviceProfile& Screen::profile() { return profileRef(); }
void Screen::setProfile(const DeviceProfile& p) { profileRef() = p; }

Camera& Camera::main() {
    if (Engine* e = Engine::current()) return e->camera();
    // Between engines (set-up code before the first frame of a test).
    static Camera idle;
    return idle;
}

SR_RUN_STATE_RESET("the screen profile") {
    profileRef() = DeviceProfile{};
    Camera::main() = Camera{};
}
float Camera::pixelsPerUnit() const { return float(Screen::height()) / (2.0f * orthographicSize); }
// By default 1920 pixels show 10 units, so one unit is 192 pixels: pixel (732, 960) lies 192 right
// of centre and maps to one unit right of the camera, at z 0.
Vec3 Camera::screenToWorldPoint(Vec2 px) const {
    float ppu = pixelsPerUnit();
    return {position.x + (px.x - Screen::width() * 0.5f) / ppu, position.y + (px.y - Screen::height() * 0.5f) / ppu, 0};
}
Vec2 Camera::worldToScreenPoint(Vec3 w) const {
    float ppu = pixelsPerUnit();
    return {(w.x - position.x) * ppu + Screen::width() * 0.5f, (w.y - position.y) * ppu + Screen::height() * 0.5f};
}

}  // namespace engine
