#pragma once
// Base of the layout groups: they place (and optionally size) their active
// children inside their rectangle minus padding. A group lays out again when
// its list of children, their order, active state, sizes or layout wishes, its
// own size or pivot, or its settings changed since its last pass (see
// UiRuntime for when passes run). Moving a child alone does not: a child
// tweened inside a row stays where the tween puts it until the next change.
// Children are anchored to the group's top-left corner while laid out.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T> class TypeBuilder;
class FieldContext;
class Transform;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};
// [left, right, top, bottom] or {"left":..,"right":..,"top":..,"bottom":..}.
void readField(const nlohmann::json& j, RectOffset& out, FieldContext& ctx);

class LayoutGroup : public Component {
    SR_COMPONENT(LayoutGroup)
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Size this group wants along an axis (0 x, 1 y) for its children.
    virtual float preferredSize(int axis) const;
    // Places the children now (the runtime calls it when needed).
    virtual void layoutChildren() {}
    // True when something the layout depends on changed since the last pass.
    bool needsLayout() const;
    // Runs the layout if needed and records what it saw.
    void layoutIfNeeded();
    void setDirty() { dirty_ = true; }

    void awake() override;
    void onEnable() override { setDirty(); }
    static void describe(TypeBuilder<LayoutGroup>& t);

protected:
    // Every setting the layout depends on, compared between passes (the
    // settings are plain fields, so changes are found by looking).
    virtual std::vector<float> settings() const;
    // Alignment fraction along an axis: 0 left/top .. 1 right/bottom.
    float alignmentOnAxis(int axis) const;
    // Puts a child at an offset from the group's top-left corner (x right,
    // y down) with a size, anchoring it top-left.
    static void placeChild(Transform& child, Vec2 offsetFromTopLeft, Vec2 size);

private:
    struct Seen {
        std::uint64_t id;
        bool active;
        Vec2 size, pivot;
        // A LayoutElement's wishes: ignored flag, preferred and flexible sizes.
        bool ignored;
        Vec2 preferred, flexible;
        constexpr bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> signature() const;
    std::vector<Seen> seen_;
    std::vector<float> seenSettings_;
    std::uint64_t seenChildren_ = ~0ull;
    Vec2 seenSize_{-1, -1}, seenPivot_{-1, -1};
    bool dirty_ = true;
};

// Lays children out in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    SR_COMPONENT(HorizontalOrVerticalLayoutGroup)
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    float preferredSize(int axis) const override;
    void layoutChildren() override;
    static void describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

protected:
    std::vector<float> settings() const override;
    explicit HorizontalOrVerticalLayoutGroup(bool vertical = false) : vertical_(vertical) {}
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SR_COMPONENT(HorizontalLayoutGroup)
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
    static void describe(TypeBuilder<HorizontalLayoutGroup>& t);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    SR_COMPONENT(VerticalLayoutGroup)
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
    static void describe(TypeBuilder<VerticalLayoutGroup>& t);
};

}  // namespace engine
