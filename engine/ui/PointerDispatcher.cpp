/*
 * Turns the frame's touches into hover, press, drag and click events on UI objects. process sends
 * each touch to press, move or release by its finger id, then releases pointers whose touch is
 * gone. Each of these steps raycasts first, and sync copies the pointer's references into the
 * event data before the press, drag and release handlers read it. Handlers may destroy or move
 * objects along the way, so execute asks alive before it touches its target.
 */
#include "engine/ui/PointerDispatcher.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRuntime.h"

namespace engine {

namespace {

template <class I>
bool handles(const GameObject& go) {
    // A disabled handler does not count, so the search in handlerOf goes on to the parent.
    for (auto& c : go.components())
        if (!c->isDestroyed() && dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

// The object itself or its nearest ancestor with an enabled handler.
template <class I>
GameObject* handlerOf(GameObject* go) {
    for (GameObject* g = go; g; g = g->parent())
        if (handles<I>(*g)) return g;
    return nullptr;
}

// Calls every enabled handler of the object; a throwing handler is logged.
template <class I, class F>
bool execute(GameObject* go, const char* what, F&& call) {
    if (!alive(go)) return false;
    // By index up to the count at the start: components a handler adds wait
    // for the next event, and none is removed before the frame ends.
    const std::size_t n = go->components().size();
    bool any = false;
    for (std::size_t i = 0; i < n && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        auto* h = dynamic_cast<I*>(c);
        // Checked at each turn and not once up front, because an earlier handler may have disabled
        // or destroyed this one.
        if (!h || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a handler that throws still counts as having run.
        any = true;
        try {
            call(*h);
        } catch (const std::exception& ex) {
            log::error(std::string("UI ") + what + " handler on " + go->name() + " threw: " + ex.what(), c);
        } catch (...) {
            log::error(std::string("UI ") + what + " handler on " + go->name() + " threw", c);
        }
    }
    return any;
}

// Bubbles to the nearest handler and runs it there; returns that object.
template <class I, class F>
GameObject* executeHierarchy(GameObject* go, const char* what, F&& call) {
    // Bubbling stops at the nearest object with an enabled handler; its ancestors do not get the
    // event.
    GameObject* target = handlerOf<I>(go);
    if (target) execute<I>(target, what, call);
    return target;
}

void pathToRoot(GameObject* go, std::vector<GameObject*>& out) {
    out.clear();
    for (GameObject* g = go; g; g = g->parent()) out.push_back(g);
}

}  // namespace

void PointerDispatcher::sync(Pointer& p) {
    p.data.pointerPress = p.press.get();
    p.data.rawPointerPress = p.rawPress.get();
    p.data.pointerDrag = p.drag.get();
    p.data.pointerCurrentRaycast = p.current.get();
    // hovered runs from the hit object up to the root, so its front is the deepest one.
    p.data.pointerEnter = p.hovered.empty() ? nullptr : p.hovered.front().get();
}

void PointerDispatcher::process() {
    Engine* eng = Engine::current();
    if (!eng) return;
    EventSystem* es = rt_.currentEventSystem();
    auto& touches = touches_;
    touches.assign(eng->input().currentTouches().begin(), eng->input().currentTouches().end());  // handlers may feed input
    auto& seen = seen_;
    seen.clear();
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        if (!es) continue;
        // Made on a finger's first touch and kept after release, so the last press and click count
        // carry over to the next tap.
        Pointer& p = pointers_[t.fingerId];
        p.data.pointerId = t.fingerId;
        if (t.phase == TouchPhase::Began) {
            // A new touch while the old one still counts as down: the old press is ended first, so
            // its up event comes before the new down event.
            if (p.down) release(p, p.lastPos);
            press(p, t.position, *es);
            continue;
        }
        if (!p.down) continue;  // went down before an event system existed
        // Moves before releasing, so a touch that ends at a new place still sends its drag there
        // before the end events.
        if (t.position != p.lastPos) move(p, t.position, *es);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) release(p, t.position);
    }
    // Pointers that vanished without a release (or lost their event system).
    for (auto& [id, p] : pointers_)
        if (p.down && (!es || std::find(seen.begin(), seen.end(), id) == seen.end())) release(p, p.lastPos);
}

void PointerDispatcher::press(Pointer& p, Vec2 pos, const EventSystem& es) {
    PointerEventData& d = p.data;
    d.position = pos;
    d.pressPosition = pos;
    d.delta = {0, 0};
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    p.down = true;
    p.lastPos = pos;

    GameObject* hit = rt_.raycast(pos);
    p.current.reset(hit);
    p.rawPress.reset(hit);
    p.press.reset();
    p.drag.reset();
    updateHover(p, hit);
    sync(p);

    GameObject* pressed = executeHierarchy<IPointerDownHandler>(hit, "pointer down",
                                                               [&](IPointerDownHandler& h) { h.onPointerDown(d); });
    // Nothing took the down event, so the nearest click handler becomes the press target; an
    // object that only handles clicks can then still be clicked.
    if (!pressed) pressed = handlerOf<IPointerClickHandler>(alive(hit) ? hit : nullptr);

    const float now = Time::unscaledTime();
    // Presses on the same object at 1.0 and 1.2 seconds with a limit of 0.3 count 1 and 2. Time
    // runs from press to press, so a series may outlast the limit; unscaled time keeps it
    // independent of the game's time scale.
    if (pressed && pressed == p.lastPress.get() && now - p.lastPressTime < es.multiClickTime)
        ++d.clickCount;
    else
        d.clickCount = 1;
    p.lastPressTime = now;
    d.clickTime = now;
    p.press.reset(pressed);
    p.lastPress.reset(pressed);

    // Looked up only now: the down handlers may have moved the hit object.
    GameObject* dragger = alive(hit) ? handlerOf<IDragHandler>(hit) : nullptr;
    p.drag.reset(dragger);
    sync(p);
    if (dragger)
        execute<IInitializePotentialDragHandler>(dragger, "initialize drag",
                                                 [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void PointerDispatcher::move(Pointer& p, Vec2 pos, const EventSystem& es) {
    PointerEventData& d = p.data;
    // Must come before lastPos is overwritten, or the delta would be zero.
    d.delta = pos - p.lastPos;
    d.position = pos;
    p.lastPos = pos;
    GameObject* hit = rt_.raycast(pos);
    p.current.reset(hit);
    updateHover(p, hit);
    sync(p);

    GameObject* dragger = p.drag.get();
    if (!dragger) return;
    if (!d.dragging) {
        Vec2 moved = pos - d.pressPosition;
        float th = float(std::max(0, es.pixelDragThreshold));
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 <
        // 100, which is false, so the drag starts. The distance is taken from the press position,
        // so slow moves add up.
        if (moved.x * moved.x + moved.y * moved.y < th * th) return;
        d.dragging = true;
        // From here on the press cannot become a click, even if the pointer returns to where it
        // started.
        d.eligibleForClick = false;
        execute<IBeginDragHandler>(dragger, "begin drag", [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
        // A drag that belongs to someone else ends the press (a button in a
        // scrolling list lets go once the list scrolls).
        GameObject* pressed = p.press.get();
        if (pressed && pressed != p.drag.get()) {
            execute<IPointerUpHandler>(pressed, "pointer up", [&](IPointerUpHandler& h) { h.onPointerUp(d); });
            // Cleared so that release does not send a second pointer up to the same object.
            p.press.reset();
            p.rawPress.reset();
        }
        sync(p);
    }
    // The move that begins a drag also sends the first drag event. The target is read again
    // because the handlers above may have destroyed it.
    if (GameObject* dr = p.drag.get())
        execute<IDragHandler>(dr, "drag", [&](IDragHandler& h) { h.onDrag(d); });
}

void PointerDispatcher::release(Pointer& p, Vec2 pos) {
    PointerEventData& d = p.data;
    d.position = pos;
    p.lastPos = pos;
    GameObject* hit = rt_.raycast(pos);
    p.current.reset(hit);
    sync(p);

    GameObject* pressed = p.press.get();
    if (pressed) execute<IPointerUpHandler>(pressed, "pointer up", [&](IPointerUpHandler& h) { h.onPointerUp(d); });
    // The click goes by nearest handler, not by the exact object hit: pressing a button's label
    // and releasing on its background still clicks, as both lead to the button.
    GameObject* clickTarget = alive(hit) ? handlerOf<IPointerClickHandler>(hit) : nullptr;
    if (pressed && d.eligibleForClick && clickTarget == pressed)
        execute<IPointerClickHandler>(pressed, "click", [&](IPointerClickHandler& h) { h.onPointerClick(d); });
    if (GameObject* dr = p.drag.get(); dr && d.dragging)
        execute<IEndDragHandler>(dr, "end drag", [&](IEndDragHandler& h) { h.onEndDrag(d); });

    // Reset only after the handlers above, which may read the flags and targets of the press that
    // is ending.
    d.dragging = false;
    d.eligibleForClick = false;
    p.press.reset();
    p.rawPress.reset();
    p.drag.reset();
    p.down = false;
    // A lifted finger hovers over nothing, so the objects it was over get their exit event.
    updateHover(p, nullptr);
    sync(p);
}

void PointerDispatcher::updateHover(Pointer& p, GameObject* hit) {
    // Kept lists: a drag updates the hover every frame. Handlers never
    // re-enter here (they run inside process(), which is not re-entered).
    auto& now = hoverNow_;
    auto& before = hoverBefore_;
    // Both lists are whole paths to the root, and a shared ancestor gets neither event. Going from
    // one button to another in the same panel sends an exit and an enter to the buttons, and
    // nothing to the panel.
    pathToRoot(alive(hit) ? hit : nullptr, now);
    before.clear();
    for (auto& r : p.hovered)
        if (GameObject* g = r.get()) before.push_back(g);
    auto contains = [](const std::vector<GameObject*>& v, GameObject* g) {
        return std::find(v.begin(), v.end(), g) != v.end();
    };
    PointerEventData& d = p.data;
    for (GameObject* g : before)
        if (!contains(now, g)) execute<IPointerExitHandler>(g, "pointer exit", [&](IPointerExitHandler& h) { h.onPointerExit(d); });
    p.hovered.clear();
    for (GameObject* g : now) p.hovered.emplace_back(g);
    d.pointerEnter = alive(hit) ? hit : nullptr;
    // Walks from the root down, so a parent is entered before its child; the exits above run the
    // other way.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it))
            execute<IPointerEnterHandler>(*it, "pointer enter", [&](IPointerEnterHandler& h) { h.onPointerEnter(d); });
}

std::vector<int> PointerDispatcher::pointersDown() const {
    std::vector<int> out;
    for (auto& [id, p] : pointers_)
        if (p.down) out.push_back(id);
    return out;
}

const PointerEventData* PointerDispatcher::pointerData(int id) const {
    auto it = pointers_.find(id);
    // Null only for a finger that has never been dispatched; the data of a lifted one can still be
    // read.
    return it == pointers_.end() ? nullptr : &it->second.data;
}

bool PointerDispatcher::isOverUi(int id) const {
    auto it = pointers_.find(id);
    // current holds the last raycast result, also after a release, so a lifted finger answers for
    // the place where it left.
    return it != pointers_.end() && it->second.current.get() != nullptr;
}

}  // namespace engine
