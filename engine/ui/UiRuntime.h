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
// Caching: the lists the passes walk (root canvases, graphics in draw
// order, masks, fitters, layout groups) are kept between frames and built
// again only when Engine::structureVersion() moved, a canvas came or went,
// or a canvas's render mode, sorting order or override changed. Geometry
// (clip rectangles, hit rectangles) is always read as it stands.
//
// Draw order (drawList): batches back to front, where a batch is a root
// canvas or a nested canvas that overrides sorting, ordered by (overlay
// canvases above camera and world canvases, sorting order, creation order);
// inside a batch, depth-first with later siblings on top. Hit-testing walks
// the same list front to back, so what is drawn on top is hit first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class Transform;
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
    // Brings the draw list up to date with the current tree (clip
    // rectangles from the current geometry).
    const std::vector<DrawItem>& rebuildDrawList();

    // Graphics under a screen point that take pointers, topmost first.
    std::vector<Graphic*> raycastAll(Vec2 screenPx);
    // The object of the topmost one, or null.
    GameObject* raycast(Vec2 screenPx);

    PointerDispatcher& dispatcher() { return *dispatcher_; }

private:
    // What the per-frame passes work from, kept between frames and rebuilt
    // only when the engine's object structure, the set of canvases or a
    // canvas's sorting settings moved.
    struct Batch;
    struct ClipNode {
        const Transform* transform = nullptr;
        int parent = -1;  // the enclosing clip, or -1
        Rect world;
    };
    struct SeenCanvas {
        const Canvas* canvas = nullptr;
        int mode = 0;
        int order = 0;
        bool overrides = false;
    };
    struct RootPass {
        Canvas* canvas = nullptr;
        CanvasScaler* scaler = nullptr;
        std::size_t fitBegin = 0, fitEnd = 0, groupBegin = 0, groupEnd = 0;
    };
    struct Walked {
        DrawItem item;
        int batch = 0;
        int clip = -1;
    };

    void collectRoots(std::vector<Canvas*>& out) const;
    bool structureCurrent() const;
    void ensureStructure();
    void rebuildStructure();
    void walk(GameObject& go, int batch, int clip, bool raycastable, bool draws);
    void updateClips();
    bool hits(const DrawItem& item, Vec2 world) const;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<DrawItem> drawList_;
    std::unique_ptr<PointerDispatcher> dispatcher_;

    bool built_ = false;
    std::uint64_t builtStructure_ = 0;
    std::uint64_t registry_ = 0, builtRegistry_ = 0;  // canvases registered or gone
    std::vector<RootPass> roots_;
    std::vector<ContentSizeFitter*> fitters_;  // per root: bottom-up
    std::vector<LayoutGroup*> groups_;         // per root: top-down
    std::vector<SeenCanvas> seenCanvases_;
    std::vector<ClipNode> clips_;
    std::vector<int> itemClip_;  // per draw item: its clip, or -1
    // Scratch of the rebuild, kept for its capacity.
    std::vector<Canvas*> rootScratch_;
    std::vector<Batch> batches_;
    std::vector<int> batchOrder_;
    std::vector<Walked> walked_;
};

}  // namespace engine
