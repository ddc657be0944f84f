#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace {
constexpr std::size_t kOut = static_cast<std::size_t>(-1);

bool receives(const GameObject& go) { return alive(&go) && go.activeInHierarchy(); }

// Keeps a collider's object and its ancestors in memory, so `other` and its
// transform stay readable even if a handler unloads the scene mid-pass.
void pinChain(const Collider2D& c, std::vector<std::shared_ptr<Object>>& out) {
    for (GameObject* g = &c.gameObject(); g; g = g->parent()) out.push_back(g->shared_from_this());
}

template <class Fn>
void tell(GameObject& go, const char* what, Fn&& call) {
    // By index up to the count at the start: components added by a handler
    // wait for the next contact, and none is removed before the frame ends
    // (the object itself is pinned by the pass).
    const std::size_t n = go.components().size();
    for (std::size_t i = 0; i < n && i < go.components().size(); ++i) {
        if (!receives(go)) return;  // a handler deactivated or unloaded it
        Component* c = go.components()[i].get();
        if (c->isDestroyed()) continue;
        try {
            call(*c);
        } catch (const std::exception& ex) {
            log::error(std::string("Exception in ") + what + " of " + c->typeInfo().name + ": " + ex.what(), c);
        }
    }
}
}  // namespace

Physics2D::Physics2D() { Engine::get().addPhaseHook(Phase::Physics, [this] { step(); }); }

Physics2D::~Physics2D() {
    for (auto* c : live_) c->slot_ = kOut;
    live_.clear();
    contacts_.clear();
    auto holds = std::move(holds_);  // released last: destructors may look at this service
    holds_.clear();
}

Physics2D& Physics2D::get() { return Engine::get().service<Physics2D>(); }

Physics2D::Key Physics2D::keyOf(const Collider2D& a, const Collider2D& b) {
    auto x = a.instanceId(), y = b.instanceId();
    return x < y ? Key{x, y} : Key{y, x};
}

bool Physics2D::isLive(const Collider2D& c) const { return c.slot_ != kOut; }

bool Physics2D::touching(const Collider2D& a, const Collider2D& b) const {
    Key k = keyOf(a, b);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), k, [](const Keyed& c, const Key& x) { return c.key < x; });
    return it != contacts_.end() && it->key == k;
}

bool Physics2D::inContact(const Collider2D& c) const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [&](const Keyed& kv) { return kv.contact.a == &c || kv.contact.b == &c; });
}

void Physics2D::attach(Collider2D& c) {
    if (c.slot_ != kOut) return;
    c.slot_ = live_.size();
    live_.push_back(&c);
    ++liveChanges_;
}

void Physics2D::detach(Collider2D& c) {
    if (c.slot_ == kOut) return;
    std::size_t i = c.slot_;
    live_[i] = live_.back();
    live_[i]->slot_ = i;
    live_.pop_back();
    c.slot_ = kOut;
    ++liveChanges_;
    if (inContact(c) && !holds_.count(&c)) pinChain(c, holds_[&c]);
}

