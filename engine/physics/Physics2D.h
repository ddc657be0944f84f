#pragma once
// The 2D contact pass, run once per frame in Phase::Physics over the world
// boxes as the previous frame left them.
//
// Rules:
// - A contact is a pair of live colliders on different objects whose boxes
//   overlap (touching edges do not count) with at least one trigger.
//   Live = enabled on an object active in the hierarchy.
// - Enter when a contact begins, exit when it ends, each delivered to every
//   component of both objects (disabled components too, as the common
//   engine does), with the other collider as argument. A side receives
//   nothing while its object is inactive or destroyed.
// - Re-parenting or moving keeps the contact as long as the boxes overlap.
// - A collider that stops being live (collider disabled or destroyed, object
//   deactivated or destroyed) ends its contacts at the next pass: the other
//   side gets exit; its own side gets it too when its object is still alive
//   and active (a disabled collider or a destroyed collider component). A
//   collider disabled and re-enabled before the next pass keeps its contact.
//   A destroyed collider passed as `other` is kept in memory until the pass
//   is over; a Ref to it reads null.
// - Order within a pass: exits, then enters, each by the pair's creation order.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Collider2D;
class GameObject;

class Physics2D : public EngineService {
public:
    Physics2D();
    ~Physics2D() override;

    // The running engine's (created, and its phase hooked, on first use).
    static Physics2D& get();

    // One contact pass; the engine runs it in Phase::Physics.
    void step();

    bool touching(const Collider2D& a, const Collider2D& b) const;
    std::size_t liveColliders() const { return live_.size(); }
    std::size_t contactCount() const { return contacts_.size(); }

    // Called by Collider2D from its enable and disable hooks.
    void attach(Collider2D& c);
    void detach(Collider2D& c);

private:
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // instance ids, smaller first
    struct Contact {
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        bool aEntered = false, bEntered = false;  // which sides were told it began
    };
    struct Keyed {
        Key key;
        Contact contact;
    };
    struct Box {
        float x0, x1, y0, y1;
        Collider2D* c;
        const GameObject* go;
    };
    static Key keyOf(const Collider2D& a, const Collider2D& b);
    bool isLive(const Collider2D& c) const;
    bool inContact(const Collider2D& c) const;
    void collectOverlaps();
    void releaseHolds();

    std::vector<Collider2D*> live_;
    // Sorted by key (the pairs' creation order). Only step() changes it, and
    // only before it delivers, so entries stay put while handlers run.
    std::vector<Keyed> contacts_;
    // Objects of departed colliders that still have contacts, kept alive so
    // the exit can hand them over as `other`.
    std::map<Collider2D*, std::vector<std::shared_ptr<Object>>> holds_;
    // Scratch of the pass, kept for its storage: a frame allocates nothing.
    std::vector<Box> boxes_;
    // The live colliders in last pass's x order: boxes move little between
    // frames, so sorting from there is close to linear.
    std::vector<Collider2D*> order_;
    std::uint64_t liveChanges_ = 0, orderedAt_ = ~0ull;
    std::vector<const Box*> window_;
    std::vector<Keyed> now_, merged_;
    std::vector<Contact> exits_;
    std::vector<std::size_t> enters_;  // indices into contacts_
    std::vector<std::shared_ptr<Object>> pins_;
};

}  // namespace engine
