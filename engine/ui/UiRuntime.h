#pragma once
// The UI module's per-engine state and its place in the frame.
//
// Frame placement: prepareFrame() (root canvases fitted to the screen, then
// content size fitters and layout groups) runs at the start of Phase::Events,
// right before pointer dispatch, and again in Phase::Draw, so hit-testing and
// drawing both see laid-out geometry. A renderer whose Draw hook may run
// before this module's should call UiRuntime::prepareFrame() itself first;
// the pass is cheap and idempotent when nothing changed.
//
// Draw order (drawList): batches back to front, where a batch is a root
// canvas or a nested canvas that overrides sorting, ordered by (overlay
// canvases above camera and world canvases, sorting order, creation order);
// inside a batch, depth-first with later siblings on top. Hit-testing walks
// the same list front to back, so what is drawn on top is hit first.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;
class EventSystem;
class PointerDispatcher;

class UiRuntime : public EngineService {
public:
    struct DrawItem {
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;  // the batch's canvas (its sorting)
        bool clipped = false;            // inside a RectMask2D / Mask
        Rect clipWorld;                  // world-space clip when clipped
        bool raycastable = false;        // its canvas path has a GraphicRaycaster
    };

    UiRuntime();
    ~UiRuntime() override;

    // The running engine's UI state, created (with its phase hooks) on first use.
    static UiRuntime& ensure();
    static UiRuntime* find();

    void registerCanvas(Canvas* c);
    void unregisterCanvas(Canvas* c);
    void registerEventSystem(EventSystem* es);
    void unregisterEventSystem(EventSystem* es);
    EventSystem* currentEventSystem() const;

    // Fits root canvases, then runs fitters and layout groups.
    void prepareFrame();
    // Root canvases in draw order (back to front), active and enabled only.
    std::vector<Canvas*> rootCanvases() const;
    // The draw list as of the latest prepareFrame() (or raycast).
    const std::vector<DrawItem>& drawList() const { return drawList_; }
    // Rebuilds the draw list from the current tree.
    const std::vector<DrawItem>& rebuildDrawList();

    // Graphics under a screen point that take pointers, topmost first.
    std::vector<Graphic*> raycastAll(Vec2 screenPx);
    // The object of the topmost one, or null.
    GameObject* raycast(Vec2 screenPx);

    PointerDispatcher& dispatcher() { return *dispatcher_; }

private:
    struct Batch;
    void collect(GameObject& go, std::vector<Batch>& batches, std::size_t batch, bool clipped, Rect clip,
                 bool raycastable);

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<DrawItem> drawList_;
    std::unique_ptr<PointerDispatcher> dispatcher_;
};

}  // namespace engine