// Sort and sweep on x: only boxes whose x ranges overlap are compared. The
// overlapping pairs land in now_, sorted by key.
void Physics2D::collectOverlaps() {
    boxes_.clear();
    now_.clear();
    if (orderedAt_ != liveChanges_) {
        order_ = live_;
        orderedAt_ = liveChanges_;
    }
    for (auto* c : order_) {
        if (!c->isActiveAndEnabled()) continue;
        Rect r = c->worldBounds();
        boxes_.push_back({r.xMin(), r.xMax(), r.yMin(), r.yMax(), c, &c->gameObject()});
    }
    // Insertion sort: (x0, creation order) is a total order, so the result
    // is the one any sort gives, and from last pass's order it is quick.
    auto before = [](const Box& a, const Box& b) {
        return a.x0 != b.x0 ? a.x0 < b.x0 : a.c->creationOrder() < b.c->creationOrder();
    };
    for (std::size_t i = 1; i < boxes_.size(); ++i) {
        Box x = boxes_[i];
        std::size_t j = i;
        for (; j > 0 && before(x, boxes_[j - 1]); --j) boxes_[j] = boxes_[j - 1];
        boxes_[j] = x;
    }
    if (boxes_.size() == order_.size())
        for (std::size_t i = 0; i < boxes_.size(); ++i) order_[i] = boxes_[i].c;
    window_.clear();
    for (const Box& b : boxes_) {
        std::erase_if(window_, [&](const Box* w) { return w->x1 <= b.x0; });
        for (const Box* w : window_) {
            bool overlap = b.x1 > w->x0 && w->x1 > b.x0 && b.y1 > w->y0 && w->y1 > b.y0;
            if (!overlap || !(b.c->isTrigger || w->c->isTrigger) || b.go == w->go) continue;
            Collider2D* x = w->c;
            Collider2D* y = b.c;
            if (x->instanceId() > y->instanceId()) std::swap(x, y);
            now_.push_back({keyOf(*x, *y), Contact{x, y}});
        }
        window_.push_back(&b);
    }
    std::sort(now_.begin(), now_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
}

void Physics2D::step() {
    collectOverlaps();

    // Bookkeeping first, delivery after: handlers see the contacts of this
    // pass. Both lists are sorted by key, so one merge finds what ended,
    // what goes on and what began.
    exits_.clear();
    enters_.clear();
    merged_.clear();
    std::size_t i = 0, j = 0;
    while (i < contacts_.size() || j < now_.size()) {
        const bool takeOld = j == now_.size() || (i < contacts_.size() && contacts_[i].key < now_[j].key);
        const bool takeNew = i == contacts_.size() || (j < now_.size() && now_[j].key < contacts_[i].key);
        if (takeOld) {
            exits_.push_back(contacts_[i++].contact);
            continue;
        }
        if (!takeNew) {  // in both
            const Contact& ct = contacts_[i].contact;
            if (isLive(*ct.a) && isLive(*ct.b)) {
                merged_.push_back(contacts_[i]);
                ++i;
                ++j;
                continue;
            }
            exits_.push_back(contacts_[i++].contact);
        }
        enters_.push_back(merged_.size());
        merged_.push_back(now_[j++]);
    }
    contacts_.swap(merged_);
    if (exits_.empty() && enters_.empty()) {
        releaseHolds();
        return;
    }

    pins_.clear();
    for (auto& e : exits_) {
        pinChain(*e.a, pins_);
        pinChain(*e.b, pins_);
    }
    for (std::size_t k : enters_) {
        const Contact& ct = contacts_[k].contact;
        pinChain(*ct.a, pins_);
        pinChain(*ct.b, pins_);
    }

    for (auto& e : exits_) {
        if (e.aEntered) tell(e.a->gameObject(), "onTriggerExit2D", [&](Component& c) { c.onTriggerExit2D(*e.b); });
        if (e.bEntered) tell(e.b->gameObject(), "onTriggerExit2D", [&](Component& c) { c.onTriggerExit2D(*e.a); });
    }
    // A side that stopped being live meanwhile is not told it began.
    for (std::size_t k : enters_) {
        Contact& ct = contacts_[k].contact;
        if (!isLive(*ct.a) || !isLive(*ct.b)) continue;
        if (receives(ct.a->gameObject())) {
            ct.aEntered = true;
            tell(ct.a->gameObject(), "onTriggerEnter2D", [&](Component& c) { c.onTriggerEnter2D(*ct.b); });
        }
        if (!isLive(*ct.a) || !isLive(*ct.b)) continue;
        if (receives(ct.b->gameObject())) {
            ct.bEntered = true;
            tell(ct.b->gameObject(), "onTriggerEnter2D", [&](Component& c) { c.onTriggerEnter2D(*ct.a); });
        }
    }
    releaseHolds();
    // Released last: objects freed now (a handler unloaded their scene) run no hooks.
    pins_.clear();
}

void Physics2D::releaseHolds() {
    if (holds_.empty()) return;
    std::vector<std::vector<std::shared_ptr<Object>>> released;
    for (auto it = holds_.begin(); it != holds_.end();) {
        Collider2D* c = it->first;
        if (!isLive(*c) && inContact(*c)) {
            ++it;
            continue;
        }
        released.push_back(std::move(it->second));
        it = holds_.erase(it);
    }
    // `released` goes out of scope here: objects freed now run no hooks.
}

}  // namespace engine
