#pragma once
// Placement of a scene object: local position and scale (no rotation is ever
// set), and for UI objects a rectangle anchored in the parent's rectangle.
//
// Rectangle model: size = (anchorMax - anchorMin) * parentSize + sizeDelta;
// the pivot sits at anchoredPosition from the anchor reference point (the
// anchors' box interpolated by the pivot); local position is that pivot point
// in the parent's space, whose origin is the parent's pivot. So anchors
// together at the parent's pivot make local == anchored.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
    SR_COMPONENT(Transform)
public:
    // --- plain transform --------------------------------------------------
    Vec3 localPosition() const { return isRect_ ? world().localPosition : localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; touch(); }
    Vec3 position() const { return world().position; }  // world
    void setPosition(Vec3 world);
    Vec3 lossyScale() const { return world().lossyScale; }  // world scale
    // Rotation is never set by the game; resetting it is a no-op kept for
    // symmetry with the code that asks for it.
    void resetRotation() {}

    // --- hierarchy (forwarded to the object) --------------------------------
    Transform* parent() const;
    void setParent(Transform* p, bool keepWorld = true);
    std::size_t childCount() const;
    Transform* getChild(std::size_t i) const;
    int siblingIndex() const;
    void setSiblingIndex(int i);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    Transform* find(std::string_view path) const;

    // --- rectangle ------------------------------------------------------------
    bool isRect() const { return isRect_; }
    void makeRect() { isRect_ = true; touch(); }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setAnchorMin(Vec2 v) { anchorMin_ = v; touch(); }
    void setAnchorMax(Vec2 v) { anchorMax_ = v; touch(); }
    void setAnchors(Vec2 mn, Vec2 mx) { anchorMin_ = mn; anchorMax_ = mx; touch(); }
    // Changing the pivot keeps the anchored position (the rectangle moves).
    void setPivot(Vec2 v) { pivot_ = v; touch(); }
    void setAnchoredPosition(Vec2 v) { anchoredPosition_ = v; touch(); }
    void setSizeDelta(Vec2 v) { sizeDelta_ = v; touch(); }
    // Insets from the anchors' box: lower-left and upper-right corners.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 v);
    void setOffsetMax(Vec2 v);
    // Size wherever it comes from (anchors and size delta).
    Vec2 size() const { return world().size; }
    void setSize(Vec2 s);  // keeps anchors; adjusts the size delta
    // The rectangle in local space (origin at the pivot).
    Rect rect() const;
    // The rectangle in world space (axis aligned; no rotation exists).
    Rect worldRect() const;
    // Converts a world point into this rectangle's local space (origin at the pivot).
    Vec2 worldToLocal(Vec3 world) const;
    Vec3 localToWorld(Vec2 local) const;

    // Bumped on any change of this transform or of its list of children;
    // layouts and caches compare it. (An ancestor's change does not bump it.)
    std::uint64_t version() const { return version_; }
    std::uint64_t childrenVersion() const { return childrenVersion_; }
    void touchChildren() { ++childrenVersion_; ++version_; }

private:
    friend class GameObject;  // re-parenting invalidates the world values
    // The values that depend on the ancestors, computed on the first read
    // after a change of this transform or of an ancestor (a change marks the
    // whole subtree once), with the very formulas of the model above.
    struct World {
        Vec3 localPosition;  // rectangles: from the parent's size and the anchors
        Vec3 position;
        Vec3 lossyScale;
        Vec2 size;
    };
    void touch() {
        ++version_;
        invalidateWorld();
    }
    // A dirty transform's descendants are all dirty: marking stops at one.
    void invalidateWorld();
    const World& world() const {
        if (worldDirty_) refreshWorld();
        return world_;
    }
    void refreshWorld() const;
    Vec2 parentSize() const;
    Vec2 parentPivotOffset() const;  // parent's rect min relative to its pivot
    Vec2 anchorReference() const;     // in parent local space

    Vec3 localPosition_{};  // used for non-rect objects, and z always
    Vec3 localScale_{1, 1, 1};
    bool isRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{}, sizeDelta_{100, 100};
    std::uint64_t version_ = 0, childrenVersion_ = 0;
    mutable World world_{};
    mutable bool worldDirty_ = true;
};

using RectTransform = Transform;

}  // namespace engine
