#include "engine/physics/Collider2D.h"

#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2D.h"

namespace engine {

SR_REGISTER(Collider2D, Component, "Collider2D") {
    t.field("isTrigger", &Collider2D::isTrigger).field("offset", &Collider2D::offset);
}

namespace {
Physics2D* running() {
    auto* e = Engine::current();
    return e ? e->findService<Physics2D>() : nullptr;
}
}  // namespace

Collider2D::~Collider2D() {
    if (auto* p = running()) p->detach(*this);
}

bool Collider2D::isTouching(const Collider2D& other) const {
    auto* p = running();
    return p && p->touching(*this, other);
}

void Collider2D::onEnable() { Physics2D::get().attach(*this); }

void Collider2D::onDisable() {
    if (auto* p = running()) p->detach(*this);
}

// A collider that is destroyed while inactive never had onDisable; this is
// a no-op then, and a safety net otherwise.
void Collider2D::onDestroy() {
    if (auto* p = running()) p->detach(*this);
}

}  // namespace engine
