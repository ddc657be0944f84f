#pragma once
// Base of the layout groups: they place (and optionally size) their active
// children inside their rectangle minus padding. A group lays out again when
// its list of children, their order, active state, sizes or layout wishes, its
// own size or pivot, or its settings changed since its last pass (see
// UiRuntime for when passes run). Moving a child alone does not: a child
// tweened inside a row stays where the tween puts it until the next change.
// Children are anchored to the group's top-left corner while laid out.
#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

template <class T> class TypeBuilder;
class FieldContext;
class LayoutElement;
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
    // settings are plain fields, so changes are found by looking). A fixed
    // list, so the comparison each frame allocates nothing.
    struct Settings {
        static constexpr std::size_t kMax = 32;
        std::array<float, kMax> values{};
        std::size_t count = 0;
        void add(std::initializer_list<float> vs) {
            for (float v : vs)
                if (count < kMax) values[count++] = v;
        }
        bool operator==(const Settings& o) const {
            return count == o.count && std::equal(values.begin(), values.begin() + count, o.values.begin());
        }
    };
    virtual void settings(Settings& out) const;
    // Alignment fraction along an axis: 0 left/top .. 1 right/bottom.
    float alignmentOnAxis(int axis) const;
    // Puts a child at an offset from the group's top-left corner (x right,
    // y down) with a size, anchoring it top-left.
    static void placeChild(Transform& child, Vec2 offsetFromTopLeft, Vec2 size);
    // The children being laid out, kept between passes for its storage.
    std::vector<Transform*> kids_;

private:
    struct Seen {
        std::uint64_t id;
        bool active;
        Vec2 size, pivot;
        // A LayoutElement's wishes: ignored flag, preferred and flexible sizes.
        bool ignored;
        Vec2 preferred, flexible;
        // Not compared; a shortcut: while the object structure and the
        // child's transform version stay, so do its size (the group's size
        // being the same), pivot, active state and which element it has.
        std::uint64_t version = 0;
        const LayoutElement* element = nullptr;
        bool sameInputs(const Seen& o) const {
            return id == o.id && active == o.active && size == o.size && pivot == o.pivot && ignored == o.ignored &&
                   preferred == o.preferred && flexible == o.flexible;
        }
    };
    static Seen seenOf(const GameObject& child);
    // Whether the children look as they did at the last pass; with refresh,
    // the shortcuts of those that moved without changing are brought up to date.
    bool signatureMatches(bool refresh) const;
    bool changedSinceLastPass(bool refresh) const;
    mutable std::vector<Seen> seen_;
    mutable std::uint64_t seenStructure_ = ~0ull;
    Settings seenSettings_;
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
    void settings(Settings& out) const override;
    explicit HorizontalOrVerticalLayoutGroup(bool vertical = false) : vertical_(vertical) {}
    bool vertical_;

private:
    std::vector<float> len_, slot_, weight_;  // per child, kept for their storage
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
