#pragma once
// A room template as the game manager lists it: the content file it comes
// from and, once loaded and checked, the room it describes.
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace engine {
class FieldContext;
}

struct RoomTemplate;

struct RoomAsset {
    std::string path;  // relative to the content root: "rooms/normal/room01.json"
    std::shared_ptr<const RoomTemplate> room;  // null until loaded, or when broken
    std::string error;                         // why it is broken

    RoomAsset() = default;
    explicit RoomAsset(std::string p) : path(std::move(p)) {}
    // Loads and checks the file once; false (with `error` set) when it is broken.
    bool ensureLoaded();
};

// Scene files list rooms by path.
void readField(const nlohmann::json& j, RoomAsset& out, engine::FieldContext& ctx);
