/*
 * Turns registered canvases into a flat draw list, lays them out each frame and answers which
 * graphic lies under a screen point. Registering a canvas only edits a list and bumps a counter;
 * the next pass notices, walks the trees of the usable root canvases and refills the cached
 * fitters, layout groups, clip nodes and draw items. Those caches refer to one another by index,
 * so they are cleared and rebuilt together. Clip rectangles are refreshed after layout, because
 * they come from the transforms that layout may have moved.
 */
#include "engine/ui/UiRuntime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiRoles.h"

namespace engine {

// One run of consecutive draw items. While the list is being filled, offset serves as the write
// cursor, so after a rebuild it marks the end of the run, not its start.
struct UiRuntime::Batch {
    const Canvas* canvas = nullptr;
    int overlay = 0;
    int order = 0;
    std::uint64_t sequence = 0;
    std::size_t count = 0, offset = 0;
};

UiRuntime::UiRuntime() : dispatcher_(std::make_unique<PointerDispatcher>(*this)) {}
// Defaulted here because the header only forward-declares PointerDispatcher and Batch, and
// destroying the members that hold them needs the complete types.
UiRuntime::~UiRuntime() = default;

UiRuntime* UiRuntime::find() {
    Engine* e = Engine::current();
    return e ? e->findService<UiRuntime>() : nullptr;
}

UiRuntime& UiRuntime::ensure() {
    Engine& e = Engine::get();
    if (auto* s = e.findService<UiRuntime>()) return *s;
    UiRuntime& s = e.addService<UiRuntime>();
    // The hooks keep this raw pointer, so the service must stay alive and in place for as long as
    // they can run. They are added only on the path that creates the service, which keeps a second
    // call from running each pass twice.
    UiRuntime* self = &s;
    e.addPhaseHook(Phase::Events, [self] {
        self->prepareFrame();
        self->dispatcher().process();
    });
    e.addPhaseHook(Phase::Draw, [self] { self->prepareFrame(); });
    return s;
}

namespace {
template <class T>
void addUnique(std::vector<Ref<T>>& list, T* p) {
    // Dead references are dropped on the way, so the list does not grow with canvases that went
    // without unregistering.
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (auto& r : list)
        if (r.get() == p) return;
    list.emplace_back(p);
}
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T* p) {
    std::erase_if(list, [p](const Ref<T>& r) { return !r || r.get() == p; });
}
}  // namespace

void UiRuntime::registerCanvas(Canvas* c) {
    addUnique(canvases_, c);
    ++registry_;
}
void UiRuntime::unregisterCanvas(Canvas* c) {
    removeFrom(canvases_, c);
    ++registry_;
}
void UiRuntime::registerEventSystem(EventSystem* es) {
    // Removing first moves an event system that registers again to the back, which makes it the
    // current one; addUnique would leave it at its old place.
    removeFrom(eventSystems_, es);
    eventSystems_.emplace_back(es);  // the latest enabled one is current
}
void UiRuntime::unregisterEventSystem(EventSystem* es) { removeFrom(eventSystems_, es); }

EventSystem* UiRuntime::currentEventSystem() const {
    // Newest first, passing over disabled ones, so an earlier event system takes over while the
    // latest is inactive.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* es = it->get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

namespace {
bool usable(const Canvas* c) { return c && !c->isDestroyed() && c->isActiveAndEnabled(); }

bool drawsBefore(const Canvas* a, const Canvas* b) {
    // As integers, 0 sorts before 1, which puts overlay canvases last and so on top.
    int oa = a->renderMode == RenderMode::ScreenSpaceOverlay, ob = b->renderMode == RenderMode::ScreenSpaceOverlay;
    if (oa != ob) return oa < ob;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
}

// Stable insertion sort: the lists are a handful of canvases, and it
// allocates nothing.
template <class T, class Less>
void insertionSort(std::vector<T>& v, Less less) {
    for (std::size_t i = 1; i < v.size(); ++i) {
        T x = v[i];
        std::size_t j = i;
        // The strict comparison stops at an equal element, which is what keeps the sort stable.
        // Orders 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
        for (; j > 0 && less(x, v[j - 1]); --j) v[j] = v[j - 1];
        v[j] = x;
    }
}
}  // namespace

void UiRuntime::collectRoots(std::vector<Canvas*>& out) const {
    out.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (usable(c) && c->isRootCanvas()) out.push_back(c);
    }
    insertionSort(out, drawsBefore);
}

std::vector<Canvas*> UiRuntime::rootCanvases() const {
    std::vector<Canvas*> out;
    collectRoots(out);
    return out;
}

// --- the cached structure ---------------------------------------------------------

bool UiRuntime::structureCurrent() const {
    // Must come before the loop below: the recorded canvases are raw pointers, and they are read
    // only when neither the structure nor the registry has moved since they were taken.
    if (!built_ || Engine::get().structureVersion() != builtStructure_ || registry_ != builtRegistry_) return false;
    // Sorting settings are plain fields: compared, as nothing announces them.
    for (const SeenCanvas& s : seenCanvases_)
        if (int(s.canvas->renderMode) != s.mode || s.canvas->sortingOrder != s.order ||
            s.canvas->overrideSorting != s.overrides)
            return false;
    return true;
}

