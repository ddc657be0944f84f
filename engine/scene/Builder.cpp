/*
 * Turns a range of blueprint nodes into live objects in two passes. The first walks the nodes in
 * index order, creating each object with its transform, components and fields, and queues the
 * references it meets. The second hands each queued reference its object, once the whole range has
 * been created. A build yields a record that maps nodes to objects, and SourceTable files that
 * record under each object's instance id so that a later copy can find the node to build again.
 */
#include "engine/scene/Builder.h"

#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/Transform.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/scene/SceneError.h"

namespace engine::scene::detail {

// The first record that covers the node decides, even when its slot is empty; older records are
// asked only about nodes outside that range. With base 4 and three objects, node 5 is slot 1,
// while node 2 goes on to the origin.
GameObject* InstanceRecord::objectFor(int node) const {
    for (const InstanceRecord* r = this; r; r = r->origin.get())
        if (r->covers(node)) return r->objects[node - r->base].get();
    return nullptr;
}

namespace {

void applyTransform(Transform& t, const TransformSpec& s) {
    if (s.rect) {
        t.makeRect();
        t.setAnchors(s.anchorMin, s.anchorMax);
        t.setPivot(s.pivot);
        t.setAnchoredPosition(s.pos);
        t.setSizeDelta(s.size);
        // The optional offsets come after position and size, so they are applied last when a file
        // gives both.
        if (s.offsetMin) t.setOffsetMin(*s.offsetMin);
        if (s.offsetMax) t.setOffsetMax(*s.offsetMax);
    } else {
        t.setLocalPosition(s.position);
    }
    t.setLocalScale(s.scale);
}

void copyTransform(Transform& to, const Transform& from) {
    if (from.isRect()) {
        to.makeRect();
        to.setAnchors(from.anchorMin(), from.anchorMax());
        to.setPivot(from.pivot());
        to.setAnchoredPosition(from.anchoredPosition());
        to.setSizeDelta(from.sizeDelta());
    } else {
        to.setLocalPosition(from.localPosition());
    }
    to.setLocalScale(from.localScale());
}

class BuildContext final : public FieldContext {
public:
    struct Deferred {
        int target;  // -1: null
        std::function<bool(GameObject*)> assign;
        int node, scope;
        std::string field;
    };

    explicit BuildContext(const Blueprint& bp) : bp_(bp) {}

    // Must be called before each create, read or assign: fail and deferObject take their node,
    // scope and field from here.
    void at(int node, int scope, std::string field) {
        node_ = node;
        scope_ = scope;
        field_ = std::move(field);
    }

    void deferObject(const nlohmann::json& ref, std::string, std::function<bool(GameObject*)> assign) override {
        std::string error;
        // Resolved at once, while scope_ still names the file that wrote the reference, but
        // assigned later because the target may have a higher index and not exist yet. A result of
        // -2 comes with an error text; -1 is a null reference and is queued like the others.
        int target = resolveReference(bp_, scope_, ref, error);
        if (target == -2) fail(error);
        deferred.push_back({target, std::move(assign), node_, scope_, field_});
    }
    Sprite sprite(std::string_view name) override {
        Sprite s = findSprite(name);
        if (!s) fail("unknown sprite '" + std::string(name) + "' (not in sprites.json)");
        return s;
    }
    AudioClip clip(std::string_view name) override {
        AudioClip c = findClip(name);
        if (!c) fail("unknown audio clip '" + std::string(name) + "' (not in audio.json)");
        return c;
    }
    [[noreturn]] void fail(const std::string& message) override {
        throw SceneError(bp_.fileOf(scope_), bp_.nodePath(node_), field_, message);
    }

