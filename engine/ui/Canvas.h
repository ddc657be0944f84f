#pragma once
// A canvas: the root of a tree of UI rectangles drawn together. Root canvases
// are drawn back to front by (overlay above camera/world canvases, sorting
// order, creation order); inside a canvas, depth-first with later siblings
// on top. A nested canvas draws with its root unless it overrides sorting.
//
// Screen mapping: a root canvas in ScreenSpaceOverlay or ScreenSpaceCamera
// mode is placed by its CanvasScaler (or, without one, at scale factor 1) in
// front of Camera::main(), so canvas units map onto screen pixels through the
// camera; WorldSpace canvases keep their authored transform. Every mapping
// below goes through the canvas's actual transform and the camera, so it
// holds for all three modes.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler;
class Transform;
template <class T> class TypeBuilder;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
    SR_COMPONENT(Canvas)
public:
    // Scene-bindable settings.
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;  // nested canvases: sort on their own
    float planeDistance = 100;     // camera mode: distance in front of the camera

    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas();
    // The canvas whose sorting this one draws with (self for roots and
    // overriding nested canvases).
    const Canvas* sortingCanvas() const;
    // Pixels per canvas unit (the scaler's factor; 1 without a scaler).
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float f) { scaleFactor_ = f; }

    // Screen pixels <-> this canvas's local space (origin at its pivot).
    Vec2 screenToCanvas(Vec2 px) const;
    Vec2 canvasToScreen(Vec2 local) const;
    // Whether its graphics receive pointer events: some canvas object from
    // this one up to the root carries an enabled GraphicRaycaster.
    bool receivesPointerEvents() const;

    // Enabled root canvases of active objects, back to front.
    static std::vector<Canvas*> rootsInDrawOrder();

    // Places a screen-space root canvas for the current screen and camera.
    // The layout service calls it every frame before events and drawing.
    void fitToScreen();
    // fitToScreen for the root canvas above an object (if any), so world
    // positions under it hold now, even on a canvas shown this very frame.
    static void fitRootAbove(GameObject& go);

    void awake() override;
    void onDestroy() override;
    static void describe(TypeBuilder<Canvas>& t);

private:
    friend class UiRuntime;
    // fitToScreen for a canvas already known to be a root, with its scaler
    // (the object's first CanvasScaler, or null) already found.
    void fitAsRoot(const CanvasScaler* scaler);
    float scaleFactor_ = 1.0f;
};

// Screen points and rectangles, through the main camera.
struct RectTransformUtility {
    // The screen point in `rect`'s local space (origin at its pivot). Always
    // succeeds with the orthographic camera; returns false only when the
    // rectangle is not a rect transform.
    static bool screenPointToLocalPointInRectangle(const Transform& rect, Vec2 screenPx, Vec2& localOut);
    static bool rectangleContainsScreenPoint(const Transform& rect, Vec2 screenPx);
    static Vec3 screenPointToWorldPointInRectangle(const Transform& rect, Vec2 screenPx);
    static Vec2 worldToScreenPoint(Vec3 world);
};

}  // namespace engine
