#pragma once
// How scenarios and tests name what is on screen: "/"-separated object
// names from a scene root ("Canvas/Panel/Button"), searched in every loaded
// scene, kept objects included, inactive objects too.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Null when no loaded scene holds the path. A leading "/" is allowed.
GameObject* findObjectByPath(std::string_view path);

// The centre of the object's world rectangle, in screen pixels through the
// main camera.
Vec2 screenCentreOf(const GameObject& go);

// Reads what a text component on the object shows, or nullopt when it has
// none. The UI module's text (and any other text component) registers a
// reader, so the harness need not know every text type.
using TextReader = std::function<std::optional<std::string>(const GameObject&)>;
void addTextReader(TextReader reader);
// The object's own text, else the first text below it (in child order).
std::optional<std::string> readText(const GameObject& go);

// Where a draggable object belongs (a sticker's own target), for the `place`
// step. The game registers a reader, as text components do; null when no
// reader knows the object.
using PlaceTargetReader = std::function<const GameObject*(const GameObject&)>;
void addPlaceTargetReader(PlaceTargetReader reader);
const GameObject* placeTargetOf(const GameObject& go);

}  // namespace engine
