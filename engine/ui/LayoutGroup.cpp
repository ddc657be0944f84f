/*
 * Places a group's children and decides when that is needed. layoutIfNeeded compares the group's
 * size, pivot, child list and settings, and a Seen record per child, with those of the last pass;
 * on a difference it calls layoutChildren and then records the new state. Recording has to come
 * last, because placing changes the children and would otherwise look like a fresh change. Rows
 * and columns share one algorithm, which picks its main and cross axis by vertical_.
 */
#include "engine/ui/LayoutGroup.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

SR_REGISTER(LayoutGroup, Component, "LayoutGroup") { LayoutGroup::describe(t); }
SR_REGISTER(HorizontalOrVerticalLayoutGroup, LayoutGroup, "HorizontalOrVerticalLayoutGroup") {
    HorizontalOrVerticalLayoutGroup::describe(t);
}
SR_REGISTER(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup, "HorizontalLayoutGroup") {
    HorizontalLayoutGroup::describe(t);
}
SR_REGISTER(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup, "VerticalLayoutGroup") {
    VerticalLayoutGroup::describe(t);
}

void readField(const nlohmann::json& j, RectOffset& out, FieldContext& ctx) {
    auto num = [&](const nlohmann::json& v) -> int {
        if (!v.is_number()) ctx.fail("expected a number in the padding");
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3 and -2.5
        // becomes -3.
        return int(std::lround(v.get<double>()));
    };
    if (j.is_array() && j.size() == 4) {
        out = {num(j[0]), num(j[1]), num(j[2]), num(j[3])};
        return;
    }
    if (j.is_object()) {
        // Starts from zeros, so a missing key gives 0 rather than the value out had before.
        RectOffset r;
        if (j.contains("left")) r.left = num(j["left"]);
        if (j.contains("right")) r.right = num(j["right"]);
        if (j.contains("top")) r.top = num(j["top"]);
        if (j.contains("bottom")) r.bottom = num(j["bottom"]);
        out = r;
        return;
    }
    ctx.fail("expected padding as [left, right, top, bottom] or an object");
}

void LayoutGroup::describe(TypeBuilder<LayoutGroup>& t) {
    t.field("padding", &LayoutGroup::padding).field("childAlignment", &LayoutGroup::childAlignment);
}

void LayoutGroup::awake() { ensureRect(transform()); }

float LayoutGroup::preferredSize(int axis) const {
    Vec2 s = transform().size();
    return axis == 0 ? s.x : s.y;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    // Relies on TextAnchor counting row by row from the upper left, three to a row. Value 5 gives
    // 5 % 3 = 2, so 1 on x, and 5 / 3 = 1, so 0.5 on y.
    int a = int(childAlignment);
    if (axis == 0) return (a % 3) * 0.5f;
    return (a / 3) * 0.5f;
}

void LayoutGroup::placeChild(Transform& child, Vec2 off, Vec2 size) {
    ensureRect(child);
    setAnchorsIfChanged(child, {0, 1}, {0, 1});
    // With both anchors on one point, the size delta is the size itself.
    setSizeDeltaIfChanged(child, size);
    Vec2 pv = child.pivot();
    // The anchored position is that of the pivot, and y grows upward, hence the minus sign. An
    // offset of 10 down with height 40 and pivot y 0.5 gives -(10 + 40 * 0.5) = -30.
    setAnchoredPositionIfChanged(child, {off.x + size.x * pv.x, -(off.y + size.y * (1 - pv.y))});
}

LayoutGroup::Seen LayoutGroup::seenOf(const GameObject& ch) {
    const Transform& t = ch.transform();
    // A child waiting to be destroyed is recorded as inactive, in line with layout::children,
    // which leaves it out.
    Seen seen{ch.instanceId(), ch.activeSelf() && !ch.destroyRequested(), t.size(), t.pivot(), false, {}, {}};
    seen.version = t.version();
    if (auto* e = layout::enabledElement(ch)) {
        seen.ignored = e->ignoreLayout;
        seen.preferred = {e->preferredWidth, e->preferredHeight};
        seen.flexible = {e->flexibleWidth, e->flexibleHeight};
        seen.element = e;
    }
    return seen;
}

