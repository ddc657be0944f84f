#pragma once
// Engine-internal: turns a blueprint into live objects with awakening held,
// and remembers which blueprint node every object came from so that a live
// object can be copied by building its node again.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Blueprint.h"

namespace engine::scene::detail {

// The objects one build made, by node (nodes base .. base + size - 1).
struct InstanceRecord {
    std::shared_ptr<const Blueprint> bp;
    int base = 0;
    std::vector<Ref<GameObject>> objects;
    // The record a copy was made from: references that leave the copied
    // subtree keep pointing where the original's did.
    std::shared_ptr<const InstanceRecord> origin;

    bool covers(int node) const { return node >= base && node < base + int(objects.size()); }
    // The live object of a node here or in the records this one came from.
    GameObject* objectFor(int node) const;
};

// Builds the whole blueprint (first = -1: its roots become roots of `scene`)
// or the subtree of node `first` (its root becomes a root of `scene`). With
// `original`, a copy: nodes whose original object is gone are skipped, and
// every object takes its original's transform and active state. All objects
// and fields first, then the references. Throws SceneError and leaves what
// it built in `scene` for the caller to drop. The caller holds awakening.
std::shared_ptr<InstanceRecord> build(const std::shared_ptr<const Blueprint>& bp, Scene& scene, int first,
                                      const std::shared_ptr<const InstanceRecord>& original);

// Where the objects of the running engine came from.
class SourceTable : public EngineService {
public:
    struct Entry {
        std::shared_ptr<const InstanceRecord> record;
        int node = -1;
    };
    void add(const std::shared_ptr<const InstanceRecord>& record);
    const Entry* find(const GameObject& go) const;

private:
    void prune();
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::size_t pruneAt_ = 1024;
};

}  // namespace engine::scene::detail
