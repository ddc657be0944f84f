#pragma once
// A list of objects the scene keeps together; the game's code reads nothing of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ResourcesHolder : public engine::Component {
    SR_COMPONENT(ResourcesHolder)
public:
    std::vector<engine::Ref<engine::GameObject>> resources;

    const std::vector<engine::Ref<engine::GameObject>>& Resources() const { return resources; }
    void SetResources(std::vector<engine::Ref<engine::GameObject>> r) { resources = std::move(r); }
};
