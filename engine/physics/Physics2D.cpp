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
    auto comps = go.components();
    for (auto& c : comps) {
        if (!receives(go)) return;  // a handler deactivated or unloaded it
        if (c->isDestroyed()) continue;
        try {
            call(*c);
        } catch (const std::exception& ex) {
            log::error(std::string("Exception in ") + what + " of " + c->typeInfo().name + ": " + ex.what(), c.get());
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

bool Physics2D::touching(const Collider2D& a, const Collider2D& b) const { return contacts_.count(keyOf(a, b)) != 0; }

void Physics2D::attach(Collider2D& c) {
    if (c.slot_ != kOut) return;
    c.slot_ = live_.size();
    live_.push_back(&c);
}

void Physics2D::detach(Collider2D& c) {
    if (c.slot_ == kOut) return;
    std::size_t i = c.slot_;
    live_[i] = live_.back();
    live_[i]->slot_ = i;
    live_.pop_back();
    c.slot_ = kOut;
    bool inContact = std::any_of(contacts_.begin(), contacts_.end(),
                                 [&](auto& kv) { return kv.second.a == &c || kv.second.b == &c; });
    if (inContact && !holds_.count(&c)) pinChain(c, holds_[&c]);
}

// Sort and sweep on x: only boxes whose x ranges overlap are compared.
void Physics2D::collectOverlaps(std::vector<std::pair<Collider2D*, Collider2D*>>& out) const {
    struct Box {
        float x0, x1, y0, y1;
        Collider2D* c;
        const GameObject* go;
    };
    std::vector<Box> boxes;
    boxes.reserve(live_.size());
    for (auto* c : live_) {
        if (!c->isActiveAndEnabled()) continue;
        Rect r = c->worldBounds();
        boxes.push_back({r.xMin(), r.xMax(), r.yMin(), r.yMax(), c, &c->gameObject()});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) {
        return a.x0 != b.x0 ? a.x0 < b.x0 : a.c->creationOrder() < b.c->creationOrder();
    });
    std::vector<const Box*> window;
    for (const Box& b : boxes) {
        std::erase_if(window, [&](const Box* w) { return w->x1 <= b.x0; });
        for (const Box* w : window) {
            bool overlap = b.x1 > w->x0 && w->x1 > b.x0 && b.y1 > w->y0 && w->y1 > b.y0;
            if (overlap && (b.c->isTrigger || w->c->isTrigger) && b.go != w->go) out.emplace_back(w->c, b.c);
        }
        window.push_back(&b);
    }
}

void Physics2D::step() {
    std::vector<std::pair<Collider2D*, Collider2D*>> overlaps;
    collectOverlaps(overlaps);
    std::map<Key, std::pair<Collider2D*, Collider2D*>> now;
    for (auto [a, b] : overlaps) {
        if (a->instanceId() > b->instanceId()) std::swap(a, b);
        now.emplace(keyOf(*a, *b), std::make_pair(a, b));
    }

    // Bookkeeping first, delivery after: handlers see the contacts of this pass.
    std::vector<Contact> exits;
    std::vector<Key> enters;
    for (auto it = contacts_.begin(); it != contacts_.end();) {
        const Contact& ct = it->second;
        if (isLive(*ct.a) && isLive(*ct.b) && now.count(it->first)) {
            ++it;
            continue;
        }
        exits.push_back(ct);
        it = contacts_.erase(it);
    }
    for (auto& [k, pr] : now) {
        if (contacts_.count(k)) continue;
        contacts_.emplace(k, Contact{pr.first, pr.second});
        enters.push_back(k);
    }
    if (exits.empty() && enters.empty()) {
        releaseHolds();
        return;
    }

    std::vector<std::shared_ptr<Object>> pins;
    for (auto& e : exits) {
        pinChain(*e.a, pins);
        pinChain(*e.b, pins);
    }
    for (auto& k : enters) {
        const Contact& ct = contacts_.at(k);
        pinChain(*ct.a, pins);
        pinChain(*ct.b, pins);
    }

    for (auto& e : exits) {
        if (e.aEntered) tell(e.a->gameObject(), "onTriggerExit2D", [&](Component& c) { c.onTriggerExit2D(*e.b); });
        if (e.bEntered) tell(e.b->gameObject(), "onTriggerExit2D", [&](Component& c) { c.onTriggerExit2D(*e.a); });
    }
    // Only step() erases contacts, so the entries stay put while handlers run;
    // a side that stopped being live meanwhile is not told it began.
    for (auto& k : enters) {
        Contact& ct = contacts_.at(k);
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
}

void Physics2D::releaseHolds() {
    std::vector<std::vector<std::shared_ptr<Object>>> released;
    for (auto it = holds_.begin(); it != holds_.end();) {
        Collider2D* c = it->first;
        bool needed = !isLive(*c) && std::any_of(contacts_.begin(), contacts_.end(), [&](auto& kv) {
                          return kv.second.a == c || kv.second.b == c;
                      });
        if (needed) {
            ++it;
            continue;
        }
        released.push_back(std::move(it->second));
        it = holds_.erase(it);
    }
    // `released` goes out of scope here: objects freed now run no hooks.
}

}  // namespace engine
