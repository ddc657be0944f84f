/*
 * Fits root canvases to the screen and converts points between screen pixels, world space and
 * canvas space. A canvas joins the UiRuntime's list on awake and leaves it on destroy, and the
 * draw order is asked of that runtime. Fitting works out the scale factor, size, local scale and
 * position in that order, since each step uses the ones before it. The conversions go through the
 * resulting transform, so for a screen-space canvas they reflect its last fit.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRoles.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

SR_REGISTER(Canvas, Component, "Canvas") { Canvas::describe(t); }

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("planeDistance", &Canvas::planeDistance);
}

void Canvas::awake() {
    ensureRect(transform());
    UiRuntime::ensure().registerCanvas(this);
}

void Canvas::onDestroy() {
    if (auto* rt = UiRuntime::find()) rt->unregisterCanvas(this);
}

bool Canvas::isRootCanvas() const {
    // Disabled canvases are skipped, so a canvas nested under a disabled one still counts as a
    // root.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = ui::first<Canvas>(*p); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // The walk goes on to the top, so the outermost enabled canvas wins rather than the nearest.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = ui::first<Canvas>(*p); c && c->enabled()) root = c;
    return root;
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    return const_cast<Canvas*>(this)->rootCanvas();
}

Vec2 Canvas::screenToCanvas(Vec2 px) const { return transform().worldToLocal(Camera::main().screenToWorldPoint(px)); }
Vec2 Canvas::canvasToScreen(Vec2 local) const { return Camera::main().worldToScreenPoint(transform().localToWorld(local)); }

bool Canvas::receivesPointerEvents() const {
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        auto* c = ui::first<Canvas>(*g);
        if (!c || !c->enabled()) continue;
        // A raycaster counts only beside an enabled canvas. Without one here the walk continues,
        // so a nested canvas can rely on its root's raycaster.
        if (auto* r = ui::first<GraphicRaycaster>(*g); r && r->enabled()) return true;
    }
    return false;
}

std::vector<Canvas*> Canvas::rootsInDrawOrder() {
    auto* rt = UiRuntime::find();
    return rt ? rt->rootCanvases() : std::vector<Canvas*>{};
}

void Canvas::fitRootAbove(GameObject& go) {
    Canvas* root = nullptr;
    for (GameObject* g = &go; g; g = g->parent())
        if (auto* c = g->getComponent<Canvas>()) root = c;
    if (root) root->fitToScreen();
}

void Canvas::fitToScreen() {
    if (renderMode == RenderMode::WorldSpace || !isRootCanvas()) return;
    fitAsRoot(getComponent<CanvasScaler>());
}

void Canvas::fitAsRoot(const CanvasScaler* scaler) {
    if (renderMode == RenderMode::WorldSpace) return;
    Transform& t = transform();
    ensureRect(t);
    const Camera& cam = Camera::main();
    const Vec2 screen{float(Screen::width()), float(Screen::height())};
    float factor = scaler && scaler->enabled() ? scaler->factorFor(screen) : 1.0f;
    // The negated test also catches NaN, which `factor <= 0` would let through to the division
    // below.
    if (!(factor > 0)) factor = 1.0f;
    scaleFactor_ = factor;

    // Size in canvas units; a root's size is its size delta whatever its anchors.
    setSizeIfChanged(t, screen / factor);
    // World units per canvas unit. With factor 0.5 and 100 pixels per unit this is 0.005: a 540
    // pixel wide screen gives 1080 canvas units, 5.4 world units across.
    const float worldPerUnit = factor / cam.pixelsPerUnit();
    Vec3 parentScale = t.parent() ? t.parent()->lossyScale() : Vec3::one();
    // Dividing by the parent's world scale cancels it out; a zero axis is left undivided to avoid
    // infinity.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    Vec3 local{div(worldPerUnit, parentScale.x), div(worldPerUnit, parentScale.y), div(worldPerUnit, parentScale.z)};
    if (!nearlyEqual(t.localScale().x, local.x) || !nearlyEqual(t.localScale().y, local.y) ||
        !nearlyEqual(t.localScale().z, local.z))
        t.setLocalScale(local);
    // Rectangle centred on the camera whatever the pivot.
    Vec2 sz = t.size();
    Vec2 pv = t.pivot();
    float z = renderMode == RenderMode::ScreenSpaceCamera ? cam.position.z + planeDistance : 0.0f;
    // The position is where the pivot sits, so it is shifted from the centre by the pivot's
    // offset. In the example above, pivot x 0 lands 2.7 units left of the camera.
    Vec3 want{cam.position.x + (pv.x - 0.5f) * sz.x * worldPerUnit, cam.position.y + (pv.y - 0.5f) * sz.y * worldPerUnit, z};
    Vec3 have = t.position();
    if (!nearlyEqual(have.x, want.x) || !nearlyEqual(have.y, want.y) || !nearlyEqual(have.z, want.z)) t.setPosition(want);
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const Transform& rect, Vec2 px, Vec2& out) {
    out = rect.worldToLocal(Camera::main().screenToWorldPoint(px));
    return true;
}
bool RectTransformUtility::rectangleContainsScreenPoint(const Transform& rect, Vec2 px) {
    return rect.worldRect().contains(Camera::main().screenToWorldPoint(px).xy());
}
Vec3 RectTransformUtility::screenPointToWorldPointInRectangle(const Transform& rect, Vec2 px) {
    Vec3 w = Camera::main().screenToWorldPoint(px);
    // Depth comes from the rectangle's own position, not from the camera's conversion.
    w.z = rect.position().z;
    return w;
}
Vec2 RectTransformUtility::worldToScreenPoint(Vec3 world) { return Camera::main().worldToScreenPoint(world); }

}  // namespace engine
