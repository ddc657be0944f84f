/*
 * Works out which UI roles a component class has and remembers the answer. A miss in the small
 * slot table lands in lookUpRoles(), which consults a map, runs the casts only for a class not yet
 * in it, and refills the slot.
 */
#include "engine/ui/UiRoles.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {

namespace {
// Bits combine, since a class can match several casts; a new role needs its test here, or as() and
// first() will miss it.
std::uint16_t classify(Component* c) {
    std::uint16_t r = 0;
    if (dynamic_cast<Canvas*>(c)) r |= kCanvasRole;
    if (dynamic_cast<CanvasScaler*>(c)) r |= kScalerRole;
    if (dynamic_cast<GraphicRaycaster*>(c)) r |= kRaycasterRole;
    if (dynamic_cast<Graphic*>(c)) r |= kGraphicRole;
    if (dynamic_cast<RectMask2D*>(c)) r |= kRectMaskRole;
    if (dynamic_cast<Mask*>(c)) r |= kMaskRole;
    if (dynamic_cast<ContentSizeFitter*>(c)) r |= kFitterRole;
    if (dynamic_cast<LayoutGroup*>(c)) r |= kLayoutGroupRole;
    if (dynamic_cast<LayoutElement*>(c)) r |= kLayoutElementRole;
    return r;
}
}  // namespace

namespace detail {
std::uint16_t lookUpRoles(const Component& c) {
    static std::unordered_map<const std::type_info*, std::uint16_t> known;
    const std::type_info* t = &typeid(c);
    auto it = known.find(t);
    if (it == known.end()) it = known.emplace(t, classify(const_cast<Component*>(&c))).first;
    // Overwrites whichever class held this slot; a displaced class is found again in the map
    // without new casts.
    slotFor(t) = {t, it->second};
    return it->second;
}
}  // namespace detail

}  // namespace engine::ui