void UiRuntime::ensureStructure() {
    if (!structureCurrent()) rebuildStructure();
}

void UiRuntime::rebuildStructure() {
    builtStructure_ = Engine::get().structureVersion();
    builtRegistry_ = registry_;
    built_ = true;
    roots_.clear();
    fitters_.clear();
    groups_.clear();
    seenCanvases_.clear();
    clips_.clear();
    batches_.clear();
    walked_.clear();

    collectRoots(rootScratch_);
    for (Canvas* c : rootScratch_) {
        RootPass pass;
        pass.canvas = c;
        pass.scaler = ui::first<CanvasScaler>(c->gameObject());
        // Each root owns the half-open range from begin to end in the shared fitter and group
        // lists; the ends are taken after its walk.
        pass.fitBegin = fitters_.size();
        pass.groupBegin = groups_.size();
        Batch b;
        b.canvas = c;
        b.overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
        b.order = c->sortingOrder;
        b.sequence = c->creationOrder();
        // Pushed before the walk, so the walk starts with a valid batch index and recognises the
        // root's own canvas as already having a batch.
        batches_.push_back(b);
        seenCanvases_.push_back({c, int(c->renderMode), c->sortingOrder, c->overrideSorting});
        walk(c->gameObject(), int(batches_.size()) - 1, -1, false, true);
        pass.fitEnd = fitters_.size();
        pass.groupEnd = groups_.size();
        roots_.push_back(pass);
    }

    // Batches back to front, then their items in walk order within each.
    batchOrder_.clear();
    // Indices are sorted instead of the batches themselves, because the walked items name their
    // batch by its position in batches_.
    for (std::size_t i = 0; i < batches_.size(); ++i) batchOrder_.push_back(int(i));
    insertionSort(batchOrder_, [this](int x, int y) {
        const Batch& a = batches_[std::size_t(x)];
        const Batch& b = batches_[std::size_t(y)];
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    // A counting sort: count the items per batch, turn the counts into start offsets in draw
    // order, then drop each item into its slot. If batch 0 has 3 items, batch 1 has 2 and batch 1
    // draws first, batch 1 fills slots 0 to 1 and batch 0 slots 2 to 4.
    for (const Walked& w : walked_) ++batches_[std::size_t(w.batch)].count;
    std::size_t at = 0;
    for (int i : batchOrder_) {
        Batch& b = batches_[std::size_t(i)];
        b.offset = at;
        at += b.count;
    }
    drawList_.resize(walked_.size());
    itemClip_.resize(walked_.size());
    for (const Walked& w : walked_) {
        std::size_t slot = batches_[std::size_t(w.batch)].offset++;
        drawList_[slot] = w.item;
        itemClip_[slot] = w.clip;
    }
}

// One walk for both kinds of pass: drawing stops at inactive objects and at
// ones being destroyed; fitting and layout stop only at inactive ones.
void UiRuntime::walk(GameObject& go, int batch, int clip, bool raycastable, bool draws) {
    if (!go.activeSelf()) return;
    // Passed down by value, so the whole subtree stops drawing while its fitters and groups are
    // still collected.
    if (go.destroyRequested()) draws = false;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    RectMask2D* rectMask = nullptr;
    Mask* mask = nullptr;
    ContentSizeFitter* fitter = nullptr;
    bool anyGraphic = false;
    const Component* own = &go.transform();  // every object's first component, with no UI role
    for (auto& cp : go.components()) {
        Component* c = cp.get();
        if (c == own) continue;
        std::uint16_t roles = ui::rolesOf(*c);
        // Skips components with no role, or with the layout element role alone, since nothing
        // below uses them.
        if (!(roles & ~ui::kLayoutElementRole) || c->isDestroyed()) continue;
        if ((roles & ui::kCanvasRole) && !canvas) canvas = static_cast<Canvas*>(c);
        if ((roles & ui::kRaycasterRole) && !raycaster) raycaster = static_cast<GraphicRaycaster*>(c);
        if ((roles & ui::kRectMaskRole) && !rectMask) rectMask = static_cast<RectMask2D*>(c);
        if ((roles & ui::kMaskRole) && !mask) mask = static_cast<Mask*>(c);
        if ((roles & ui::kFitterRole) && !fitter) fitter = static_cast<ContentSizeFitter*>(c);
        // Added before the children are visited, which gives the parent-first order that layout
        // needs. Disabled groups are listed too; prepareFrame checks enabled on each run.
        if (roles & ui::kLayoutGroupRole) groups_.push_back(static_cast<LayoutGroup*>(c));
        if (roles & ui::kGraphicRole) anyGraphic = true;
    }
    if (draws) {
        if (canvas && canvas->enabled()) {
            // Only ever switched on, so a nested canvas without a raycaster inherits the setting
            // of the canvases around it.
            if (raycaster && raycaster->enabled()) raycastable = true;
            if (batches_[std::size_t(batch)].canvas != canvas) {
                // Recorded even when it does not override sorting, so that switching the override
                // on later is noticed and forces a rebuild.
                seenCanvases_.push_back({canvas, int(canvas->renderMode), canvas->sortingOrder, canvas->overrideSorting});
                if (canvas->overrideSorting) {
                    Batch b;
                    b.canvas = canvas;
                    // The overlay layer comes from the enclosing batch, but the order competes
                    // with all batches in that layer: a nested canvas of order 5 inside a root of
                    // order 0 draws above another root of order 3.
                    b.overlay = batches_[std::size_t(batch)].overlay;
                    b.order = canvas->sortingOrder;
                    b.sequence = canvas->creationOrder();
                    batches_.push_back(b);
                    batch = int(batches_.size()) - 1;
                }
            }
        }
        // A second pass over the components, because the batch and the raycast flag must be
        // settled first, wherever the canvas and raycaster stand in the component list.
        if (anyGraphic)
            for (auto& cp : go.components()) {
                Graphic* g = ui::as<Graphic>(cp.get());
                if (!g || cp->isDestroyed() || !g->enabled()) continue;
                // Filled in place: a temporary copied in stalls on its own stores.
                Walked& w = walked_.emplace_back();
                w.item.graphic = g;
                w.item.canvas = batches_[std::size_t(batch)].canvas;
                w.item.clipped = clip >= 0;
                w.item.raycastable = raycastable;
                w.batch = batch;
                w.clip = clip;
            }
        if ((rectMask && rectMask->enabled()) || (mask && mask->enabled())) {
            // Added after the object's own graphics, so a mask clips its descendants and not
            // itself. A parent node also gets a lower index than the nodes inside it, which
            // updateClips relies on.
            clips_.push_back({&go.transform(), clip, {}});
            clip = int(clips_.size()) - 1;
        }
    }
    for (auto& ch : go.children()) walk(*ch, batch, clip, raycastable, draws);
    if (fitter) fitters_.push_back(fitter);  // after its children: sizes come from the items
}

void UiRuntime::updateClips() {
    if (clips_.empty()) return;
    // One forward pass is enough, as a parent's rectangle is already final when its child reads
    // it. A parent spanning 0 to 100 and a child spanning 50 to 150 leave 50 to 100.
    for (ClipNode& n : clips_) {
        Rect r = n.transform->worldRect();
        n.world = n.parent >= 0 ? intersect(clips_[std::size_t(n.parent)].world, r) : r;
    }
    for (std::size_t i = 0; i < drawList_.size(); ++i)
        if (int c = itemClip_[i]; c >= 0) drawList_[i].clipWorld = clips_[std::size_t(c)].world;
}

// --- the frame --------------------------------------------------------------------------

// Fitters bottom-up (a list's size comes from its items), then layout
// groups top-down (a group's size is settled before it places children).
void UiRuntime::prepareFrame() {
    ensureStructure();
    // All roots are fitted before any fitter or group runs, so those work from settled canvas
    // sizes.
    for (const RootPass& r : roots_) r.canvas->fitAsRoot(r.scaler);
    for (const RootPass& r : roots_) {
        for (std::size_t i = r.fitBegin; i < r.fitEnd; ++i)
            if (fitters_[i]->enabled()) fitters_[i]->fit();
        for (std::size_t i = r.groupBegin; i < r.groupEnd; ++i)
            if (groups_[i]->enabled()) groups_[i]->layoutIfNeeded();
    }
    rebuildDrawList();
}

const std::vector<UiRuntime::DrawItem>& UiRuntime::rebuildDrawList() {
    // Checked here as well because the raycasts enter at this point without prepareFrame; they
    // refresh structure and clips but run no layout.
    ensureStructure();
    updateClips();
    return drawList_;
}

bool UiRuntime::hits(const DrawItem& item, Vec2 world) const {
    const Graphic* g = item.graphic;
    if (!item.raycastable || !g->raycastTarget) return false;
    if (item.clipped && !item.clipWorld.contains(world)) return false;
    Rect r = g->hitRectWorld();
    // Rectangles with a negative width or height are refused before the containment test.
    return r.width >= 0 && r.height >= 0 && r.contains(world);
}

std::vector<Graphic*> UiRuntime::raycastAll(Vec2 px) {
    rebuildDrawList();
    Vec2 world = Camera::main().screenToWorldPoint(px).xy();
    std::vector<Graphic*> out;
    // The list is stored back to front, so reading it in reverse yields the topmost graphic first.
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it)
        if (hits(*it, world)) out.push_back(it->graphic);
    return out;
}

GameObject* UiRuntime::raycast(Vec2 px) {
    rebuildDrawList();
    Vec2 world = Camera::main().screenToWorldPoint(px).xy();
    // Same order and test as raycastAll, but it stops at the first hit and builds no list.
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it)
        if (hits(*it, world)) return &it->graphic->gameObject();
    return nullptr;
}

}  // namespace engine
