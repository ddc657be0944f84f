#pragma once
// What a component is to the UI passes (a canvas, a graphic, a layout
// group...), found once per concrete class and remembered, so per-frame
// passes and their rebuilds never pay for a dynamic_cast per component.
// The answer is exactly dynamic_cast's (it is asked once per class).
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class Graphic;
class GraphicRaycaster;
class LayoutElement;
class LayoutGroup;
class Mask;
class RectMask2D;

namespace ui {

enum Role : std::uint16_t {
    kCanvasRole = 1 << 0,
    kScalerRole = 1 << 1,
    kRaycasterRole = 1 << 2,
    kGraphicRole = 1 << 3,
    kRectMaskRole = 1 << 4,
    kMaskRole = 1 << 5,
    kFitterRole = 1 << 6,
    kLayoutGroupRole = 1 << 7,
    kLayoutElementRole = 1 << 8,
};

namespace detail {
// Keyed by the class's type_info object: one look-up per component instead
// of a string-comparing cast per base class tried. A small direct-mapped
// table answers the classes of the moment; the rest go to a map.
struct RoleSlot {
    const std::type_info* type = nullptr;
    std::uint16_t roles = 0;
};
inline RoleSlot recentRoles[256];
inline RoleSlot& slotFor(const std::type_info* t) {
    const auto bits = reinterpret_cast<std::uintptr_t>(t);
    return recentRoles[((bits >> 3) ^ (bits >> 11)) & 255];
}
std::uint16_t lookUpRoles(const Component& c);
}  // namespace detail

// The roles of c's concrete class (main thread only).
inline std::uint16_t rolesOf(const Component& c) {
    const std::type_info* t = &typeid(c);
    const detail::RoleSlot& s = detail::slotFor(t);
    return s.type == t ? s.roles : detail::lookUpRoles(c);
}

template <class T> struct RoleOf;
template <> struct RoleOf<Canvas> { static constexpr Role value = kCanvasRole; };
template <> struct RoleOf<CanvasScaler> { static constexpr Role value = kScalerRole; };
template <> struct RoleOf<GraphicRaycaster> { static constexpr Role value = kRaycasterRole; };
template <> struct RoleOf<Graphic> { static constexpr Role value = kGraphicRole; };
template <> struct RoleOf<RectMask2D> { static constexpr Role value = kRectMaskRole; };
template <> struct RoleOf<Mask> { static constexpr Role value = kMaskRole; };
template <> struct RoleOf<ContentSizeFitter> { static constexpr Role value = kFitterRole; };
template <> struct RoleOf<LayoutGroup> { static constexpr Role value = kLayoutGroupRole; };
template <> struct RoleOf<LayoutElement> { static constexpr Role value = kLayoutElementRole; };

// c as a T when its class is one (T must be complete where this is used).
template <class T>
T* as(Component* c) {
    return c && (rolesOf(*c) & RoleOf<T>::value) ? static_cast<T*>(c) : nullptr;
}

// The first T on the object that is not destroyed, as getComponent<T>().
template <class T>
T* first(const GameObject& go) {
    for (auto& c : go.components())
        if (T* p = as<T>(c.get()); p && !c->isDestroyed()) return p;
    return nullptr;
}

}  // namespace ui
}  // namespace engine
