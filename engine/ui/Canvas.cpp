#include "engine/ui/Canvas.h"

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

SR_REGISTER(Canvas, Component, "Canvas") { Canvas::describe(t); }

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("planeDistance", &Canvas::planeDistance);
}

void Canvas::awake() { transform().makeRect(); }

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (auto* c = p->getComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

const Canvas* Canvas::sortingCanvas() const {
    if (overrideSorting) return this;
    return const_cast<Canvas*>(this)->rootCanvas();
}

Vec2 Canvas::screenToCanvas(Vec2 px) const { return transform().worldToLocal(Camera::main().screenToWorldPoint(px)); }
Vec2 Canvas::canvasToScreen(Vec2 local) const { return Camera::main().worldToScreenPoint(transform().localToWorld(local)); }

bool Canvas::receivesPointerEvents() const {
    if (auto* r = getComponent<GraphicRaycaster>(); r && r->enabled()) return true;
    return false;
}

std::vector<Canvas*> Canvas::allActive() { return {}; }

void Canvas::fitToScreen() {}

bool RectTransformUtility::screenPointToLocalPointInRectangle(const Transform& rect, Vec2 px, Vec2& out) {
    out = rect.worldToLocal(Camera::main().screenToWorldPoint(px));
    return true;
}
bool RectTransformUtility::rectangleContainsScreenPoint(const Transform& rect, Vec2 px) {
    return rect.worldRect().contains(Camera::main().screenToWorldPoint(px).xy());
}
Vec3 RectTransformUtility::screenPointToWorldPointInRectangle(const Transform& rect, Vec2 px) {
    Vec3 w = Camera::main().screenToWorldPoint(px);
    w.z = rect.position().z;
    return w;
}
Vec2 RectTransformUtility::worldToScreenPoint(Vec3 world) { return Camera::main().worldToScreenPoint(world); }

}  // namespace engine
