#include "engine/ui/LayoutElement.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

SR_REGISTER(LayoutElement, Component, "LayoutElement") { LayoutElement::describe(t); }

void LayoutElement::describe(TypeBuilder<LayoutElement>& t) {
    t.field("ignoreLayout", &LayoutElement::ignoreLayout)
        .field("minWidth", &LayoutElement::minWidth)
        .field("minHeight", &LayoutElement::minHeight)
        .field("preferredWidth", &LayoutElement::preferredWidth)
        .field("preferredHeight", &LayoutElement::preferredHeight)
        .field("flexibleWidth", &LayoutElement::flexibleWidth)
        .field("flexibleHeight", &LayoutElement::flexibleHeight);
}

namespace layout {

namespace {
const LayoutElement* element(const Transform& t) {
    auto* e = t.getComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
const LayoutGroup* group(const Transform& t) {
    auto* g = t.getComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

float preferredSize(const Transform& t, int axis) {
    if (auto* e = element(t)) {
        float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        if (p >= 0) return p;
    }
    if (auto* g = group(t)) return g->preferredSize(axis);
    Vec2 s = t.size();
    return axis == 0 ? s.x : s.y;
}

float flexibleSize(const Transform& t, int axis) {
    if (auto* e = element(t)) {
        float f = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (f >= 0) return f;
    }
    return 0;
}

std::vector<Transform*> children(const Transform& t) {
    std::vector<Transform*> out;
    for (auto& ch : t.gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyRequested()) continue;
        Transform& ct = ch->transform();
        if (auto* e = element(ct); e && e->ignoreLayout) continue;
        out.push_back(&ct);
    }
    return out;
}

}  // namespace layout
}  // namespace engine
