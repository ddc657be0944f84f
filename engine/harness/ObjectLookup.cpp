/*
 * Resolves object paths over the loaded scenes and answers what an object shows, where its centre
 * is on screen and where it belongs. Text and place targets come from two process-wide reader
 * lists that other code fills; readers are asked in the order they were added, and the first
 * answer ends the search.
 */
#include "engine/harness/ObjectLookup.h"

#include <mutex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// A static inside the function is built on first use, so a reader can register even during another
// file's static initialization.
std::vector<TextReader>& readers() {
    static std::vector<TextReader> list;
    return list;
}

std::optional<std::string> ownText(const GameObject& go) {
    for (auto& r : readers())
        if (auto t = r(go)) return t;
    return std::nullopt;
}

// Depth first: a child's own text, then everything below that child, before the next sibling.
std::optional<std::string> textBelow(const GameObject& go) {
    for (auto& child : go.children()) {
        if (child->isDestroyed()) continue;
        if (auto t = ownText(*child)) return t;
        if (auto t = textBelow(*child)) return t;
    }
    return std::nullopt;
}
}  // namespace

GameObject* findObjectByPath(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    // A destroyed match does not end the search; the next scene is tried.
    for (Scene* s : SceneManager::loadedScenes())
        if (GameObject* go = s->findPath(path); go && !go->isDestroyed()) return go;
    return nullptr;
}

Vec2 screenCentreOf(const GameObject& go) {
    Vec2 c = go.transform().worldRect().center();
    return Camera::main().worldToScreenPoint(Vec3(c.x, c.y, 0));
}

void addTextReader(TextReader reader) { readers().push_back(std::move(reader)); }

std::optional<std::string> readText(const GameObject& go) {
    if (auto t = ownText(go)) return t;
    return textBelow(go);
}

namespace {
std::vector<PlaceTargetReader>& placeReaders() {
    static std::vector<PlaceTargetReader> list;
    return list;
}
}  // namespace

void addPlaceTargetReader(PlaceTargetReader reader) { placeReaders().push_back(std::move(reader)); }

const GameObject* placeTargetOf(const GameObject& go) {
    for (auto& r : placeReaders())
        if (const GameObject* t = r(go)) return t;
    return nullptr;
}

}  // namespace engine
