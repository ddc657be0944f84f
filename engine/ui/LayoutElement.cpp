/*
 * Answers what a layout pass asks about an object: its wanted size, its share of spare room and
 * which of its children count. Wishes come from the object's first LayoutElement, and only while
 * that is enabled. A nested group may ask the same questions about its own children, so one call
 * can walk down the tree.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiRoles.h"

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
const LayoutElement* element(const Transform& t) { return enabledElement(t.gameObject()); }
const LayoutGroup* group(const Transform& t) {
    auto* g = ui::first<LayoutGroup>(t.gameObject());
    return g && g->enabled() ? g : nullptr;
}
bool takesPart(const GameObject& ch) {
    // Left out here means no place in the row at all, so no spacing is spent on the child either.
    if (!ch.activeSelf() || ch.destroyRequested()) return false;
    auto* e = enabledElement(ch);
    return !(e && e->ignoreLayout);
}
}  // namespace

const LayoutElement* enabledElement(const GameObject& go) {
    auto* e = ui::first<LayoutElement>(go);
    return e && e->enabled() ? e : nullptr;
}

float preferredSize(const Transform& t, int axis) {
    if (auto* e = element(t)) {
        float p = axis == 0 ? e->preferredWidth : e->preferredHeight;
        // Zero is a real wish and is returned; a negative value falls through to the group.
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
    // Groups are not asked here, so a nested group takes spare room only through a LayoutElement
    // of its own or the parent's force expand.
    return 0;
}

std::vector<Transform*> children(const Transform& t) {
    std::vector<Transform*> out;
    children(t, out);
    return out;
}

void children(const Transform& t, std::vector<Transform*>& out) {
    out.clear();
    for (auto& ch : t.gameObject().children())
        if (takesPart(*ch)) out.push_back(&ch->transform());
}

std::size_t childCount(const Transform& t) {
    std::size_t n = 0;
    // The same test as in children, so the count equals the length of that list without building
    // it.
    for (auto& ch : t.gameObject().children()) n += takesPart(*ch) ? 1 : 0;
    return n;
}

}  // namespace layout
}  // namespace engine