    std::vector<Deferred> deferred;

private:
    const Blueprint& bp_;
    int node_ = -1, scope_ = 0;
    std::string field_;
};

// One component of a node: created, enabled flag, fields in order.
void addComponent(GameObject& go, int node, const ComponentSpec& spec, BuildContext& ctx) {
    ctx.at(node, spec.scope, spec.type->name);
    Component* c = nullptr;
    try {
        c = spec.type->create(go);
    } catch (const std::exception& e) {
        ctx.fail(std::string("cannot be created: ") + e.what());
    }
    if (spec.enabled && !*spec.enabled) c->setEnabled(false);
    for (const FieldValue& f : spec.fields) {
        // A field can be written by a different file than the one that added the component, so its
        // own scope is used for references and messages.
        ctx.at(node, f.scope, spec.type->name + "." + f.info->name);
        try {
            f.info->read(*c, *f.value, ctx);
        } catch (const SceneError&) {
            // An error raised through ctx.fail already names its file, object and field; the
            // handler below would wrap it a second time.
            throw;
        } catch (const std::exception& e) {
            ctx.fail(std::string("bad value: ") + e.what());
        }
    }
}

void assignReference(const BuildContext::Deferred& d, GameObject* target, const Blueprint& bp, BuildContext& ctx) {
    // The context has moved on to the last node by now, so the place saved with the reference is
    // put back for messages.
    ctx.at(d.node, d.scope, d.field);
    bool ok = false;
    try {
        ok = d.assign(target);
    } catch (const std::exception& e) {
        ctx.fail(std::string("bad reference: ") + e.what());
    }
    if (!ok) ctx.fail("the referenced object '" + bp.nodePath(d.target) + "' has no component of the type this field holds");
}

}  // namespace

std::shared_ptr<InstanceRecord> build(const std::shared_ptr<const Blueprint>& bpPtr, Scene& scene, int first,
                                      const std::shared_ptr<const InstanceRecord>& original) {
    const Blueprint& bp = *bpPtr;
    refreshAssets();
    // The range is half open: for a subtree at node 4 whose end is 7, lo is 4, hi is 7 and the
    // record has slots 0 to 2.
    int lo = first < 0 ? 0 : first;
    int hi = first < 0 ? int(bp.nodes.size()) : bp.nodes[first].end;

    auto record = std::make_shared<InstanceRecord>();
    record->bp = bpPtr;
    record->base = lo;
    record->objects.resize(std::size_t(hi - lo));
    record->origin = original;
    std::vector<GameObject*> built(std::size_t(hi - lo), nullptr);
    BuildContext ctx(bp);

    for (int i = lo; i < hi;) {
        const Node& n = bp.nodes[i];
        const GameObject* src = original ? original->objectFor(i) : nullptr;
        if (original && !src) {
            // Jumping to the end of the subtree also skips the descendants, so no later node looks
            // up a parent that was not built.
            i = n.end;  // gone from the original: not copied
            continue;
        }
        // The root of a copied subtree can have a parent index below lo, which would fall outside
        // built, so it starts as a root of the scene.
        GameObject* parent = (i == first || n.parent < 0) ? nullptr : built[n.parent - lo];
        GameObject& go = parent ? GameObject::create(n.name, parent) : GameObject::createIn(scene, n.name);
        built[i - lo] = &go;
        go.setTag(n.tag);
        applyTransform(go.transform(), n.transform);
        if (!n.active) go.setActive(false);

        for (const ComponentSpec& spec : n.components) addComponent(go, i, spec, ctx);
        if (src) {
            // Done after the components and fields, so the original's live placement and active
            // state replace the file's. Name, tag and field values still come from the blueprint.
            copyTransform(go.transform(), src->transform());
            go.setActive(src->activeSelf());
        }
        ++i;
    }

    for (auto& d : ctx.deferred) {
        GameObject* target = nullptr;
        // When nodes 4 to 6 are copied, a reference to node 5 goes to the new object in slot 1,
        // while one to node 2 goes to the object the original's records hold. Null references and
        // skipped nodes leave the target null.
        if (d.target >= lo && d.target < hi) target = built[d.target - lo];
        else if (d.target >= 0 && original) target = original->objectFor(d.target);
        assignReference(d, target, bp, ctx);
    }

    for (int i = lo; i < hi; ++i)
        if (built[i - lo]) record->objects[i - lo].reset(built[i - lo]);
    return record;
}

void SourceTable::add(const std::shared_ptr<const InstanceRecord>& record) {
    if (entries_.size() >= pruneAt_) prune();
    for (std::size_t i = 0; i < record->objects.size(); ++i)
        if (GameObject* go = record->objects[i].get()) entries_[go->instanceId()] = {record, record->base + int(i)};
}

const SourceTable::Entry* SourceTable::find(const GameObject& go) const {
    auto it = entries_.find(go.instanceId());
    if (it == entries_.end()) return nullptr;
    const Entry& e = it->second;
    // A matching id is not enough: the record must still lead to this very object.
    if (e.record->objectFor(e.node) != &go) return nullptr;
    return &e;
}

void SourceTable::prune() {
    std::erase_if(entries_, [](const auto& kv) { return kv.second.record->objectFor(kv.second.node) == nullptr; });
    // The limit doubles with the survivors, so pruning stays rare as the table grows: 3000 left
    // means the next prune at 6000, and 400 left means 1024.
    pruneAt_ = std::max<std::size_t>(1024, entries_.size() * 2);
}

}  // namespace engine::scene::detail
