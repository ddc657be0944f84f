#pragma once
// Small steps the screen controller's sources share. Every one accepts a
// missing reference and then does nothing.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

class Advertisements;

namespace uicontroller {

inline engine::GameObject* objectOf(engine::GameObject* go) { return go; }
inline engine::GameObject* objectOf(engine::Component* c) { return c ? &c->gameObject() : nullptr; }

// Shows or hides the object (or the object of the component).
template <class T>
void show(T* p, bool on) {
    if (auto* go = objectOf(p)) go->setActive(on);
}
template <class T>
void show(const engine::Ref<T>& ref, bool on) {
    show(ref.get(), on);
}

// Entry i of a list of references, or null.
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

inline void setInteractable(const engine::Ref<engine::Button>& b, bool on) {
    if (auto* p = b.get()) p->setInteractable(on);
}

void softClick();
Advertisements* ads();
// The stored gold as a label shows it: clamped into a 32-bit integer.
int32_t goldForDisplay(int64_t stored);

}  // namespace uicontroller
