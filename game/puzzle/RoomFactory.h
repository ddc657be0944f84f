#pragma once
// Builds a room's object tree from its compact content file, and checks that
// a built tree has everything the room and its stickers rely on.
//
// The tree (names are what the checks and tests look for):
//   <roomName>                    Room, full-stretch rectangle
//     Room Holder                 roomHolder: anchors at its pivot, so anchored == local
//       Frame                     backdrop behind the picture
//       Fixed Room                child 1; its child 0 is the picture
//         Picture                 the drawn room (image), the big room's pan target
//           Shapes/...            the drawn shapes
//           Targets/pos <i>       tagged "ItemPosition", trigger box
//           Silhouettes/<i>       the sticker's emoji drawn dark, hidden
//           Placed                placed stickers; same frame as Targets
//           Placed VFX            the placement effect
//     Tray                        scroll view (hidden when the room completes)
//       Viewport/Content          ContentSorter + layout; stickers <i>, trigger box each
//     Banner                      hidden at enable
//   ("dragParent" is added by the room itself when enabled)
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

struct RoomTemplate;

namespace RoomFactory {

// The most stickers a room may have. Stickers test their targets against
// each other every frame, so a room of hundreds slows every frame down (600
// took 48 s a frame); the shipped rooms have at most 29. content/rooms/
// check_rooms.py applies the same limit.
inline constexpr std::size_t kMaxStickers = 64;

// Reads and validates a compact room file (path relative to the content
// root). Null, with *error naming the file and the fault, when it is missing
// or broken.
std::shared_ptr<const RoomTemplate> load(const std::string& path, std::string* error);
// The same from text already read; `file` names it in messages.
std::shared_ptr<const RoomTemplate> parse(const std::string& text, const std::string& file, std::string* error);

// Builds the room under parent and runs the template check on the result.
// A tree that fails the check is destroyed and null returned, with the
// reason logged as an error naming the room.
engine::GameObject* instantiate(const RoomTemplate& room, engine::GameObject& parent);

// Draws the room's picture alone (background and shapes, no stickers, no
// play) centred under parent and scaled to fit `size`: a room shown outside
// play, such as the house ad's picture.
engine::GameObject& drawPicture(const RoomTemplate& room, engine::GameObject& parent, engine::Vec2 size);
// The same from a room file (path relative to the content root); false,
// with the reason logged, when the file cannot be read.
bool drawPicture(const std::string& path, engine::GameObject& parent, engine::Vec2 size);

// The template check: nullopt when the tree is a playable room, else what is
// wrong with it.
std::optional<std::string> checkRoomTree(engine::GameObject& roomObject);

}  // namespace RoomFactory
