/*
 * Turns content files into live objects: scenes through the loader given to SceneManager,
 * templates and copies through the two instantiate calls, and throwaway builds for validation.
 * Files are compiled to a blueprint, a copy reuses the blueprint recorded for its original, and
 * build then runs with awakening held. Scene loads, templates and copies register their record in
 * the engine's SourceTable, where a later copy finds its source. The loader reports failure and
 * returns false, instantiate logs and returns null, validateFile throws.
 */
#include "engine/scene/SceneLoader.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Builder.h"
#include "engine/scene/ContentFailure.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"

namespace engine::scene {

namespace {
using namespace detail;

// Releases the hold at the end of the scope, also when an exception leaves it, so a failed build
// cannot leave awakening held.
struct AwakeningHold {
    Engine& e;
    explicit AwakeningHold(Engine& eng) : e(eng) { e.holdAwakening(true); }
    ~AwakeningHold() { e.holdAwakening(false); }
};

// Values copied out of a transform before its parent changes, so they can be put back afterwards.
// A rectangle is described by anchors, pivot, anchored position and size, anything else by its
// local position; scale belongs to both.
struct LocalPlacement {
    bool rect;
    Vec3 position, scale;
    Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;

    explicit LocalPlacement(const Transform& t)
        : rect(t.isRect()),
          position(t.localPosition()),
          scale(t.localScale()),
          anchorMin(t.anchorMin()),
          anchorMax(t.anchorMax()),
          pivot(t.pivot()),
          anchored(t.anchoredPosition()),
          sizeDelta(t.sizeDelta()) {}
    void restore(Transform& t) const {
        if (rect) {
            t.setAnchors(anchorMin, anchorMax);
            t.setPivot(pivot);
            t.setAnchoredPosition(anchored);
            t.setSizeDelta(sizeDelta);
        } else {
            t.setLocalPosition(position);
        }
        t.setLocalScale(scale);
    }
};

std::string templateName(std::string_view path) {
    std::string p(path);
    // "ui/Button.json" and "ui/Button" both become "ui/Button"; callers add the extension back.
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    return p;
}

// Builds off-scene, so a failure can be dropped at once without a trace, then
// moves the new root under its parent and runs its hooks.
GameObject* place(const std::shared_ptr<const Blueprint>& bp, int first,
                  const std::shared_ptr<const InstanceRecord>& original, GameObject* parent, bool worldPositionStays) {
    Engine& e = Engine::get();
    Scene staging("(building)");
    GameObject* root = nullptr;
    {
        AwakeningHold hold(e);
        std::shared_ptr<InstanceRecord> record;
        try {
            record = build(bp, staging, first, original);
        } catch (...) {
            e.unloadScene(staging);
            throw;
        }
        // Only a single root can be placed and returned, so none or several is an error, and the
        // staging scene is emptied before the throw.
        if (staging.roots().size() != 1) {
            e.unloadScene(staging);
            throw SceneError(bp->file, {}, {}, "nothing to build");
        }
        root = staging.roots().front().get();
        // Must be read before setParent, while the root still has the placement that build gave
        // it.
        LocalPlacement local(root->transform());
        if (parent) {
            root->setParent(parent, worldPositionStays);
        } else {
            // An object reaches the root of the active scene only from a
            // parent there; this empty holder goes at the end of the frame.
            GameObject& holder = GameObject::create("(instantiating)", nullptr);
            holder.setActive(false);
            root->setParent(&holder, true);
            root->setParent(nullptr, true);
            destroy(&holder);
        }
        // A root built at local position (10, 0, 0) is again at (10, 0, 0) relative to its new
        // parent, wherever that parent stands.
        if (!worldPositionStays) local.restore(root->transform());
        e.service<SourceTable>().add(record);
    }
    // Outside the block above, because the hold has to be released and the root in its final place
    // before hooks run.
    runActivationHooks(*root);
    return root;
}
}  // namespace

void installSceneLoader() {
    SceneManager::setLoader([](Scene& scene, std::string_view name) -> bool {
        auto file = contentRoot() / "scenes" / (std::string(name) + ".json");
        // Looked up at each load instead of captured, so the loader works on the engine running at
        // that moment.
        Engine& e = Engine::get();
        try {
            auto bp = blueprintFor(file, FileKind::Scene);
            AwakeningHold hold(e);
            auto record = build(bp, scene, -1, nullptr);
            e.service<SourceTable>().add(record);
            return true;
        } catch (const std::exception& ex) {
            // The scene manager drops the half-built scene; no hook has run.
            failContent("Scene '" + std::string(name) + "' failed to load: " + ex.what());
            return false;
        }
    });
}

GameObject* instantiate(std::string_view templatePath, GameObject* parent, bool worldPositionStays) {
    std::string path = templateName(templatePath);
    // Null is a valid parent and means the scene root; only a destroyed one is refused.
    if (parent && !alive(parent)) {
        log::error("Cannot instantiate template '" + path + "': its parent has been destroyed");
        return nullptr;
    }
    try {
        auto bp = blueprintFor(contentRoot() / "templates" / (path + ".json"), FileKind::Template);
        return place(bp, -1, nullptr, parent, worldPositionStays);
    } catch (const std::exception& ex) {
        log::error("Cannot instantiate template '" + path + "': " + ex.what(), parent);
        return nullptr;
    }
}

GameObject* instantiate(const GameObject& original, GameObject* parent) {
    if (!alive(&original)) {
        log::error("Cannot copy an object that has been destroyed");
        return nullptr;
    }
    if (parent && !alive(parent)) {
        log::error("Cannot copy '" + original.path() + "': its new parent has been destroyed", &original);
        return nullptr;
    }
    const SourceTable::Entry* entry = nullptr;
    if (auto* table = Engine::get().findService<SourceTable>()) entry = table->find(original);
    if (!entry) {
        log::error("Cannot copy '" + original.path() + "': it was not built from a content file", &original);
        return nullptr;
    }
    try {
        // Taken out first: the table may rehash while the copy registers.
        auto record = entry->record;
        int node = entry->node;
        // The entry's node index refers to this same blueprint, and place registers the copy as
        // well, so a copy can itself be copied.
        return place(record->bp, node, record, parent, false);
    } catch (const std::exception& ex) {
        log::error("Cannot copy '" + original.path() + "': " + ex.what(), &original);
        return nullptr;
    }
}

void validateFile(const std::filesystem::path& file) {
    // Declared first so that it is destroyed last, after the hold and the scratch scene that use
    // the engine.
    std::unique_ptr<Engine> scratchEngine;
    if (!Engine::current()) {
        EngineConfig scratch;
        // The content root is among the state that run-state resets put back, and validating must
        // not disturb it.
        scratch.resetsRunState = false;
        scratchEngine = std::make_unique<Engine>(scratch);
    }
    Engine& e = Engine::get();
    auto bp = blueprintFor(file, FileKind::Any);
    Scene scratch("(validating)");
    AwakeningHold hold(e);
    try {
        // The returned record is dropped, not registered, since these objects are never a source
        // for copies.
        build(bp, scratch, -1, nullptr);
    } catch (...) {
        e.unloadScene(scratch);
        throw;
    }
    // Still under the hold, so the objects are gone before awakening is released.
    e.unloadScene(scratch);
}

}  // namespace engine::scene
