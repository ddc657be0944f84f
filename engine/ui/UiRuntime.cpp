#include "engine/ui/UiRuntime.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

struct UiRuntime::Batch {
    const Canvas* canvas = nullptr;
    int overlay = 0;
    int order = 0;
    std::uint64_t sequence = 0;
    std::vector<DrawItem> items;
};

UiRuntime::UiRuntime() : dispatcher_(std::make_unique<PointerDispatcher>(*this)) {}
UiRuntime::~UiRuntime() = default;

UiRuntime* UiRuntime::find() {
    Engine* e = Engine::current();
    return e ? e->findService<UiRuntime>() : nullptr;
}

UiRuntime& UiRuntime::ensure() {
    Engine& e = Engine::get();
    if (auto* s = e.findService<UiRuntime>()) return *s;
    UiRuntime& s = e.addService<UiRuntime>();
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

void UiRuntime::registerCanvas(Canvas* c) { addUnique(canvases_, c); }
void UiRuntime::unregisterCanvas(Canvas* c) { removeFrom(canvases_, c); }
void UiRuntime::registerEventSystem(EventSystem* es) {
    removeFrom(eventSystems_, es);
    eventSystems_.emplace_back(es);  // the latest enabled one is current
}
void UiRuntime::unregisterEventSystem(EventSystem* es) { removeFrom(eventSystems_, es); }

EventSystem* UiRuntime::currentEventSystem() const {
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* es = it->get(); es && es->isActiveAndEnabled()) return es;
    return nullptr;
}

namespace {
bool usable(const Canvas* c) { return c && !c->isDestroyed() && c->isActiveAndEnabled(); }

// Fitters bottom-up (a list's size comes from its items), then layout
// groups top-down (a group's size is settled before it places children).
void fitSubtree(GameObject& go) {
    for (auto& ch : go.children())
        if (ch->activeSelf()) fitSubtree(*ch);
    if (auto* f = go.getComponent<ContentSizeFitter>(); f && f->enabled()) f->fit();
}
void layoutSubtree(GameObject& go) {
    for (auto* g : go.getComponents<LayoutGroup>())
        if (g->enabled()) g->layoutIfNeeded();
    auto kids = go.children();  // a layout never reparents, but stay safe
    for (auto& ch : kids)
        if (ch->activeSelf()) layoutSubtree(*ch);
}
}  // namespace

std::vector<Canvas*> UiRuntime::rootCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (usable(c) && c->isRootCanvas()) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        int oa = a->renderMode == RenderMode::ScreenSpaceOverlay, ob = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (oa != ob) return oa < ob;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

void UiRuntime::prepareFrame() {
    auto roots = rootCanvases();
    for (Canvas* c : roots) c->fitToScreen();
    for (Canvas* c : roots) {
        fitSubtree(c->gameObject());
        layoutSubtree(c->gameObject());
    }
    rebuildDrawList();
}

void UiRuntime::collect(GameObject& go, std::vector<Batch>& batches, std::size_t batch, bool clipped, Rect clip,
                        bool raycastable) {
    if (!go.activeSelf() || go.destroyRequested()) return;
    if (auto* c = go.getComponent<Canvas>(); c && c->enabled()) {
        if (auto* r = go.getComponent<GraphicRaycaster>(); r && r->enabled()) raycastable = true;
        if (c->overrideSorting && batch != std::size_t(-1) && batches[batch].canvas != c) {
            Batch b;
            b.canvas = c;
            b.overlay = batches[batch].overlay;
            b.order = c->sortingOrder;
            b.sequence = c->creationOrder();
            batches.push_back(std::move(b));
            batch = batches.size() - 1;
        }
    }
    for (auto* g : go.getComponents<Graphic>()) {
        if (!g->enabled()) continue;
        batches[batch].items.push_back({g, batches[batch].canvas, clipped, clip, raycastable});
    }
    bool masks = false;
    if (auto* m = go.getComponent<RectMask2D>(); m && m->enabled()) masks = true;
    if (auto* m = go.getComponent<Mask>(); m && m->enabled()) masks = true;
    if (masks) {
        Rect r = go.transform().worldRect();
        clip = clipped ? intersect(clip, r) : r;
        clipped = true;
    }
    for (auto& ch : go.children()) collect(*ch, batches, batch, clipped, clip, raycastable);
}

const std::vector<UiRuntime::DrawItem>& UiRuntime::rebuildDrawList() {
    std::vector<Batch> batches;
    for (Canvas* c : rootCanvases()) {
        Batch b;
        b.canvas = c;
        b.overlay = c->renderMode == RenderMode::ScreenSpaceOverlay;
        b.order = c->sortingOrder;
        b.sequence = c->creationOrder();
        batches.push_back(std::move(b));
        collect(c->gameObject(), batches, batches.size() - 1, false, {}, false);
    }
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
        if (a.overlay != b.overlay) return a.overlay < b.overlay;
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    drawList_.clear();
    for (auto& b : batches) drawList_.insert(drawList_.end(), b.items.begin(), b.items.end());
    return drawList_;
}

std::vector<Graphic*> UiRuntime::raycastAll(Vec2 px) {
    rebuildDrawList();
    Vec2 world = Camera::main().screenToWorldPoint(px).xy();
    std::vector<Graphic*> out;
    for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!it->raycastable || !g->raycastTarget) continue;
        if (it->clipped && !it->clipWorld.contains(world)) continue;
        Rect r = g->hitRectWorld();
        if (r.width < 0 || r.height < 0 || !r.contains(world)) continue;
        out.push_back(g);
    }
    return out;
}

GameObject* UiRuntime::raycast(Vec2 px) {
    auto hits = raycastAll(px);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

}  // namespace engine