bool LayoutGroup::signatureMatches(bool refresh) const {
    const auto& kids = gameObject().children();
    if (kids.size() != seen_.size()) return false;
    const std::uint64_t structure = Engine::get().structureVersion();
    const bool quick = structure == seenStructure_;
    // Compares index by index, so a changed order shows up as a different id.
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const GameObject& ch = *kids[i];
        Seen& was = seen_[i];
        // The stored element pointer is followed only on this path. Once the structure version has
        // moved it may be out of date, and seenOf looks the element up again.
        if (quick && ch.instanceId() == was.id && ch.transform().version() == was.version) {
            // Only the element's settings (plain fields) can have moved.
            if (const LayoutElement* e = was.element;
                e && (e->ignoreLayout != was.ignored || Vec2{e->preferredWidth, e->preferredHeight} != was.preferred ||
                      Vec2{e->flexibleWidth, e->flexibleHeight} != was.flexible))
                return false;
            continue;
        }
        Seen now = seenOf(ch);
        if (!now.sameInputs(was)) return false;
        // The version moved but the inputs did not, as when a child was only moved. Storing the
        // new version lets the next check take the quick path again.
        if (refresh) {
            was.version = now.version;
            was.element = now.element;
        }
    }
    // Stored only after all children matched: set earlier, it would open the quick path for
    // children whose element pointer has not been renewed.
    if (refresh) seenStructure_ = structure;
    return true;
}

void LayoutGroup::settings(Settings& s) const {
    // Flags and enums become floats so that one comparison covers them all. A setting that is
    // missing here can change without starting a new pass.
    s.add({float(padding.left), float(padding.right), float(padding.top), float(padding.bottom), float(childAlignment)});
}

bool LayoutGroup::changedSinceLastPass(bool refresh) const {
    const Transform& t = transform();
    // The cheap checks on the group itself come first; the children are walked only when these
    // find nothing.
    if (dirty_ || t.childrenVersion() != seenChildren_ || t.size() != seenSize_ || t.pivot() != seenPivot_) return true;
    Settings now;
    settings(now);
    return !(now == seenSettings_) || !signatureMatches(refresh);
}

bool LayoutGroup::needsLayout() const { return changedSinceLastPass(false); }

void LayoutGroup::layoutIfNeeded() {
    if (!changedSinceLastPass(true)) return;
    layoutChildren();
    dirty_ = false;
    const Transform& t = transform();
    seenChildren_ = t.childrenVersion();
    seenSize_ = t.size();
    seenPivot_ = t.pivot();
    // Emptied first because settings appends at count; without this the old values would stay in
    // front of the new ones.
    seenSettings_ = {};
    settings(seenSettings_);
    seen_.clear();
    // Records every child, also ignored and inactive ones, since signatureMatches compares this
    // list with the full child list by index.
    for (auto& ch : gameObject().children()) seen_.push_back(seenOf(*ch));
    seenStructure_ = Engine::get().structureVersion();
}

// --- rows and columns ---------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
    t.field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
void HorizontalOrVerticalLayoutGroup::settings(Settings& s) const {
    LayoutGroup::settings(s);
    // Together with the five base values this fills 11 of the kMax places; add drops whatever does
    // not fit.
    s.add({spacing, float(childForceExpandWidth), float(childForceExpandHeight), float(childControlWidth),
           float(childControlHeight), float(reverseArrangement)});
}

void HorizontalLayoutGroup::describe(TypeBuilder<HorizontalLayoutGroup>&) {}
void VerticalLayoutGroup::describe(TypeBuilder<VerticalLayoutGroup>&) {}

