/*
 * Loads a listed room's file the first time it is asked for and keeps either the template or the
 * reason it failed, so later calls skip the file.
 */
#include "game/puzzle/RoomAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Reflect.h"
#include "engine/core/TypeBuilder.h"
#include "game/puzzle/RoomFactory.h"
#include "game/puzzle/RoomTemplate.h"

bool RoomAsset::ensureLoaded() {
    if (room) return true;
    if (!error.empty()) return false;  // already found broken; said so once
    if (path.empty()) {
        error = "Room (no file): the room list has an empty entry";
        return false;
    }
    // A failed load fills error, which ends the next call early.
    room = RoomFactory::load(path, &error);
    return room != nullptr;
}

void readField(const nlohmann::json& j, RoomAsset& out, engine::FieldContext& ctx) {
    if (!j.is_string()) ctx.fail("expected the path of a room file");
    out = RoomAsset(j.get<std::string>());
}
