#pragma once
// Scene-wide lookups in a deterministic order: loaded scenes in load order,
// the kept-objects scene last, each depth-first in sibling order.
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {

// Visits every object of the loaded scenes (inactive ones too); stop by
// returning false.
void forEachObject(const std::function<bool(GameObject&)>& visit);

// The first component of type T on an object active in the hierarchy.
template <class T>
T* findObjectOfType() {
    T* found = nullptr;
    forEachObject([&](GameObject& go) {
        if (!go.activeInHierarchy()) return true;
        if (auto* c = go.getComponent<T>()) {
            found = c;
            return false;
        }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> findObjectsOfType() {
    std::vector<T*> out;
    forEachObject([&](GameObject& go) {
        if (go.activeInHierarchy())
            for (auto* c : go.getComponents<T>()) out.push_back(c);
        return true;
    });
    return out;
}

}  // namespace engine