float HorizontalOrVerticalLayoutGroup::preferredSize(int axis) const {
    const int main = vertical_ ? 1 : 0;
    float pad = axis == 0 ? float(padding.horizontal()) : float(padding.vertical());
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    float total = 0;
    std::size_t n = 0;
    for (auto& ch : gameObject().children()) {
        if (!ch->activeSelf() || ch->destroyRequested()) continue;
        if (auto* e = layout::enabledElement(*ch); e && e->ignoreLayout) continue;
        const Transform& c = ch->transform();
        Vec2 cs = c.size();
        // Without control a child keeps its current size, so that counts here and not its wish.
        float p = control ? layout::preferredSize(c, axis) : (axis == 0 ? cs.x : cs.y);
        // Sizes add up along the main axis, while across it the largest counts. A row of widths 30
        // and 50 with spacing 10 and padding 5 on each side wants 80 + 10 + 10 = 100.
        total = axis == main ? total + p : std::max(total, p);
        ++n;
    }
    if (axis == main && n > 1) total += spacing * float(n - 1);
    return pad + total;
}

void HorizontalOrVerticalLayoutGroup::layoutChildren() {
    layout::children(transform(), kids_);
    auto& kids = kids_;
    // Turns round only the list of pointers; the children keep their order in the object.
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const int main = vertical_ ? 1 : 0, cross = 1 - main;
    const Vec2 size = transform().size();
    const float inner[2] = {size.x - padding.horizontal(), size.y - padding.vertical()};
    const float padStart[2] = {float(padding.left), float(padding.top)};
    const bool control[2] = {childControlWidth, childControlHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const std::size_t n = kids.size();
    // Also protects n - 1 below, which is unsigned and would wrap round for an empty list.
    if (n == 0) return;

    // Main axis: sizes, then the free space shared by flexible weights (or
    // by slots when sizes are not controlled).
    len_.assign(n, 0);
    slot_.assign(n, 0);
    weight_.assign(n, 0);
    auto& len = len_;
    auto& slot = slot_;
    auto& weight = weight_;
    float used = spacing * float(n - 1), totalWeight = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 cs = kids[i]->size();
        len[i] = control[main] ? layout::preferredSize(*kids[i], main) : (main == 0 ? cs.x : cs.y);
        // Force expand gives a weight of at least 1 and never lowers a larger one: weights 3 and 1
        // split a surplus of 40 into 30 and 10.
        weight[i] = std::max(layout::flexibleSize(*kids[i], main), expand[main] ? 1.0f : 0.0f);
        used += len[i];
        totalWeight += weight[i];
    }
    float surplus = inner[main] - used;
    for (std::size_t i = 0; i < n; ++i) {
        // The slot is the room a child gets, the length what it fills. With 100 inside, two
        // children of 20, no spacing and equal weights, the surplus of 60 makes each slot 50.
        // Controlled children grow to 50; others stay 20 and are aligned within their slot.
        slot[i] = len[i];
        if (surplus > 0 && totalWeight > 0) {
            float extra = surplus * weight[i] / totalWeight;
            slot[i] += extra;
            if (control[main]) len[i] += extra;
        }
    }
    float pos = padStart[main];
    // Nobody takes the surplus, so the whole row is aligned as a block. A negative surplus comes
    // here too: children 40 too long start 20 before the padding edge when centred.
    if (!(surplus > 0 && totalWeight > 0)) pos += surplus * alignmentOnAxis(main);

    for (std::size_t i = 0; i < n; ++i) {
        Transform& c = *kids[i];
        Vec2 cs = c.size();
        // Across the row, force expand matters only when the size is controlled.
        float crossLen = control[cross] ? (expand[cross] ? inner[cross] : layout::preferredSize(c, cross))
                                        : (cross == 0 ? cs.x : cs.y);
        float crossPos = padStart[cross] + (inner[cross] - crossLen) * alignmentOnAxis(cross);
        float mainPos = pos + (slot[i] - len[i]) * alignmentOnAxis(main);
        Vec2 off = main == 0 ? Vec2{mainPos, crossPos} : Vec2{crossPos, mainPos};
        Vec2 sz = main == 0 ? Vec2{len[i], crossLen} : Vec2{crossLen, len[i]};
        placeChild(c, off, sz);
        // Advances by the slot and not the length, so the room left around an uncontrolled child
        // stays free.
        pos += slot[i] + spacing;
    }
}

}  // namespace engine
